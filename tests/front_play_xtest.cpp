// The real play frame on a real window, driven by a replaceable millisecond
// clock: what the simulation does must not depend on how long the frames are.
// A tap pressed and released between two frames still tilts the board for a
// tick, and the same held keys give the same marble at 10, 50 or 100 ms a
// frame.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <SDL.h>

#include "core/config.h"
#include "core/frame_clock.h"
#include "core/state.h"
#include "front/play_loop.h"
#include "front/video.h"
#include "render/board_lists.h"
#include "render/draw2d.h"
#include "render/hud.h"
#include "render/menu_objects.h"
#include "render/text.h"
#include "render/theme.h"
#include "sim/rules.h"
#include "sim/sim_step.h"
#include "sim_levels.h"
#include "tests/support/game_window.h"

namespace {

const int Width = 320, Height = 240;

uint32_t fakeNow = 0;
FrameTickSource realTicks = nullptr;
uint32_t FakeTicks()
{
    return fakeNow;
}

void PushKey(Uint8 type, SDLKey key)
{
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

class PlayFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(EnterGameFolder("kv_playframe", workDir));
        ASSERT_NO_FATAL_FAILURE(ReadGameSettings());
        ASSERT_NO_FATAL_FAILURE(OpenGameWindow(Width, Height));
        ASSERT_EQ(LoadMenuObjects(), 1);
        // A long stone run with the pad far off: the marble rolls freely.
        ASSERT_TRUE(UseLevel({{"##########", "#a......A#", "##########"}}));
        ASSERT_EQ(CreateBoardLists(), 1);
        ASSERT_EQ(LoadTheme(0), 1);
        ASSERT_EQ(OpenHudFont(), 1);
        realTicks = frameTickSource;
        frameTickSource = FakeTicks;
    }

    static void TearDownTestSuite()
    {
        frameTickSource = realTicks;
        CloseHudFont();
        CloseGameWindow(workDir);
    }

    // A new game in play, the frame clock just reset, the queue empty.
    void SetUp() override
    {
        SDL_Event drop;
        while (SDL_PollEvent(&drop)) {
        }
        SeamLog::Install();
        gameState.difficulty = 1;
        gameState.drawBackground = 0;
        gameState.supervisorMode = 0;
        ASSERT_EQ(SimStartLevel(0, 1), 1);
        ASSERT_EQ(BuildBoardLists(gameState.play), 1);
        gameState.inGame = 1;
        gameState.menuActive = 0;
        fakeNow = 1000;
        FrameClockReset();
        ResetPlayInput();  // as a new game does
    }

    // One iteration of the main loop's play branch, frameMs after the last.
    static void Frame(uint32_t frameMs)
    {
        fakeNow += frameMs;
        FrameClockTick();
        PlayFrame();
        SDL_GL_SwapBuffers();
    }

    static std::string workDir;
};

std::string PlayFrameTest::workDir;

TEST_F(PlayFrameTest, ATapInsideOneFrameTiltsTheBoardForATick)
{
    struct Case {
        uint32_t frameMs;
        int framesToFirstTick;  // frames after the tap until a tick runs
        int ticksOfTheFrame;    // ticks that frame runs: one held, the rest released
    } cases[] = {
        {17, 1, 1},  // 60 fps
        {7, 3, 1},   // 144 fps: frames without a tick keep the tap queued
        {90, 1, 5},  // 11 fps: the release takes effect at the second tick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameMs);
        SetUp();
        PushKey(SDL_KEYDOWN, SDLK_RIGHT);
        PushKey(SDL_KEYUP, SDLK_RIGHT);
        for (int i = 0; i < c.framesToFirstTick; ++i)
            Frame(c.frameMs);
        float expected = 0.025f;
        for (int t = 1; t < c.ticksOfTheFrame; ++t)
            expected *= 0.8f;
        EXPECT_NEAR(gameState.play.tiltX, expected, 1e-6f);
        EXPECT_EQ(gameState.play.tiltY, 0.0f);
    }
}

// The same key held for the first 600 ms, then 300 ms of nothing: at every
// frame length the simulation runs the same 54 ticks, 36 of them tilted, and
// leaves the marble in the same place to the last bit.
TEST_F(PlayFrameTest, TheSameHeldKeysGiveTheSameMarbleAtEveryFrameLength)
{
    const uint32_t frameLengths[] = {10, 50, 100};
    float x[3], vx[3];
    for (int i = 0; i < 3; ++i) {
        SetUp();
        const uint32_t ms = frameLengths[i];
        PushKey(SDL_KEYDOWN, SDLK_RIGHT);
        for (uint32_t t = 0; t < 600; t += ms)
            Frame(ms);
        PushKey(SDL_KEYUP, SDLK_RIGHT);
        for (uint32_t t = 0; t < 300; t += ms)
            Frame(ms);
        x[i] = gameState.play.balls[0].x;
        vx[i] = gameState.play.balls[0].vx;
    }
    // It starts at rest in the middle of its cell, x = 96.
    EXPECT_GT(x[0], 97.0f) << "the tilt was meant to move the marble";
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(x[i], x[0]) << frameLengths[i] << " ms";
        EXPECT_EQ(vx[i], vx[0]) << frameLengths[i] << " ms";
    }
}

}  // namespace
