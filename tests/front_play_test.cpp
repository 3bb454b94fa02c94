// Input of the play frame: the held keys, the level-skip word, the supervisor
// and give-up keys, the camera drag and the wheel, and the start index a
// loaded game may use. Runs the events through the play frame's own handler.
#include <SDL.h>
#include <stdlib.h>
#include <gtest/gtest.h>

#include <string>

#include "render/hud.h"
#include "core/state.h"
#include "sim/level_clock.h"
#include "front/menu.h"
#include "front/play_loop.h"
#include "sim/rules.h"
#include "sim/tilt_input.h"
#include "sim_levels.h"

namespace {

// Fixture: every test starts on a new game over three one-marble levels, with supervisor mode on,
// no skip word in progress and neither the clock nor the play frozen.
class PlayInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frameClock.factor = 1.0f;
        // The seam log records what the handler calls outward, so tests can check start screens
        // and that nothing was called at all.
        SeamLog::Install();
        gameState.supervisorMode = 1;
        gameState.skipWordPos = 0;
        gameState.skipWordActive = 0;
        gameState.clockPaused = 0;
        gameState.frozen = 0;
        gameState.difficulty = 0;
        // Three levels, each a marble next to its pad.
        ASSERT_TRUE(UseLevels({{{"aA."}}, {{"aA."}}, {{"aA."}}}));
        PlayState& ps = gameState.play;
        // BeginGame must report 1 before the clock is reset from the level's seconds, or the tests
        // would run on no level.
        ASSERT_EQ(BeginGame(0), 1);
        ClockReset(ps.clockMark, ps.levelSeconds);
    }
    void TearDown() override { LevelListClear(); }

    // Sends key-down events that carry only the character in keysym.unicode, leaving sym at zero,
    // so only the character path of PlayEvent sees them; the cast through unsigned char keeps
    // bytes above 127 from sign-extending.
    static void Type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            SDL_Event e = {};
            e.type = SDL_KEYDOWN;
            e.key.keysym.unicode = (Uint16)(unsigned char)*c;
            PlayEvent(e);
        }
    }
    // Sends a key-up with only the symbol set; F1, P and the supervisor keys all act on release.
    static void Release(SDLKey key)
    {
        SDL_Event e = {};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = key;
        PlayEvent(e);
    }
    // Jumps straight to a level without BeginGame, so lives and score carry over from the game
    // already in play.
    static void GoToLevel(int index)
    {
        PlayState& ps = gameState.play;
        ps.levelIndex = index;
        ps.level = LevelAt(index);
        LevelSetup();
    }
};

// A wrong character drops a half-typed word and is not itself read as the word's first letter. So
// "aaltohun" and "altoaltohun" fail on their second "a", while "xaltohun" works because the stray
// "x" comes before anything was typed.
TEST_F(PlayInputTest, TheSkipWordAdvancesOnlyWhenTypedWhole)
{
    struct Case {
        const char* typed;
        int levelIndex;
    } cases[] = {
        {"altohun", 1},
        {"altohu", 0},
        {"altxohun", 0},
        // The wrong character does not start the word again.
        {"aaltohun", 0},
        {"altoaltohun", 0},
        {"xaltohun", 1},
    };
    for (const Case& c : cases) {
        GoToLevel(0);
        // Each case clears the word by hand, since a failed case can leave it half typed.
        gameState.skipWordPos = 0;
        gameState.skipWordActive = 0;
        uint32_t score = gameState.play.candidate.score;
        Type(c.typed);
        EXPECT_EQ(gameState.play.levelIndex, c.levelIndex) << c.typed;
        if (c.levelIndex == 1) {
            EXPECT_GT(gameState.play.candidate.score, score) << "the skipped level is scored";
            EXPECT_EQ(gameState.skipWordPos, 0);
            EXPECT_EQ(gameState.skipWordActive, 0);
        }
    }
}

// On the last level the whole word is swallowed: no level change, no score, no lives and no
// outward call. Afterwards the word has gone back to its start, so one "a" puts it at position 1.
TEST_F(PlayInputTest, TheSkipWordDoesNothingOnTheLastLevel)
{
    GoToLevel(2);
    uint32_t score = gameState.play.candidate.score;
    int lives = gameState.play.lives;
    Type("altohun");
    EXPECT_EQ(gameState.play.levelIndex, 2);
    EXPECT_EQ(gameState.play.candidate.score, score);
    EXPECT_EQ(gameState.play.lives, lives);
    EXPECT_TRUE(SeamLog::Calls().empty());
    // The word can be typed again from its start.
    Type("a");
    EXPECT_EQ(gameState.skipWordPos, 1);
}

