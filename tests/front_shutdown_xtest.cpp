// Shutdown after a start-up that stopped part-way, and shutdown twice: every
// release step must cope with what was never created or is already gone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <GL/gl.h>

#include "front/init.h"
#include "core/state.h"
#include "front/video.h"

namespace {

class ShutdownTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(ShutdownTest, BeforeTheDisplayOpenedAndAgain)
{
    testing::internal::CaptureStderr();
    AppShutdown();
    AppShutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(gameState.videoSurface, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(ShutdownTest, AfterTheDisplayOpenedReportsAPendingGLErrorOnce)
{
    ASSERT_EQ(SetVideoMode(640, 480, 1), 1);
    glEnable(0x7FFF);  // leaves an invalid-enum error pending

    testing::internal::CaptureStderr();
    AppShutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "OpenGL Error : Invalid Enum\n");
    EXPECT_EQ(gameState.videoSurface, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    // The second call has no context left to ask.
    testing::internal::CaptureStderr();
    AppShutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
