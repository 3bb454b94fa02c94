// The start-up logo on a real OpenGL window: the glow textures as uploaded,
// the whole sequence on a 60 Hz test clock, its skip on a key release (and
// not on a press), and what is on screen when it ends.
#include <stdlib.h>

#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "render/logo_colors.h"
#include "core/state.h"
#include "render/logo.h"
#include "tests/support/display.h"

namespace {

const int W = 320, H = 240;

// Each call is one more 60 Hz frame, so the sequence runs the same on any machine.
int ticksCalls = 0;
uint32_t SixtyHertz()
{
    return (uint32_t)(ticksCalls++ * 50 / 3);
}

class LogoWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(OpenTestWindow(W, H)) << SDL_GetError();
        gameState.screenWidth = W;
        gameState.screenHeight = H;
        SetTestPerspective(W, H, 100.0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        ticksCalls = 0;
        frameTickSource = SixtyHertz;
    }
    void TearDown() override { FreeLogo(); }

    static void PushKey(Uint8 type)
    {
        SDL_Event e = {};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYUP ? SDL_RELEASED : SDL_PRESSED;
        e.key.keysym.sym = SDLK_SPACE;
        ASSERT_EQ(SDL_PushEvent(&e), 0);
    }
    // Frames drawn by the last sequence: every tick after the reset.
    static int FramesPlayed() { return ticksCalls - 1; }

    static double Brightness()
    {
        std::vector<unsigned char> rgb(W * H * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        double sum = 0;
        for (unsigned char c : rgb)
            sum += c;
        return sum / rgb.size() / 255.0;
    }
};

TEST_F(LogoWindowTest, GlowTextureIsUploadedWithItsHotCentre)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GLuint texture = LogoGlowTexture(0.0f, 0.05f, 1.0f);
    // Later RGB textures of odd widths rely on the alignment the video set up.
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    std::vector<unsigned char> rgb(LOGO_GLOW_SIZE * LOGO_GLOW_SIZE * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const unsigned char* centre = &rgb[3 * (64 * LOGO_GLOW_SIZE + 64)];
    EXPECT_EQ(centre[0], 240);
    EXPECT_EQ(centre[1], 12 + 240);  // trunc(255 x 0.05) = 12
    EXPECT_EQ(centre[2], 255);
    const unsigned char* corner = &rgb[0];
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP);
    glDeleteTextures(1, &texture);
}

TEST_F(LogoWindowTest, RunsItsFramesAndEndsBlack)
{
    logoColors[0][0] = 0.2f;
    BuildLogo();
    PushKey(SDL_KEYDOWN);  // a press alone does not end it
    PlayLogoSequence();
    EXPECT_NEAR(FramesPlayed(), 444, 3);
    EXPECT_LT(Brightness(), 0.002) << "the fade ends on black";
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(LogoWindowTest, AKeyReleaseEndsItAfterTheCurrentFrame)
{
    BuildLogo();
    PushKey(SDL_KEYUP);
    PlayLogoSequence();
    EXPECT_EQ(FramesPlayed(), 1);
    EXPECT_GT(Brightness(), 0.02) << "the one frame drawn shows the logo close up";
}

}  // namespace
