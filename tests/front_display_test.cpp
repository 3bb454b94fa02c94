// The sizes the options offer, and how far a gamepad's stick tilts the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/display.h"
#include "front/game_events.h"

namespace {

std::string Modes(const std::vector<DisplayMode>& listed, DisplayMode desktop, DisplayMode current,
                  int max = DISPLAY_MODES_MAX)
{
    DisplayMode out[DISPLAY_MODES_MAX];
    int n = BuildModeList(listed.data(), (int)listed.size(), desktop, current, out, max);
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::to_string(out[i].width) + "x" + std::to_string(out[i].height) + " ";
    return text;
}

TEST(ModeList, DisplayModesAndClassicSizesUpToTheDesktop)
{
    // Sorted, each once, nothing under 640x480 nor past the desktop, which
    // itself is offered even when the display does not list it.
    EXPECT_EQ(Modes({{1280, 1024}, {320, 200}, {800, 600}, {1280, 1024}, {1440, 900}, {1600, 1200}},
                    {1280, 1024}, {640, 480}),
              "640x480 800x600 1024x768 1152x864 1280x720 1280x800 1280x1024 ");
    EXPECT_EQ(Modes({{1440, 900}}, {1440, 900}, {1024, 768}),
              "640x480 800x600 1024x768 1152x864 1280x720 1280x800 1366x768 1440x900 ");
    // The size in use stays on offer whatever it is, so the page can show it.
    EXPECT_EQ(Modes({}, {800, 600}, {1600, 1200}), "640x480 800x600 1600x1200 ");
    // An unknown desktop limits nothing; a full list stops at its end.
    EXPECT_EQ(Modes({}, {0, 0}, {0, 0}, 3), "640x480 800x600 1024x768 ");
    EXPECT_EQ(Modes({{2560, 1440}}, {0, 0}, {0, 0}),
              "640x480 800x600 1024x768 1152x864 1280x720 1280x800 1280x1024 1366x768 1600x900 "
              "1600x1200 1920x1080 1920x1200 2560x1440 ");
}

TEST(Gamepad, StickTiltsInProportionPastItsDeadZone)
{
    struct Case {
        int raw;
        float tilt;
    } cases[] = {
        {0, 0.0f}, {3000, 0.0f}, {-4000, 0.0f},           // resting sticks are never quite centred
        {4001, 0.0f}, {18384, 0.5f}, {-18384, -0.5f},       // fine tilt for a small push
        {32767, 1.0f}, {-32768, -1.0f},                     // full tilt at the edge
    };
    for (const Case& c : cases)
        EXPECT_NEAR(StickTilt(c.raw), c.tilt, 1e-3f) << c.raw;
    EXPECT_GT(StickTilt(4100), 0.0f);
    EXPECT_LT(StickTilt(4100), 0.01f);
}

// The refused-mode notice lasts until its deadline, also across the wrap of
// SDL's millisecond count, and never shows before the first refusal.
TEST(ModeNotice, ShowsUntilItsDeadlineAcrossTheTickWrap)
{
    const struct { unsigned until, now; bool showing; } cases[] = {
        {0, 0, false},            // no refusal yet
        {0, 123456, false},
        {5000, 1000, true},
        {5000, 4999, true},
        {5000, 5000, false},
        {5000, 90000, false},
        {100, 0xFFFFFF00u, true},  // set just before the count wrapped
        {0xFFFFFF00u, 100, false}, // long over, just after it wrapped
    };
    const unsigned saved = modeRefusedUntil;
    for (const auto& c : cases) {
        modeRefusedUntil = c.until;
        EXPECT_EQ(ModeNoticeShowing(c.now), c.showing) << c.until << " at " << c.now;
    }
    modeRefusedUntil = saved;
}

}  // namespace
