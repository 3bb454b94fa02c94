// The overlay screens' animation and events, stepped without a display: the
// flights in and out, the circling and the settling distance, the blinking,
// the bouncing marbles and the fountain's sparks, which texts a message
// shows, when a message closes by itself, and which releases end a screen.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <vector>

#include "core/config.h"
#include "core/state.h"
#include "front/screen_overlay.h"
#include "sim/seam.h"

namespace {

struct FlightRun {
    int frames;           // frames until the flight's step reports its end
    float lastPlaced;     // the last distance the view was placed at
    int signals;          // how often the landing was reported
};

// Steps the level-start fly-in until it lands.
FlightRun FlyIn(float dt)
{
    FlightRun run = {0, 0.0f, 0};
    float d = 20.0f;
    while (!FlyInLanded(d) && run.frames < 10000) {
        ++run.frames;
        run.signals += FlyInStep(&d, dt);
        run.lastPlaced = gameState.viewDistance;
    }
    return run;
}

TEST(OverlayFlight, FlyInPlacesEveryDistanceDownToTheLastAbove1_4AndSignalsOnce)
{
    struct Case {
        float dt;
        int frames;
        float lastPlaced;
    } cases[] = {
        {1.0f, 47, 1.6f},  // 20, 19.6, ... 1.6, then 1.2 lands
        {2.0f, 24, 1.6f},
        {4.0f, 12, 2.4f},
        {50.0f, 1, 20.0f},  // one long frame lands at once, from the far end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        FlightRun run = FlyIn(c.dt);
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_NEAR(run.lastPlaced, c.lastPlaced, 1e-3f);
        EXPECT_EQ(run.signals, 1);
    }
}

TEST(OverlayFlight, AfterLandingTheViewStaysAndNoSoundRepeats)
{
    float d = 1.3f;
    gameState.viewDistance = 1.6f;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(FlyInStep(&d, 1.0f), 0);
    EXPECT_FLOAT_EQ(gameState.viewDistance, 1.6f);
    EXPECT_FLOAT_EQ(d, 1.3f);
}

TEST(OverlayFlight, FlyOutEndsOnTheFirstFrameAt20WithoutMovingTheView)
{
    for (float dt : {1.0f, 3.0f}) {
        SCOPED_TRACE(dt);
        float d = 1.4f;
        int frames = 0, last = 1;
        float placedBefore = 0.0f;
        while (last && frames < 10000) {
            placedBefore = gameState.viewDistance;
            last = FlyOutStep(&d, dt);
            ++frames;
        }
        // The frame that ends the screen is still shown, from where the
        // previous one was.
        EXPECT_EQ(gameState.viewDistance, placedBefore);
        EXPECT_LT(gameState.viewDistance, 20.0f);
        EXPECT_GE(gameState.viewDistance + 0.4f * dt, 20.0f - 1e-3f);
        EXPECT_EQ(frames, (int)ceilf((20.0f - 1.4f) / (0.4f * dt) - 1e-3f) + 1);
    }
}

TEST(OverlayFlight, CirclingSwingsThePitchAroundMinus45)
{
    struct Case {
        float t, pitch;
    } cases[] = {{0, -25}, {90, -45}, {180, -65}, {270, -45}, {360, -25}};
    for (const Case& c : cases) {
        CircleView(c.t);
        EXPECT_FLOAT_EQ(gameState.viewYaw, c.t);
        EXPECT_NEAR(gameState.viewPitch, c.pitch, 1e-4f) << c.t;
    }
}

TEST(OverlayFlight, TheWonCircleSettlesOnExactly1_5FromEitherSide)
{
    struct Case {
        float from, step, to;
    } cases[] = {
        {1.6f, 0.001f, 1.599f},
        {1.4f, 0.001f, 1.401f},
        {1.5005f, 0.001f, 1.5f},   // within a step: exactly there
        {1.4995f, 0.001f, 1.5f},
        {1.5f, 0.001f, 1.5f},
        {3.0f, 10.0f, 1.5f},       // a long frame does not overshoot
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ApproachDistance(c.from, 1.5f, c.step), c.to) << c.from;

    float d = 20.0f;
    for (int i = 0; i < 20000; ++i)
        d = ApproachDistance(d, 1.5f, 0.001f);
    EXPECT_EQ(d, 1.5f);
}

// Lengths of the runs of shown and hidden frames over `frames` frames.
std::vector<int> BlinkRuns(float dt, int frames, bool* firstShown)
{
    std::vector<int> runs;
    float phase = 0.0f;
    bool shown = BlinkVisible(phase);
    *firstShown = shown;
    int length = 0;
    for (int i = 0; i < frames; ++i) {
        bool now = BlinkVisible(phase);
        if (now != shown) {
            runs.push_back(length);
            length = 0;
            shown = now;
        }
        ++length;
        phase = AdvanceBlink(phase, dt);
    }
    return runs;
}

TEST(OverlayBlink, OnAndOffForAbout36TicksEachFromTheFirstFrame)
{
    bool firstShown = false;
    std::vector<int> runs = BlinkRuns(1.0f, 72 * 200, &firstShown);
    EXPECT_TRUE(firstShown);
    ASSERT_GT(runs.size(), 300u);
    // The first run is the half wave from phase 0.
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_GE(runs[i], 35) << i;
        EXPECT_LE(runs[i], 37) << i;
    }
    // Half as long at twice the frame length.
    runs = BlinkRuns(2.0f, 36 * 20, &firstShown);
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_NEAR(runs[i], 18, 1) << i;
}

