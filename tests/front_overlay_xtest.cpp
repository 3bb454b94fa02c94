// The overlay screens on a real window over a real board (the all-cells
// fixture level with the archive's theme, models and fonts): each screen runs
// its own loop until a queued release, or by itself to its end, and what it
// draws is read back before the swap. The frame clock is driven by a fixed
// step so that two runs of a screen draw the same frames.
//
// With KV_OVERLAY_SHOT_DIR set, one frame of every screen is saved there as
// a BMP for looking at.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <GL/gl.h>

#include "core/config.h"
#include "core/frame_clock.h"
#include "core/state.h"
#include "front/video.h"
#include "core/level.h"
#include "front/play_camera.h"
#include "sim/rules.h"
#include "front/screen_overlay.h"
#include "sim/seam.h"
#include "render/board_lists.h"
#include "render/hud.h"
#include "render/menu_objects.h"
#include "render/theme.h"
#include "store/screenshot.h"
#include "render/draw2d.h"
#include "render/text.h"
#include "tests/support/game_window.h"

namespace {

const int Width = 640, Height = 480;

// ---------------------------------------------------------------------------
// A fixed-step clock and a script run at the end of every drawn frame.
// ---------------------------------------------------------------------------

uint32_t fakeNow = 0;
uint32_t fakeStep = 17;
uint32_t FakeTicks()
{
    return fakeNow += fakeStep;
}

struct Frame {
    std::vector<unsigned char> rgb;  // bottom row first, as GL reads it
    int Pixel(int x, int y, int c) const { return rgb[((Height - 1 - y) * Width + x) * 3 + c]; }
};

struct Script {
    int releaseAt = 0;               // queue a key release after this frame; 0 never
    SDLKey releaseKey = SDLK_SPACE;
    int f10At = 0;                   // queue an F10 release after this frame
    std::vector<int> keep;           // frames to read back
    std::string shotName;            // kept frames are saved under it when asked for
    // Filled in while the screen runs.
    int frames = 0;
    float ticks = 0;                 // sum of the frame factors drawn
    float ticksBeforeLast = 0;
    std::vector<Frame> kept;
    std::vector<float> distances;    // view distance of every frame
};

Script* script = nullptr;

void PushKeyUp(SDLKey key)
{
    SDL_Event e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void SaveShot(const std::string& name)
{
    const char* dir = getenv("KV_OVERLAY_SHOT_DIR");
    if (dir && *dir)
        TakeScreenshot((std::string(dir) + "/" + name + ".bmp").c_str());
}

void ObserveFrame(int frame)
{
    Script& s = *script;
    s.frames = frame;
    s.ticksBeforeLast = s.ticks;
    s.ticks += frameClock.factor;
    s.distances.push_back(gameState.viewDistance);
    for (int k : s.keep) {
        if (k != frame)
            continue;
        Frame f;
        f.rgb.resize(Width * Height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
        if (!s.shotName.empty())
            SaveShot(s.shotName + "_" + std::to_string(frame));
        s.kept.push_back(std::move(f));
    }
    if (frame == s.f10At)
        PushKeyUp(SDLK_F10);
    if (frame == s.releaseAt)
        PushKeyUp(s.releaseKey);
    // A screen that never ends fails the test instead of hanging it.
    if (frame >= 5000)
        PushKeyUp(SDLK_SPACE);
}

// Runs one screen under the script, from a known clock and random sequence.
void RunScreen(Script& s, const std::function<void()>& screen)
{
    SDL_Event drop;
    while (SDL_PollEvent(&drop)) {
    }
    srand(1234);
    fakeNow = 100000;
    script = &s;
    overlayFrameObserver = ObserveFrame;
    screen();
    overlayFrameObserver = nullptr;
    script = nullptr;
}

// The head-up display's two rows of text end above this row.
const int HudBottom = 64;

// Pixels of the big message font: its yellow-to-orange gradient.
bool IsMessageColour(const Frame& f, int x, int y)
{
    const int r = f.Pixel(x, y, 0), g = f.Pixel(x, y, 1), b = f.Pixel(x, y, 2);
    return r > 235 && g > 120 && g < 250 && b < 140 && r - b > 130;
}

int CountMessagePixels(const Frame& f, int top, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < Width; ++x)
            n += IsMessageColour(f, x, y);
    return n;
}

// White text of the small font on the card's dark panel: nothing of the
// board under the panel is that bright.
bool IsCardTextColour(const Frame& f, int x, int y)
{
    const int r = f.Pixel(x, y, 0), g = f.Pixel(x, y, 1), b = f.Pixel(x, y, 2);
    return r > 200 && g > 200 && b > 200;
}

int CountCardTextPixels(const Frame& f)
{
    int n = 0;
    for (int y = HudBottom; y < Height; ++y)
        for (int x = Width / 4; x < 3 * Width / 4; ++x)
            n += IsCardTextColour(f, x, y);
    return n;
}

// Rows in which two frames differ, as [first, last]; first is -1 when none.
void DifferingRows(const Frame& a, const Frame& b, int* first, int* last)
{
    *first = *last = -1;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && a.Pixel(x, y, c) == b.Pixel(x, y, c);
            if (!same) {
                if (*first < 0)
                    *first = y;
                *last = y;
                break;
            }
        }
}

bool FileExists(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0;
}

// ---------------------------------------------------------------------------
// The game as it stands when the rules open a screen.
// ---------------------------------------------------------------------------

class OverlayScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(EnterGameFolder("kv_overlay", workDir));
        ASSERT_NO_FATAL_FAILURE(ReadGameSettings());
        gameState.reflections = 1;
        gameState.difficulty = 0;
        ASSERT_NO_FATAL_FAILURE(OpenGameWindow(Width, Height));
        ASSERT_EQ(LoadMenuObjects(), 1);
        ASSERT_NO_FATAL_FAILURE(StartFixtureBoard(Width, Height));
        ASSERT_EQ(OpenHudFont(), 1);
        frameTickSource = FakeTicks;
    }

    static void TearDownTestSuite()
    {
        CloseHudFont();
        CloseGameWindow(workDir);
    }

    void SetUp() override
    {
        fakeStep = 17;
        gameState.supervisorMode = 0;
        gameState.drawBackground = 0;
        gameState.difficulty = 0;
        gameState.screenshotCount = 0;
        SetPlayerCamera(30.0f, -60.0f, 1.3f);
    }

    static std::string workDir;
};