TEST_F(PlayInputTest, SupervisorKeysWaitForAnUnfinishedSkipWord)
{
    PlayState& ps = gameState.play;
    int lives = ps.lives;
    // "al" leaves the word at position 2, so the supervisor releases that follow are held back
    // rather than acted on.
    Type("al");
    Release(SDLK_l);
    Release(SDLK_n);
    EXPECT_EQ(ps.lives, lives);
    EXPECT_EQ(ps.levelIndex, 0);

    // "l" is not the word's third letter, so the word is dropped and the same release of l now
    // adds a life.
    Type("l");  // a wrong character: the word is dropped
    Release(SDLK_l);
    EXPECT_EQ(ps.lives, lives + 1);
    Type("n");
    Release(SDLK_n);
    EXPECT_EQ(ps.levelIndex, 1);

    // With supervisor mode off, releases of l, n and f change neither lives nor level.
    gameState.supervisorMode = 0;
    Release(SDLK_l);
    Release(SDLK_n);
    Release(SDLK_f);
    EXPECT_EQ(ps.lives, lives + 1);
    EXPECT_EQ(ps.levelIndex, 1);
}

// With two lives F1 takes one, puts the marble back at its start and shows one start screen. With
// one life left the marble stays 20 further on, at 52, no start screen follows, and the HUD shows
// the last-life notice.
TEST_F(PlayInputTest, GivingUpCostsALifeAndRestartsButNeverTheLast)
{
    PlayState& ps = gameState.play;
    ps.lives = 2;
    ps.balls[0].x += 20.0f;
    Release(SDLK_F1);
    EXPECT_EQ(ps.lives, 1);
    EXPECT_EQ(ps.balls[0].x, 32.0f) << "the marble is back at its start";
    EXPECT_EQ(SeamLog::StartScreens(), 1);
    EXPECT_EQ(HudNoticeShowing(), -1);

    // On the last marble the key keeps it, and the HUD says why.
    ps.balls[0].x += 20.0f;
    Release(SDLK_F1);
    EXPECT_EQ(ps.lives, 1);
    EXPECT_EQ(ps.balls[0].x, 52.0f);
    EXPECT_EQ(SeamLog::StartScreens(), 1);
    EXPECT_EQ(HudNoticeShowing(), HudNoticeLastLife);
}

TEST_F(PlayInputTest, PauseFreezesAndClearQuits)
{
    // P toggles frozen and clockPaused together, and a second P clears both.
    Release(SDLK_p);
    EXPECT_EQ(gameState.frozen, 1);
    EXPECT_EQ(gameState.clockPaused, 1);
    Release(SDLK_p);
    EXPECT_EQ(gameState.frozen, 0);
    EXPECT_EQ(gameState.clockPaused, 0);

    // quitRequested lives in the shared game state, so it is cleared both before and after the
    // check.
    gameState.quitRequested = 0;
    Release(SDLK_CLEAR);
    EXPECT_EQ(gameState.quitRequested, 1);
    gameState.quitRequested = 0;
}