TEST(OverlayBounce, MarblesBounceBetweenTheirLimitsAndLandAtZero)
{
    PlayState play = {};
    play.ballCount = 3;
    const int phases[MaxBalls] = {0, 90, 359};
    float low = 10, high = -10;
    for (float t = 0; t < 100; t += 0.4f) {
        BounceMarbles(play, phases, t);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(play.balls[i].z, 2 * fabsf(cosf((phases[i] + t) * 0.31415927f)) - 0.2f);
            low = fminf(low, play.balls[i].z);
            high = fmaxf(high, play.balls[i].z);
        }
        EXPECT_EQ(play.balls[3].z, 0.0f);  // not a marble of this level
    }
    EXPECT_NEAR(low, -0.2f, 0.02f);
    EXPECT_NEAR(high, 1.8f, 0.02f);
    // Every 20 degrees of t the bounce repeats.
    EXPECT_NEAR(BounceHeight(37, 5.0f), BounceHeight(37, 25.0f), 1e-4f);
    GroundMarbles(play);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(play.balls[i].z, 0.0f);
}

TEST(OverlayBounce, PhasesAreWholeDegreesAndACorruptMarbleCountStaysInBounds)
{
    int phases[MaxBalls + 1];
    phases[MaxBalls] = -12345;
    srand(7);
    StartBouncePhases(phases, MaxBalls);
    for (int i = 0; i < MaxBalls; ++i) {
        EXPECT_GE(phases[i], 0);
        EXPECT_LT(phases[i], 360);
    }
    EXPECT_EQ(phases[MaxBalls], -12345);

    PlayState play = {};
    for (int count : {MaxBalls + 50, -3}) {
        play.ballCount = count;
        BounceMarbles(play, phases, 1.0f);  // must not write past balls[]
        GroundMarbles(play);
    }
}

TEST(OverlaySparks, ThrownUpTwiceAsFastAsOutAndRestartedOutsideTheirRoom)
{
    srand(11);
    for (int n = 0; n < 200; ++n) {
        Spark s;
        StartSpark(&s);
        EXPECT_EQ(s.x, 0.0f);
        EXPECT_EQ(s.y, 0.0f);
        EXPECT_EQ(s.z, 0.0f);
        const float out = sqrtf(s.vx * s.vx + s.vz * s.vz);
        EXPECT_NEAR(s.vy, 2 * out, 1e-6f);
        const float strength = s.vy / 0.002f;
        EXPECT_NEAR(strength, roundf(strength), 1e-3f);
        EXPECT_GE(strength, 1 - 1e-3f);
        EXPECT_LE(strength, 8 + 1e-3f);
    }

    Spark s;
    StartSpark(&s);
    int restarts = 0;
    for (int i = 0; i < 5000; ++i) {
        const float before = s.y;
        AdvanceSpark(&s, 1.0f);
        EXPECT_GE(s.y, -0.25f);
        EXPECT_LE(s.y, 1.0f);
        if (s.y == 0.0f && before != 0.0f)
            ++restarts;
    }
    EXPECT_GT(restarts, 5);
}

class OverlayMessage : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedEasy = textTable.DemoWinEasyLines;
        savedNormal = textTable.DemoWinNormalLines;
        textTable.DemoWinEasyLines = 8;
        textTable.DemoWinNormalLines = 8;
    }
    void TearDown() override
    {
        textTable.DemoWinEasyLines = savedEasy;
        textTable.DemoWinNormalLines = savedNormal;
    }
    int savedEasy = 0, savedNormal = 0;
};

TEST_F(OverlayMessage, EachCodeShowsItsTextAndOnlyTheGameWonHasClosingLines)
{
    struct Case {
        int code;
        const WString* main;
    } cases[] = {
        {MessageCodeStart, &textTable.MessageStart},
        {MessageCodePause, &textTable.MessagePause},
        {MessageCodeLevelWin, &textTable.MessageLevelWin},
        {MessageCodeGameLost, &textTable.MessageGameLost},
        {MessageCodeGameWin, &textTable.MessageGameWin},
        {MessageCodeTimeUp, &textTable.MessageTimeUp},
        {MessageCodeNewBall, &textTable.MessageNewBall},
        {-1, nullptr},
        {7, nullptr},
        {1000, nullptr},
    };
    for (const Case& c : cases) {
        MessageTexts m = MessageTextsOf(c.code, 1);
        EXPECT_EQ(m.main, c.main) << c.code;
        EXPECT_EQ(m.lineCount, c.code == MessageCodeGameWin ? 8 : 0) << c.code;
    }
}