std::string OverlayScreens::workDir;

TEST_F(OverlayScreens, StartFliesInThenBlinksItsTextAndGivesBackThePlayersCamera)
{
    Script s;
    s.releaseAt = 140;
    s.keep = {10, 60, 80};  // in flight; landed with the text on; blinked off
    s.shotName = "start";
    RunScreen(s, LevelStartScreen);
    EXPECT_EQ(s.frames, 140);
    ASSERT_EQ(s.kept.size(), 3u);

    // The flight comes in from 20 and stops above 1.4.
    EXPECT_NEAR(s.distances.front(), 20.0f, 1e-4f);
    EXPECT_GE(s.distances.back(), 1.4f);
    EXPECT_LT(s.distances.back(), 1.9f);
    for (size_t i = 1; i < s.distances.size(); ++i)
        EXPECT_LE(s.distances[i], s.distances[i - 1]);
    // The card shows only once landed: its title stays, its prompt blinks;
    // the board has a few pixels of the title's colours too.
    const int inFlight = CountMessagePixels(s.kept[0], HudBottom, Height);
    EXPECT_LT(inFlight, 50);
    EXPECT_GT(CountMessagePixels(s.kept[1], HudBottom, Height), 1000);
    EXPECT_GT(CountMessagePixels(s.kept[2], HudBottom, Height), 1000);
    EXPECT_GT(CountCardTextPixels(s.kept[1]), CountCardTextPixels(s.kept[2]) + 150);

    // Leaving, the player's camera is placed again.
    EXPECT_EQ(gameState.viewYaw, 30.0f);
    EXPECT_EQ(gameState.viewPitch, -60.0f);
    EXPECT_EQ(gameState.viewDistance, 1.3f);
}

