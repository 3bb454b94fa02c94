// boardlists_bench RUNDIR LEVELFILE INDEX [COUNT]
//
// Compiles the board display lists of level INDEX of LEVELFILE (a plain
// path) COUNT times (default 20) in a 640 x 480 OpenGL window, as the game
// does once per level, with the theme of data.pak in RUNDIR, and prints
//   builds N cells WxH wall_ms W cpu_ms C
// with the mean wall and processor milliseconds of one build (glFinish
// included, so the driver's share counts).
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include <SDL.h>
#include <GL/gl.h>

#include "core/config.h"
#include "core/state.h"
#include "front/video.h"
#include "core/level.h"
#include "render/board_lists.h"
#include "render/theme.h"

namespace {

double Seconds(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

bool OpenWindow()
{
    // A display that has just started may refuse the first connection.
    int started = -1;
    for (int i = 0; i < 20 && started != 0; ++i) {
        started = SDL_Init(SDL_INIT_VIDEO);
        if (started != 0)
            SDL_Delay(250);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (started != 0 || !SDL_SetVideoMode(640, 480, 0, SDL_OPENGL)) {
        fprintf(stderr, "boardlists_bench: no OpenGL window: %s\n", SDL_GetError());
        return false;
    }
    InitGLState(640, 480, 45.0);
    CheckEdgeClampExtension();
    return true;
}

int Bench(const char* levelFile, int index, int count)
{
    if (LevelFileLoad(levelFile) != 1)
        return 1;
    PlayState& play = gameState.play;
    play.level = LevelAt(index);
    if (!play.level) {
        fprintf(stderr, "boardlists_bench: no level %d in %s\n", index, levelFile);
        return 1;
    }
    play.levelIndex = index;
    LevelSetup();
    if (!CreateBoardLists() || !LoadTheme(0) || !BuildBoardLists(play)) {
        fprintf(stderr, "boardlists_bench: the board models, the theme or the lists failed\n");
        return 1;
    }
    glFinish();
    const double wall = Seconds(CLOCK_MONOTONIC);
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < count; ++i)
        BuildBoardLists(play);
    glFinish();
    printf("builds %d cells %ux%u wall_ms %.2f cpu_ms %.2f\n", count, play.level->width,
           play.level->height, (Seconds(CLOCK_MONOTONIC) - wall) * 1000 / count,
           (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000 / count);
    DeleteBoardLists();
    FreeTheme();
    LevelListClear();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        fprintf(stderr, "usage: boardlists_bench RUNDIR LEVELFILE INDEX [COUNT]\n");
        return 64;
    }
    std::string levelFile = argv[2];
    if (levelFile[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            levelFile = std::string(cwd) + "/" + levelFile;
    }
    if (chdir(argv[1]) != 0) {
        fprintf(stderr, "boardlists_bench: cannot enter %s\n", argv[1]);
        return 1;
    }
    if (!LoadConfigAndTexts())
        fprintf(stderr, "boardlists_bench: no language texts\n");
    if (!OpenWindow())
        return 1;
    const int result = Bench(levelFile.c_str(), atoi(argv[3]), argc == 5 ? atoi(argv[4]) : 20);
    SDL_Quit();
    return result;
}
