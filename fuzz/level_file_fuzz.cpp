// Level files: the loader, then the set-up of every level it accepted (the
// marbles, buttons, doors, teleporters and bonuses built from the cells).
#include "fuzz/fuzz_support.h"

#include "core/level.h"
#include "core/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzDir();
    WriteFuzzFile("fuzz.lvl", data, size);
    if (LevelFileLoad("fuzz.lvl")) {
        FUZZ_CHECK(levelList.count > 0);
        for (int i = 0; i < levelList.count; ++i) {
            Level* level = LevelAt(i);
            FUZZ_CHECK(level && level->width > 0 && level->height > 0);
            gameState.play.levelIndex = i;
            gameState.play.level = level;
            LevelSetup();
            FUZZ_CHECK(gameState.play.ballCount >= 0 && gameState.play.ballCount <= MaxBalls);
        }
    } else {
        FUZZ_CHECK(levelList.count == 0 && levelList.first == nullptr);
    }
    gameState.play.level = nullptr;
    LevelListClear();
    return 0;
}
