// The notice of a failed write on a real window: its text is on screen, it
// leaves the GL clear colour as it found it, and a key ends it early.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <SDL.h>
#include <GL/gl.h>

#include "core/config.h"
#include "core/state.h"
#include "front/screen_notice.h"
#include "front/video.h"
#include "render/draw2d.h"
#include "render/text.h"
#include "tests/support/game_window.h"

namespace {

const int Width = 640, Height = 480;

class NoticeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(EnterGameFolder("kv_notice", workDir));
        ASSERT_NO_FATAL_FAILURE(ReadGameSettings());
        ASSERT_NO_FATAL_FAILURE(OpenGameWindow(Width, Height));
    }
    static void TearDownTestSuite() { CloseGameWindow(workDir); }

    // Lit pixels of the last frame drawn, in the band around the middle row.
    // The software renderer keeps the back buffer across a swap, and the
    // front one of an X window cannot be read back.
    static int LitPixelsInTheMiddle()
    {
        std::vector<unsigned char> rgb(Width * 80 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, Height / 2 - 40, Width, 80, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int lit = 0;
        for (size_t i = 0; i < rgb.size(); i += 3)
            lit += rgb[i] + rgb[i + 1] + rgb[i + 2] > 300;
        return lit;
    }

    static std::string workDir;
};

std::string NoticeTest::workDir;

TEST_F(NoticeTest, TextIsShownAndTheClearColourKept)
{
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    ShowNoticeFrame("Cannot write score.zev: No space left on device");
    EXPECT_GT(LitPixelsInTheMiddle(), 200);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.2f);
    EXPECT_FLOAT_EQ(clear[2], 0.4f);
}

TEST_F(NoticeTest, AKeyEndsTheNoticeButNotAKeyAlreadyTyped)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&e);  // typed before the notice opened: ignored
    Uint32 start = SDL_GetTicks();
    SDL_AddTimer(600, [](Uint32, void*) -> Uint32 {
        SDL_Event key = {};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_RETURN;
        SDL_PushEvent(&key);
        return 0;
    }, nullptr);
    NoticeScreen("Cannot write save/save00.sav: Not a directory");
    Uint32 shown = SDL_GetTicks() - start;
    EXPECT_GE(shown, 550u);
    EXPECT_LT(shown, 3000u);
}

}  // namespace
