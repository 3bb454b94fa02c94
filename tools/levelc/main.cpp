// levelc: compiles a level source into a level file.
//
//   levelc OUT.lvl SOURCE.txt   write the levels of SOURCE.txt to OUT.lvl,
//                               and their names, hints and chapters to
//                               OUT_en.txt and OUT_fr.txt (UTF-8 key files)
//   levelc --list SOURCE.txt    print one line per level: index, name, time
//                               limit, width x height, marbles
//
// A faulty source writes "FILE:LINE:COLUMN: what is wrong" to the standard
// error stream, leaves OUT.lvl untouched and exits with 1.
#include "tools/levelc/level_source.h"

#include <cstdio>
#include <cstring>
#include <fstream>

static int Usage()
{
    std::fprintf(stderr, "usage: levelc OUT.lvl SOURCE.txt | levelc --list SOURCE.txt\n");
    return 2;
}

static int ListLevels(const std::vector<SourceLevel>& levels)
{
    for (size_t i = 0; i < levels.size(); i++) {
        const SourceLevel& lv = levels[i];
        int marbles = 0;
        for (const SourceCell& c : lv.cells)
            marbles += c.type == SrcBallStart;
        std::printf("%zu %s %u %dx%d %d\n", i, lv.id.c_str(), lv.timeLimit, lv.width, lv.height, marbles);
    }
    return 0;
}

// Writes beside the target and renames, so that a failed write never leaves a
// half level file for the archive to pick up.
static bool WriteFileAtomically(const std::string& path, const std::string& data)
{
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), (std::streamsize)data.size());
        if (!out)
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    bool list = std::strcmp(argv[1], "--list") == 0;
    std::vector<SourceLevel> levels;
    std::string error;
    if (!CompileLevelSourceFile(argv[2], levels, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (list)
        return ListLevels(levels);
    std::string out = argv[1];
    std::string stem = out.size() > 4 && out.compare(out.size() - 4, 4, ".lvl") == 0 ? out.substr(0, out.size() - 4)
                                                                                     : out;
    // The texts go first: the build treats the level file as the sign that
    // all three outputs are there.
    for (int lang = 0; lang < SourceLanguageCount; lang++) {
        std::string path = stem + "_" + kSourceLanguages[lang] + ".txt";
        if (!WriteFileAtomically(path, EncodeLevelTexts(levels, lang))) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return 1;
        }
    }
    if (!WriteFileAtomically(out, EncodeLevelFile(levels))) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
