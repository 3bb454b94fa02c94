// The shipped art through the game's own loaders and menu drawing: the theme,
// the board objects, the menu objects and the pointer all load from data.pak,
// and the menu backdrop shows its sky and the title. The frame is written to
// render_art_xtest.bmp in the build directory for a person to look at.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/state.h"
#include "render/menu_objects.h"
#include "render/model3d.h"
#include "render/theme.h"
#include "render/draw2d.h"
#include "render/text.h"
#include "tests/support/display.h"

namespace {

const int W = 640, H = 480;

class ShippedArt : public ::testing::Test {
protected:
    static std::string dir;

    static void SetUpTestSuite()
    {
        char templ[] = "/tmp/kv_art_xtest_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(templ));
        dir = templ;
        ASSERT_EQ(0, chdir(dir.c_str()));
        const char* run = getenv("KV_RUN_DIR");
        ASSERT_EQ(0, symlink((std::string(run ? run : KV_RUN_DIR) + "/data.pak").c_str(), "data.pak"));
        ASSERT_TRUE(OpenTestWindow(W, H)) << SDL_GetError();
        ASSERT_EQ(1, InitTextSystem());
        SetTestPerspective(W, H, 10.0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gameState.mipmapping = 1;
        edgeClampSupported = 1;
        Set2DScreenSize(W, H);
        snprintf(fontCopyright.path, sizeof fontCopyright.path, "%s",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        fontCopyright.size = 14;
    }

    static void TearDownTestSuite()
    {
        SDL_Quit();
        if (!dir.empty())
            system(("rm -rf '" + dir + "'").c_str());
    }
};

std::string ShippedArt::dir;

TEST_F(ShippedArt, ThemeAndBoardObjectsLoad)
{
    ResetGameLighting(W, H);
    EXPECT_EQ(1, LoadTheme(0));
    EXPECT_EQ(1, LoadBoardObjects());
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    FreeBoardObjects();
    FreeTheme();
}

TEST_F(ShippedArt, MenuBackdropShowsSkyAndTitle)
{
    SetMenuGLState(W, H);
    StartMenuMarbles();
    ASSERT_EQ(1, LoadMenuObjects());
    ASSERT_EQ(1, LoadPointerTextures());
    for (int i = 0; i < 30; i++) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawMenuBackdrop(1.0f);
        DrawPointer(300, 300, 8);
        if (i < 29)
            SDL_GL_SwapBuffers();
    }
    std::vector<unsigned char> up(W * H * 3), rgb(W * H * 3);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, up.data());
    for (int y = 0; y < H; y++)
        memcpy(&rgb[y * W * 3], &up[(H - 1 - y) * W * 3], W * 3);
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(rgb.data(), W, H, 24, W * 3, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    SDL_SaveBMP(s, (std::string(KV_BUILD_DIR) + "/render_art_xtest.bmp").c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(GL_NO_ERROR, glGetError());

    auto count = [&rgb](int x0, int y0, int x1, int y1, bool (*test)(const unsigned char*)) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                n += test(&rgb[(y * W + x) * 3]) ? 1 : 0;
        return n;
    };
    // The night sky: bluish and never black, in every corner.
    auto sky = [](const unsigned char* p) { return p[2] > 8 && p[2] >= p[0] && p[2] >= p[1]; };
    for (int corner = 0; corner < 4; corner++) {
        int x0 = corner % 2 ? W - 60 : 0, y0 = corner / 2 ? H - 60 : 0;
        EXPECT_GT(count(x0, y0, x0 + 60, y0 + 60, sky), 60 * 60 * 8 / 10) << "corner " << corner;
    }
    // The golden title across the upper middle.
    auto gold = [](const unsigned char* p) { return p[0] > 60 && p[0] > p[2] + 30 && p[1] > p[2]; };
    EXPECT_GT(count(W / 4, H / 8, W * 3 / 4, H / 2, gold), 2000) << "no title";
    FreePointerTextures();
    FreeMenuObjects();
}

}  // namespace
