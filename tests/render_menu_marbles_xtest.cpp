// The menu marbles over the background: a marble fading in is blended by its
// alpha, whatever the marbles before it were, and a marble at full alpha
// covers the background completely. Each marble is a lit square standing in
// for the marble list, red by its light, over a blue frame.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <vector>

#include "render/menu_objects.h"
#include "tests/support/display.h"

namespace {

const int W = 64, H = 32;

class MenuMarblesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OpenTestWindow(W, H)) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override
    {
        glViewport(0, 0, W, H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, W, 0, H, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float none[4] = {0, 0, 0, 1}, red[4] = {1, 0, 0, 1}, towards[4] = {0, 0, 1, 0};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        glLightfv(GL_LIGHT0, GL_AMBIENT, none);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, red);
        glLightfv(GL_LIGHT0, GL_POSITION, towards);
        glMaterialfv(GL_FRONT, GL_AMBIENT, none);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        square = glGenLists(1);
        glNewList(square, GL_COMPILE);
            glBegin(GL_QUADS);
                glNormal3f(0, 0, 1);
                glVertex2f(0, 0);
                glVertex2f(16, 0);
                glVertex2f(16, 16);
                glVertex2f(0, 16);
            glEnd();
        glEndList();
        menuObjects.marbleList = square;
        // Every marble out of sight unless a case places it; a frame factor
        // of 0 keeps them where they are.
        for (MenuMarble& marble : menuMarbles)
            marble = {1000, 1000, 0, 0, 0, 0, 1};
    }
    void TearDown() override
    {
        glDeleteLists(square, 1);
        menuObjects.marbleList = 0;
    }

    static std::vector<unsigned char> Pixel(int x, int y)
    {
        std::vector<unsigned char> rgb(3);
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    GLuint square = 0;
};

TEST_F(MenuMarblesTest, FadingMarblesBlendAndOpaqueOnesCover)
{
    struct Case {
        float first, second;  // alpha of marble 0 (left) and marble 1 (right)
    };
    const Case cases[] = {{1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {0.25f, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alphas " << c.first << ", " << c.second);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        menuMarbles[0] = {8, 8, 0, 0, 0, 0, c.first};
        menuMarbles[1] = {40, 8, 0, 0, 0, 0, c.second};
        DrawMenuMarbles(0.0f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        const float alphas[2] = {c.first, c.second};
        const int xs[2] = {16, 48};
        for (int k = 0; k < 2; ++k) {
            const std::vector<unsigned char> rgb = Pixel(xs[k], 16);
            EXPECT_NEAR(rgb[0], 255 * alphas[k], 2) << "marble " << k;
            EXPECT_EQ(rgb[1], 0) << "marble " << k;
            EXPECT_NEAR(rgb[2], 255 * (1 - alphas[k]), 2) << "marble " << k;
        }
        EXPECT_EQ(Pixel(32, 16), (std::vector<unsigned char>{0, 0, 255}));
    }
}

}  // namespace