// Keys typed after Escape were handed to the pause menu that opened under
// them: a quick Return after Escape picked a menu entry. They are dropped; a
// window close stays for the main loop.
TEST_F(PlayInputTest, KeysQueuedAfterEscapeAreDropped)
{
    // The dummy driver lets SDL_Init succeed with no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    BuildMenus();
    gameState.inGame = 1;
    gameState.menuActive = 0;
    SDL_Event e = {};
    for (SDLKey key : {SDLK_ESCAPE, SDLK_RETURN, SDLK_p}) {
        e.type = SDL_KEYUP;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // Escape opens the pause menu, and the Return, P and mouse release queued behind it are
    // drained without reaching it. SDL_QUIT is the one event left, and peeking leaves it in the
    // queue.
    PlayEvents();
    EXPECT_EQ(gameState.menuActive, 1);
    SDL_Event left[8];
    EXPECT_EQ(SDL_PeepEvents(left, 8, SDL_PEEKEVENT, SDL_ALLEVENTS), 1);
    EXPECT_EQ(left[0].type, SDL_QUIT);
    FreeMenus();
    SDL_Quit();
    // The fixture does not reset these two flags, so the test clears them itself.
    gameState.inGame = gameState.menuActive = 0;
}

TEST_F(PlayInputTest, ARestartOrANewLevelEndsAPause)
{
    struct Case {
        const char* what;
        void (*act)();
    } cases[] = {
        {"F1", [] { Release(SDLK_F1); }},
        {"skip word", [] { Type("altohun"); }},
        {"supervisor n", [] { Release(SDLK_n); }},
    };
    for (const Case& c : cases) {
        GoToLevel(0);
        // Three lives, so that F1 really restarts instead of being refused on the last marble.
        gameState.play.lives = 3;
        Release(SDLK_p);
        ASSERT_EQ(gameState.frozen, 1);
        c.act();
        EXPECT_EQ(gameState.clockPaused, 0) << c.what;
        EXPECT_EQ(gameState.frozen, 0) << c.what << ": frozen while the clock runs";
    }
}

// Each key of a pair, an arrow or editing key and its keypad twin, or either Shift, sets exactly
// its own flag and no other.
TEST_F(PlayInputTest, HeldKeysTakeEitherKeyOfTheirPair)
{
    struct Case {
        SDLKey key;
        HeldKey flag;
    } cases[] = {
        {SDLK_LEFT, KeyTiltMinusX}, {SDLK_KP4, KeyTiltMinusX}, {SDLK_RIGHT, KeyTiltPlusX},
        {SDLK_KP6, KeyTiltPlusX}, {SDLK_UP, KeyTiltMinusY}, {SDLK_KP8, KeyTiltMinusY},
        {SDLK_DOWN, KeyTiltPlusY}, {SDLK_KP2, KeyTiltPlusY}, {SDLK_RSHIFT, KeyFineTilt},
        {SDLK_LSHIFT, KeyFineTilt}, {SDLK_HOME, KeyPitchDown}, {SDLK_KP7, KeyPitchDown},
        {SDLK_END, KeyPitchUp}, {SDLK_KP1, KeyPitchUp}, {SDLK_INSERT, KeyYawDown},
        {SDLK_KP0, KeyYawDown}, {SDLK_DELETE, KeyYawUp}, {SDLK_KP_PERIOD, KeyYawUp},
        {SDLK_PAGEUP, KeyZoomIn}, {SDLK_KP9, KeyZoomIn}, {SDLK_PAGEDOWN, KeyZoomOut},
        {SDLK_KP3, KeyZoomOut},
    };
    for (const Case& c : cases) {
        // A key-state array sized and indexed by SDLKey, the shape SDL_GetKeyState returns, with
        // one key down.
        Uint8 keys[SDLK_LAST] = {};
        keys[c.key] = 1;
        SetHeldKeys(keys);
        for (int f = 0; f < HeldKeyCount; ++f)
            EXPECT_EQ(gameState.heldKeys[f], f == c.flag ? 1 : 0) << "key " << c.key << " flag " << f;
    }
}

TEST_F(PlayInputTest, AFineTiltStepsSlowerAndEasesBackToLevel)
{
    Uint8 keys[SDLK_LAST] = {};
    keys[SDLK_RIGHT] = 1;
    keys[SDLK_LSHIFT] = 1;
    SetHeldKeys(keys);
    gameState.play.tiltX = 0.0f;
    for (int i = 0; i < 10; ++i)
        TiltInput();
    // Ten fine ticks reach 0.1, so each fine step adds 0.01.
    EXPECT_NEAR(gameState.play.tiltX, 0.1f, 1e-5f);

    keys[SDLK_RIGHT] = 0;
    SetHeldKeys(keys);
    int ticks = 0;
    while (gameState.play.tiltX != 0.0f && ticks < 100) {
        TiltInput();
        ++ticks;
    }
    EXPECT_EQ(gameState.play.tiltX, 0.0f);
    EXPECT_EQ(ticks, 11) << "0.1 x 0.8^n falls under 0.01 at the 11th tick";
}

// A left drag turns dy into pitch and dx into yaw at 0.2 a pixel, so dy 10 takes -50 to -48 and dx
// 10 gives yaw -2. Pitch is held between -90 and -25. A right drag turns dy into distance, held
// between 0.4 and 2.0.
TEST_F(PlayInputTest, TheCameraStaysInItsLimits)
{
    struct Drag {
        float pitch, distance;
        int dx, dy, buttons;
        float wantPitch, wantDistance, wantYaw;
    } drags[] = {
        {-30.0f, 1.0f, 0, 100, SDL_BUTTON(SDL_BUTTON_LEFT), -25.0f, 1.0f, 0.0f},
        {-30.0f, 1.0f, 10, -1000, SDL_BUTTON(SDL_BUTTON_LEFT), -90.0f, 1.0f, -2.0f},
        {-50.0f, 1.0f, 0, 10, SDL_BUTTON(SDL_BUTTON_LEFT), -48.0f, 1.0f, 0.0f},
        {-50.0f, 1.0f, 0, 1000, SDL_BUTTON(SDL_BUTTON_RIGHT), -50.0f, 2.0f, 0.0f},
        {-50.0f, 1.0f, 0, -1000, SDL_BUTTON(SDL_BUTTON_RIGHT), -50.0f, 0.4f, 0.0f},
        {-50.0f, 1.0f, 30, 30, 0, -50.0f, 1.0f, 0.0f},
    };
    for (const Drag& d : drags) {
        gameState.cameraYaw = 0.0f;
        gameState.cameraPitch = d.pitch;
        gameState.cameraDistance = d.distance;
        EXPECT_EQ(CameraDrag(d.dx, d.dy, d.buttons), 1);
        EXPECT_FLOAT_EQ(gameState.cameraPitch, d.wantPitch);
        EXPECT_FLOAT_EQ(gameState.cameraDistance, d.wantDistance);
        EXPECT_FLOAT_EQ(gameState.cameraYaw, d.wantYaw);
    }
    // A move of zero pixels changes nothing and returns 0, while a move with no button held still
    // returns 1.
    EXPECT_EQ(CameraDrag(0, 0, SDL_BUTTON(SDL_BUTTON_LEFT)), 0);

    struct Wheel {
        float distance;
        int button;
        int changed;
        float want;
    } wheels[] = {
        {1.5f, SDL_BUTTON_WHEELUP, 1, 1.45f}, {0.32f, SDL_BUTTON_WHEELUP, 1, 0.27f},
        {0.27f, SDL_BUTTON_WHEELUP, 0, 0.27f}, {1.98f, SDL_BUTTON_WHEELDOWN, 1, 2.03f},
        {2.03f, SDL_BUTTON_WHEELDOWN, 0, 2.03f}, {1.0f, SDL_BUTTON_LEFT, 0, 1.0f},
    };
    // The wheel steps 0.05 and keeps viewDistance equal to the new distance. 0.32 still steps to
    // 0.27, but 0.27 does not move; 1.98 steps to 2.03, which then stays. Any other button returns
    // 0.
    for (const Wheel& w : wheels) {
        gameState.cameraDistance = w.distance;
        gameState.viewDistance = 9.0f;
        EXPECT_EQ(WheelZoom(w.button), w.changed) << w.distance;
        EXPECT_NEAR(gameState.cameraDistance, w.want, 1e-5f);
        if (w.changed)
            EXPECT_EQ(gameState.viewDistance, gameState.cameraDistance);
    }

    // Held keys: pitch down may pass -90 by one step, pitch up stops below -25.
    for (int& key : gameState.heldKeys)
        key = 0;
    gameState.heldKeys[KeyPitchUp] = 1;
    gameState.cameraPitch = -25.2f;
    // From -25.2 one step of 0.5 crosses -25 and lands on -24.7. The second call finds the pitch
    // already above -25 and returns 0 without moving it.
    EXPECT_EQ(CameraKeys(1.0f), 1);
    EXPECT_EQ(CameraKeys(1.0f), 0);
    EXPECT_NEAR(gameState.cameraPitch, -24.7f, 1e-4f);
}

// A start index is kept only if it names one of the three levels and lives are positive; anything
// else gives 0. So index 2 with one life stays 2, while index 1 with zero or negative lives falls
// back to 0.
TEST_F(PlayInputTest, ALoadedGameStartsWhereTheLevelsAllowIt)
{
    struct Case {
        int startIndex, lives, want;
    } cases[] = {
        {0, 3, 0}, {1, 3, 1}, {2, 1, 2},
        {3, 3, 0}, {1000, 3, 0}, {-1, 3, 0},
        {1, 0, 0}, {1, -5, 0},
    };
    for (const Case& c : cases) {
        gameState.play.lives = c.lives;
        EXPECT_EQ(ValidStartIndex(c.startIndex), c.want) << c.startIndex << " " << c.lives;
    }
    EXPECT_STREQ(LevelFileOfDifficulty(0), "zip:data.pak,data/level/demo_easy.lvl");
    EXPECT_STREQ(LevelFileOfDifficulty(2), "zip:data.pak,data/level/demo_normal.lvl");
    EXPECT_EQ(LevelFileOfDifficulty(3), nullptr);
    EXPECT_EQ(LevelFileOfDifficulty(-1), nullptr);
}

}  // namespace