// The level set's text file beside its level file names the level on the
// card; without a name (here an empty loose file in front of the archive's)
// the card shows the number alone.
TEST_F(OverlayScreens, StartCardNamesTheLevelFromTheSetsTextFile)
{
    int titlePixels[2] = {0, 0}, textPixels[2] = {0, 0};
    for (int named : {0, 1}) {
        if (named) {
            ASSERT_EQ(system("cp " KV_SOURCE_DIR
                             "/tests/fixtures/intro/set_en.txt data/level/demo_easy_en.txt"),
                      0);
        } else {
            ASSERT_EQ(system("mkdir -p data/level && : > data/level/demo_easy_en.txt"), 0);
        }
        Script s;
        s.releaseAt = 60;
        s.keep = {60};
        s.shotName = named ? "start_named" : "start_unnamed";
        RunScreen(s, LevelStartScreen);
        ASSERT_EQ(s.kept.size(), 1u);
        titlePixels[named] = CountMessagePixels(s.kept[0], HudBottom, Height);
        textPixels[named] = CountCardTextPixels(s.kept[0]);
    }
    ASSERT_EQ(system("rm -rf data/level"), 0);
    EXPECT_GT(titlePixels[1], titlePixels[0] + 500) << "the name joins the number";
    EXPECT_GT(textPixels[1], textPixels[0] + 300) << "the hint is a line of its own";
}

TEST_F(OverlayScreens, AReleaseDuringTheFlyInEndsTheStartAtOnce)
{
    Script s;
    s.releaseAt = 3;
    RunScreen(s, LevelStartScreen);
    EXPECT_EQ(s.frames, 3);
    EXPECT_GT(s.distances.back(), 19.0f);
    EXPECT_EQ(gameState.viewDistance, 1.3f);

    // A mouse button release does the same.
    Script m;
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    m.keep = {};
    RunScreen(m, [&] {
        SDL_PushEvent(&e);
        LevelStartScreen();
    });
    EXPECT_EQ(m.frames, 0);
}

TEST_F(OverlayScreens, F10ShootsTheDrawnFrameInSupervisorModeAndTheScreenStays)
{
    struct Case {
        int supervisor;
        bool shot;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supervisor);
        gameState.supervisorMode = c.supervisor;
        gameState.screenshotCount = 7;
        remove("ScreenShot07.bmp");
        Script s;
        s.f10At = 70;
        s.releaseAt = 75;
        RunScreen(s, LevelStartScreen);
        EXPECT_EQ(s.frames, 75);
        EXPECT_EQ(FileExists("ScreenShot07.bmp"), c.shot);
        EXPECT_EQ(gameState.screenshotCount, c.shot ? 8 : 7);
        if (!c.shot)
            continue;
        // The board and the text were in it, not an undrawn buffer.
        SDL_Surface* shot = SDL_LoadBMP("ScreenShot07.bmp");
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, Width);
        SDL_LockSurface(shot);
        int lit = 0;
        for (int y = 0; y < shot->h; y += 4)
            for (int x = 0; x < shot->w; x += 4) {
                const Uint8* p = (const Uint8*)shot->pixels + y * shot->pitch + x * 3;
                lit += p[0] + p[1] + p[2] > 60;
            }
        SDL_UnlockSurface(shot);
        SDL_FreeSurface(shot);
        EXPECT_GT(lit, (Width / 4) * (Height / 4) / 10);
    }
    remove("ScreenShot07.bmp");
}

TEST_F(OverlayScreens, LevelWonAddsTheExtraLifeLineOnlyWhenLivesWereGained)
{
    Frame without, with;
    for (int gained : {0, 1}) {
        SetPlayerCamera(0.0f, -45.0f, 1.6f);
        Script s;
        s.releaseAt = 30;
        s.keep = {30};
        s.shotName = gained ? "won_newball" : "won";
        RunScreen(s, [&] { LevelWonScreen(gained); });
        ASSERT_EQ(s.kept.size(), 1u);
        (gained ? with : without) = s.kept[0];
        EXPECT_GT(CountMessagePixels(s.kept[0], Height / 2 - 25, Height / 2 + 25), 1000);
        // Settling on 1.5 from 1.6 by a thousandth a tick.
        EXPECT_LT(s.distances.back(), 1.6f);
        EXPECT_GT(s.distances.back(), 1.55f);
        // The marbles land again on the way out.
        for (int i = 0; i < gameState.play.ballCount; ++i)
            EXPECT_EQ(gameState.play.balls[i].z, 0.0f) << i;
    }
    // The extra-life line is a second line of the big font on the card, and
    // both stay near the middle of the screen.
    EXPECT_GT(CountMessagePixels(with, HudBottom, Height),
              CountMessagePixels(without, HudBottom, Height) + 800)
        << "the extra-life line is missing";
    EXPECT_EQ(CountMessagePixels(with, HudBottom, Height),
              CountMessagePixels(with, Height / 2 - 90, Height / 2 + 90));
}

