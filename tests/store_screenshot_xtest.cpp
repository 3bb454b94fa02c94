// A screenshot of a real OpenGL window: the BMP holds the window top row first.
#include <gtest/gtest.h>
#include <SDL.h>
#include <GL/gl.h>
#include <unistd.h>

#include <string>

#include "core/state.h"
#include "store/screenshot.h"
#include "tests/support/display.h"

namespace {

Uint32 PixelAt(SDL_Surface* s, int x, int y, Uint8* r, Uint8* g, Uint8* b)
{
    const Uint8* p = (const Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 value = 0;
    memcpy(&value, p, s->format->BytesPerPixel);
    SDL_GetRGB(value, s->format, r, g, b);
    return value;
}

TEST(Screenshot, WritesTheWindowTopDown)
{
    const int width = 50, height = 48;  // rows of 150 bytes: padded in a surface
    ASSERT_TRUE(OpenTestWindow(width, height)) << SDL_GetError();
    gameState.screenWidth = width;
    gameState.screenHeight = height;

    // Top half red, bottom half blue, one green pixel column at the left.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, height / 2, width, height / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, 1, height);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glFinish();

    char dir[] = "/tmp/kv_shot_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/ScreenShot00.bmp";
    ASSERT_EQ(TakeScreenshot(path.c_str()), 1);

    SDL_Surface* shot = SDL_LoadBMP(path.c_str());
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    EXPECT_EQ(shot->w, width);
    EXPECT_EQ(shot->h, height);
    EXPECT_EQ(shot->format->BitsPerPixel, 24);
    ASSERT_EQ(SDL_LockSurface(shot), 0);
    struct Probe {
        int x, y;
        Uint8 r, g, b;
    };
    const Probe probes[] = {
        {10, 0, 255, 0, 0},            // top row: red
        {49, 23, 255, 0, 0},
        {10, 24, 0, 0, 255},           // lower half: blue
        {49, 47, 0, 0, 255},
        {0, 5, 0, 255, 0},             // left column: green
        {0, 40, 0, 255, 0},
    };
    for (const Probe& p : probes) {
        Uint8 r, g, b;
        PixelAt(shot, p.x, p.y, &r, &g, &b);
        EXPECT_EQ(r, p.r) << p.x << "," << p.y;
        EXPECT_EQ(g, p.g) << p.x << "," << p.y;
        EXPECT_EQ(b, p.b) << p.x << "," << p.y;
    }
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
    unlink(path.c_str());
    rmdir(dir);

    EXPECT_EQ(TakeScreenshot("/nonexistent/dir/shot.bmp"), 0);
    SDL_Quit();
}

}  // namespace