TEST_F(OverlayMessage, ClosingLinesFollowTheDifficultyAndTheirCount)
{
    textTable.DemoWinEasyLines = 3;
    textTable.DemoWinNormalLines = 5;
    struct Case {
        int difficulty;
        const WString* lines;
        int count;
    } cases[] = {
        {0, textTable.MessageDemoWinEasy, 3},
        {1, textTable.MessageDemoWinNormal, 5},
        {2, textTable.MessageDemoWinNormal, 5},  // HARD closes like NORMAL
    };
    for (const Case& c : cases) {
        MessageTexts m = MessageTextsOf(MessageCodeGameWin, c.difficulty);
        EXPECT_EQ(m.lines, c.lines) << c.difficulty;
        EXPECT_EQ(m.lineCount, c.count) << c.difficulty;
    }
    // A count beyond the table is never trusted.
    textTable.DemoWinEasyLines = 40;
    EXPECT_EQ(MessageTextsOf(MessageCodeGameWin, 0).lineCount, DEMO_WIN_LINES_MAX);
    textTable.DemoWinEasyLines = -2;
    EXPECT_EQ(MessageTextsOf(MessageCodeGameWin, 0).lineCount, 0);
}

TEST(OverlayMessageLayout, ClosingLinesStartAt60PercentDown24PixelsApart)
{
    struct Case {
        int height, line, y;
    } cases[] = {{480, 0, 288}, {480, 7, 456}, {600, 1, 384}, {768, 2, 508}, {1024, 3, 686}};
    for (const Case& c : cases)
        EXPECT_EQ(ClosingLineY(c.height, c.line), c.y) << c.height << " " << c.line;
}

TEST(OverlayMessageLayout, AMessageClosesItselfAfter500Ticks)
{
    struct Case {
        float dt;
        int frames;
    } cases[] = {{1.0f, 501}, {2.0f, 251}, {0.5f, 1001}, {600.0f, 2}};
    for (const Case& c : cases) {
        float elapsed = 0.0f;
        int frames = 0, goOn = 1;
        while (goOn && frames < 100000) {
            ++frames;
            goOn = MessageTimeLeft(elapsed);
            elapsed += c.dt;
        }
        EXPECT_EQ(frames, c.frames) << c.dt;
    }
}

SDL_Event KeyUp(SDLKey key)
{
    SDL_Event e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event OfType(Uint8 type)
{
    SDL_Event e = {};
    e.type = type;
    if (type == SDL_KEYDOWN)
        e.key.keysym.sym = SDLK_F10;
    return e;
}

TEST(OverlayEvents, AnyReleaseEndsAScreenButF10WhereItTakesAScreenshot)
{
    struct Case {
        SDL_Event event;
        bool f10Keeps;
        int supervisor;
        OverlayEventAction action;
    } cases[] = {
        {KeyUp(SDLK_SPACE), true, 0, OverlayEnd},
        {KeyUp(SDLK_ESCAPE), false, 1, OverlayEnd},
        {KeyUp(SDLK_F9), true, 1, OverlayEnd},
        {KeyUp(SDLK_F10), true, 1, OverlayScreenshot},
        {KeyUp(SDLK_F10), true, 0, OverlayIgnore},
        // The message and fountain screens end on F10 like on any key.
        {KeyUp(SDLK_F10), false, 1, OverlayEnd},
        {KeyUp(SDLK_F10), false, 0, OverlayEnd},
        {OfType(SDL_MOUSEBUTTONUP), true, 0, OverlayEnd},
        {OfType(SDL_MOUSEBUTTONUP), false, 1, OverlayEnd},
        // Presses and motion never end a screen.
        {OfType(SDL_KEYDOWN), true, 1, OverlayIgnore},
        {OfType(SDL_KEYDOWN), false, 0, OverlayIgnore},
        {OfType(SDL_MOUSEBUTTONDOWN), false, 0, OverlayIgnore},
        {OfType(SDL_MOUSEMOTION), false, 0, OverlayIgnore},
        {OfType(SDL_ACTIVEEVENT), true, 0, OverlayIgnore},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(OverlayEvent(c.event, c.f10Keeps, c.supervisor), c.action) << "case " << i;
    }
}

// The closing summary's game time: minutes and seconds, hours once there are
// any, and nothing cut short for the longest count.
TEST(OverlayMessageLayout, GameTimeShowsHoursOnceThereAreAny)
{
    const struct { uint32_t seconds; const char* text; } cases[] = {
        {0, "00:00"},
        {59, "00:59"},
        {754, "12:34"},
        {3599, "59:59"},
        {3600, "1:00:00"},
        {6000, "1:40:00"},   // past 99 minutes it does not wrap back to 00
        {36000 + 61, "10:01:01"},
        {UINT32_MAX, "1193046:28:15"},
    };
    for (const auto& c : cases) {
        char text[GAME_TIME_TEXT_MAX];
        FormatGameTime(c.seconds, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

}  // namespace