TEST_F(OverlayScreens, FlyOutEndsByItselfFarOutAndLeavesTheCameraThere)
{
    fakeStep = 50;
    Script s;
    s.keep = {5};
    s.shotName = "flyout";
    RunScreen(s, FlyOutScreen);
    ASSERT_GT(s.frames, 5);
    EXPECT_LT(s.frames, 200);
    EXPECT_NEAR(s.distances.front(), 1.4f, 1e-4f);
    EXPECT_LT(s.distances.back(), 20.0f);
    EXPECT_GT(s.distances.back(), 18.0f);
    // The last frame is shown from where the one before it was.
    EXPECT_EQ(s.distances[s.distances.size() - 1], s.distances[s.distances.size() - 2]);
    EXPECT_EQ(gameState.viewDistance, s.distances.back());
}

TEST_F(OverlayScreens, MessagesCloseThemselvesAfter500TicksAndF10EndsThem)
{
    fakeStep = 170;  // about ten ticks a frame
    Script s;
    s.keep = {1};
    s.shotName = "timeup";
    RunScreen(s, [] { MessageScreen(MessageCodeTimeUp); });
    EXPECT_GE(s.ticksBeforeLast, 500.0f);
    EXPECT_LT(s.ticksBeforeLast - frameClock.factor, 500.0f);
    EXPECT_GT(CountMessagePixels(s.kept[0], Height / 2 - 25, Height / 2 + 25), 500);

    gameState.supervisorMode = 1;
    Script f;
    f.f10At = 4;
    RunScreen(f, [] { MessageScreen(MessageCodeGameLost); });
    EXPECT_EQ(f.frames, 4);
    EXPECT_EQ(gameState.screenshotCount, 0);
}

TEST_F(OverlayScreens, GameWonShowsAsManyClosingLinesAsTheLanguageDefines)
{
    const int savedEasy = textTable.DemoWinEasyLines;
    ASSERT_EQ(savedEasy, 8);
    Frame frames[3];
    const int counts[3] = {0, 2, 8};
    for (int i = 0; i < 3; ++i) {
        textTable.DemoWinEasyLines = counts[i];
        Script s;
        s.releaseAt = 2;
        s.keep = {2};
        s.shotName = "gamewin" + std::to_string(counts[i]);
        RunScreen(s, [] { MessageScreen(MessageCodeGameWin); });
        ASSERT_EQ(s.kept.size(), 1u);
        frames[i] = s.kept[0];
    }
    textTable.DemoWinEasyLines = savedEasy;
    // The scene under the card is the same in all three: the frames differ
    // over the larger card's height, centred, and two lines more or six
    // lines more make it that much taller.
    int first, last, firstTwo, lastTwo;
    DifferingRows(frames[0], frames[1], &firstTwo, &lastTwo);
    DifferingRows(frames[0], frames[2], &first, &last);
    ASSERT_GE(firstTwo, 0);
    EXPECT_GT(lastTwo - firstTwo, 100);
    EXPECT_GT(last - first, lastTwo - firstTwo + 150);
    // Even the longest card, with the score summary, fits on the screen.
    EXPECT_GT(first, 0);
    EXPECT_LT(last, Height - 1);
}

TEST_F(OverlayScreens, FountainThrowsMarblesUnderTheLogoAndRestoresLightsAndCamera)
{
    gameState.supervisorMode = 1;
    gameState.drawBackground = 1;
    Script s;
    s.releaseAt = 90;
    s.releaseKey = SDLK_F10;  // not a screenshot key on this screen
    s.keep = {1, 90};
    s.shotName = "fountain";
    SetLight0Colour(0.2f, 0.3f, 0.4f, 1.0f);
    RunScreen(s, MarbleFountainScreen);
    EXPECT_EQ(s.frames, 90);
    EXPECT_EQ(gameState.screenshotCount, 0);
    EXPECT_GT(CountMessagePixels(s.kept[0], Height / 2 - 25, Height / 2 + 25), 500);
    // Swinging between 1.3 and 1.7.
    for (float d : s.distances) {
        EXPECT_GE(d, 1.3f - 1e-4f);
        EXPECT_LE(d, 1.7f + 1e-4f);
    }
    GLfloat diffuse[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    for (float c : diffuse)
        EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(gameState.viewYaw, 30.0f);
    EXPECT_EQ(gameState.viewDistance, 1.3f);
    for (int i = 0; i < gameState.play.ballCount; ++i)
        EXPECT_EQ(gameState.play.balls[i].z, 0.0f) << i;
}

}  // namespace
