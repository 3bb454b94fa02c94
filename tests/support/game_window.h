// The game as the front's drawing tests need it: a working folder of its own
// with data.pak and the default config.ini, the settings and texts read from
// it, a real window, and optionally the board of the
// all-cells fixture level in play. Each step is called from SetUpTestSuite
// under ASSERT_NO_FATAL_FAILURE, so that a failed step stops the suite; the
// settings a test wants differently are set between ReadGameSettings and
// OpenGameWindow, since reading config.ini sets them.
#ifndef KV_TESTS_SUPPORT_GAME_WINDOW_H
#define KV_TESTS_SUPPORT_GAME_WINDOW_H

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <SDL.h>

#include "core/config.h"
#include "core/level.h"
#include "core/state.h"
#include "front/video.h"
#include "render/board_lists.h"
#include "render/draw2d.h"
#include "render/menu_objects.h"
#include "render/text.h"
#include "render/theme.h"
#include "sim/rules.h"

// Makes /tmp/<prefix>_XXXXXX with data.pak (linked from the run directory)
// and a copy of the default config.ini, and enters it: files the game writes
// there never meet the build tree's.
inline void EnterGameFolder(const char* prefix, std::string& dir)
{
    std::string templ = std::string("/tmp/") + prefix + "_XXXXXX";
    ASSERT_NE(mkdtemp(&templ[0]), nullptr);
    dir = templ;
    const char* runDir = getenv("KV_RUN_DIR");
    const std::string pak = std::string(runDir ? runDir : KV_RUN_DIR) + "/data.pak";
    ASSERT_EQ(symlink(pak.c_str(), (dir + "/data.pak").c_str()), 0);
    const std::string config = "cp " KV_SOURCE_DIR "/data/config.ini " + dir + "/config.ini";
    ASSERT_EQ(system(config.c_str()), 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
}

inline void ReadGameSettings()
{
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
    ASSERT_EQ(InitTextSystem(), 1);
    ASSERT_EQ(LoadConfigAndTexts(), 1);
}

// The window at width x height (full screen as the default settings have it),
// with the extensions checked and 2D drawing sized as the game's start does.
inline void OpenGameWindow(int width, int height)
{
    gameState.screenWidth = width;
    gameState.screenHeight = height;
    ASSERT_EQ(SetVideoMode(width, height, 1), 1);
    CheckEdgeClampExtension();
    Set2DScreenSize(width, height);
}

// The all-cells fixture level started as a new game, its board built and lit
// the way play lights it, under the first theme.
inline void StartFixtureBoard(int width, int height)
{
    ASSERT_EQ(LevelFileLoad(KV_SOURCE_DIR "/tests/fixtures/scene/all_cells.lvl"), 1);
    ASSERT_EQ(CreateBoardLists(), 1);
    ASSERT_EQ(LoadTheme(0), 1);
    ResetGameLighting(width, height);
    SetMenuLightColour(1, 1, 1, 1);
    SetLight0Colour(1, 1, 1, 1);
    ASSERT_EQ(BeginGame(0), 1);
    ASSERT_EQ(BuildBoardLists(gameState.play), 1);
}

// Undoes all of the above that was done (each free is safe when its init
// failed or never ran) and removes the folder.
inline void CloseGameWindow(const std::string& dir)
{
    DeleteBoardLists();
    FreeTheme();
    FreeMenuObjects();
    LevelListClear();
    gameState.videoSurface = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    QuitTextSystem();
    SDL_Quit();
    if (!dir.empty())
        system(("rm -rf '" + dir + "'").c_str());
}

#endif
