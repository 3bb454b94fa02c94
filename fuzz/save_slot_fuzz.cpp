// Save slots: the six files from the input (16 bytes each, the last one
// whatever is left), read as the load screen reads them; every slot the
// screen would load is loaded and a level is scored with its lives and
// score, which must stay within their limits.
#include "fuzz/fuzz_support.h"

#include <sys/stat.h>

#include "core/state.h"
#include "front/screen_slots.h"
#include "sim/rules.h"
#include "store/save_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzDir();
    mkdir("save", 0755);
    for (int slot = 0; slot < SaveSlotCount; ++slot) {
        char name[32];
        SaveSlotFileName(slot, name, sizeof name);
        size_t at = (size_t)slot * SaveFileSize;
        if (at >= size) {
            unlink(name);
            continue;
        }
        size_t length = slot == SaveSlotCount - 1 ? size - at : (size - at < SaveFileSize ? size - at : SaveFileSize);
        WriteFuzzFile(name, data + at, length);
    }
    ReadSaveSlots();
    const int levelCounts[3] = {13, 10, 10};
    for (int slot = 0; slot < SaveSlotCount; ++slot) {
        const SaveSlot& s = saveSlots[slot];
        if (s.slot < 0 || !SaveSlotPlayable(s, levelCounts))
            continue;
        LoadSlotIntoGame(s);
        PlayState& ps = gameState.play;
        FUZZ_CHECK(ps.lives >= 1 && ps.lives <= LivesMax);
        FUZZ_CHECK(ps.levelIndex >= 0 && ps.levelIndex < levelCounts[gameState.difficulty]);
        uint32_t mark = ps.candidate.score;
        for (int level = 0; level < 20; ++level)
            ScoreLevel(ps.candidate, 0, 999, ps.lives, ps.levelIndex, mark);
        FUZZ_CHECK(ps.lives >= 1 && ps.lives <= LivesMax);
        FUZZ_CHECK(WriteSaveGame(slot));
    }
    return 0;
}
