// The frame clock driven by a scripted tick source.
#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "core/state.h"

namespace {

uint32_t fakeNow = 0;

uint32_t FakeTicks(void)
{
    return fakeNow;
}

class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frameTickSource = FakeTicks;
        fakeNow = 1000;
        FrameClockReset();
    }
    void TearDown() override { frameTickSource = savedSource; }

    // Advances the fake clock by ms and ticks once.
    float Frame(uint32_t ms)
    {
        fakeNow += ms;
        FrameClockTick();
        return frameClock.factor;
    }

    FrameTickSource savedSource = frameTickSource;
};

TEST_F(FrameClockTest, ResetStartsFromOneReferenceFrame)
{
    frameClock.factor = 7.0f;
    frameClock.smoothed = 7.0f;
    fakeNow = 5000;
    FrameClockReset();
    EXPECT_EQ(frameClock.lastTicks, 5000u);
    EXPECT_FLOAT_EQ(frameClock.factor, 1.0f);
    EXPECT_FLOAT_EQ(frameClock.smoothed, 1.0f);
}

TEST_F(FrameClockTest, FirstFrameBlendsTenPercentOfTheMeasurement)
{
    struct Case { uint32_t ms; float factor; };
    const Case cases[] = {
        {1, 0.906f},   // 1 ms is 0.06 reference frames
        {0, 0.9f},     // a zero-length frame only pulls down by the smoothing
        {500, 3.9f},   // a stall of 30 reference frames
    };
    for (const Case& c : cases) {
        FrameClockReset();
        EXPECT_NEAR(Frame(c.ms), c.factor, 1e-5) << c.ms << " ms";
        EXPECT_EQ(frameClock.smoothed, frameClock.factor);
    }
}

TEST_F(FrameClockTest, StallDecaysByTenPercentOfTheGapPerFrame)
{
    Frame(1);
    float previous = frameClock.factor;
    float afterStall = Frame(500);
    EXPECT_NEAR(afterStall, 3.0f + 0.9f * previous, 1e-5);

    // Back to 20 ms frames (1.2 reference frames): the excess shrinks by 0.9
    // a frame, with no clamp cutting it short.
    const float steady = 20.0f / 16.666666f;
    float gap = afterStall - steady;
    for (int i = 0; i < 10; ++i) {
        gap *= 0.9f;
        EXPECT_NEAR(Frame(20), steady + gap, 1e-4) << "frame " << i;
    }
}

TEST_F(FrameClockTest, SteadyRatesConvergeToTheirFrameLength)
{
    struct Case { uint32_t pattern[3]; float factor; };
    const Case cases[] = {
        {{16, 17, 17}, 1.0f},  // 60 frames per second
        {{33, 33, 34}, 2.0f},  // 30 frames per second
    };
    for (const Case& c : cases) {
        FrameClockReset();
        for (int i = 0; i < 300; ++i)
            Frame(c.pattern[i % 3]);
        EXPECT_NEAR(frameClock.factor, c.factor, 0.05f);
    }
}

TEST_F(FrameClockTest, TickCounterWrapGivesTheTrueDifference)
{
    fakeNow = 0xFFFFFFF0u;
    FrameClockReset();
    fakeNow = 0x00000010u;  // 32 ms later, across the wrap
    FrameClockTick();
    EXPECT_NEAR(frameClock.factor, 32.0f / 16.666666f * 0.1f + 0.9f, 1e-5);
    EXPECT_EQ(frameClock.lastTicks, 0x10u);
}

}  // namespace
