// Fuzz target of the level source parser (built only in the sanitizer build
// with clang, with the targets of fuzz/; it sits here because fuzz/ may not
// include tools/). Every source the parser accepts must encode to a level
// file that the game's own loader reads back with the same levels.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/level.h"
#include "tools/levelc/level_source.h"

#define CHECK(condition)                                                            \
    do {                                                                            \
        if (!(condition)) {                                                         \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            abort();                                                                \
        }                                                                           \
    } while (0)

static const char* LevelFilePath()
{
    static std::string path;
    if (path.empty()) {
        char dir[] = "/tmp/kv_fuzz_XXXXXX";
        CHECK(mkdtemp(dir));
        path = std::string(dir) + "/fuzz.lvl";
    }
    return path.c_str();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text((const char*)data, size);
    std::vector<SourceLevel> levels;
    std::string error;
    if (!ParseLevelSource("fuzz.txt", text, levels, error)) {
        CHECK(error.compare(0, 9, "fuzz.txt:") == 0);  // every refusal names its place
        return 0;
    }
    CHECK(!levels.empty());
    std::string bytes = EncodeLevelFile(levels);
    FILE* f = fopen(LevelFilePath(), "wb");
    CHECK(f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && fclose(f) == 0);
    CHECK(LevelFileLoad(LevelFilePath()) == 1);
    CHECK(levelList.count == (int32_t)levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level* level = LevelAt((int)i);
        CHECK((int)level->width == levels[i].width && (int)level->height == levels[i].height);
        CHECK(level->timeLimit == levels[i].timeLimit);
    }
    LevelListClear();
    return 0;
}
