// Texts drawn from the atlas: a text wider than a page band shows as one
// continuous line at the top of the 2D space, and the shadow follows its rule.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <stdlib.h>

#include <vector>

#include "core/config.h"
#include "core/state.h"
#include "render/draw2d.h"
#include "render/text.h"
#include "tests/support/display.h"

namespace {

// Renders texts into a font atlas with RenderText, uploads the pages, draws them in the 2D mode on
// a cleared black frame and reads the framebuffer back. The suite opens one window and text system
// for all its tests and records the screen size in gameState and in the 2D setup. One test
// compares the drawn text's red channel with the alpha of the same string rendered directly by
// SDL_ttf. The other counts pixels in the shadow's colour for three pairs of offsets.
const int W = 640, H = 480;
// A path on the system; OpenWhite asserts that opening it succeeds.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Wider than 256 pixels at 24 points, so it wraps into a second band.
const Uint16 kLong[] = {'T', 'h', 'e', ' ', 'm', 'a', 'r', 'b', 'l', 'e', 's', ' ', 'r',
                        'o', 'l', 'l', ' ', 'a', 'c', 'r', 'o', 's', 's', ' ', 't', 'h',
                        'e', ' ', 'b', 'o', 'a', 'r', 'd', 0};

class TextDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(OpenTestWindow(W, H)) << SDL_GetError();
        ASSERT_EQ(1, InitTextSystem());
        glViewport(0, 0, W, H);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gameState.screenWidth = W;
        gameState.screenHeight = H;
        edgeClampSupported = 1;
        Set2DScreenSize(W, H);
    }
    static void TearDownTestSuite()
    {
        QuitTextSystem();
        SDL_Quit();
    }

    // Red channel of the frame, top row first.
    static std::vector<unsigned char> ReadRed()
    {
        std::vector<unsigned char> up(W * H), down(W * H);
        // glReadPixels returns the bottom row first; with the pack alignment of 1 set in setup
        // each row is exactly W bytes, so rows are swapped by plain offsets.
        glReadPixels(0, 0, W, H, GL_RED, GL_UNSIGNED_BYTE, up.data());
        for (int y = 0; y < H; y++)
            memcpy(&down[y * W], &up[(H - 1 - y) * W], W);
        return down;
    }

    void OpenWhite(TextFont* font, int shadowX, int shadowY)
    {
        ASSERT_EQ(1, OpenFont(font, kFont, 24));
        FontSettings white = {};
        for (int i = 0; i < 3; i++)
            white.colorTop[i] = white.colorBottom[i] = 1;
        white.shadowOffsetX = shadowX;
        white.shadowOffsetY = shadowY;
        ApplyFontSettings(font, &white);
        // A shadow of red 0.5 and no green reads back near 128 red, apart from the white text.
        SetTextShadowColour(font, 0.5f, 0, 0);
    }

    static void DrawOnBlack(TextFont* font, int id, int x, int y)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Begin2D();
            DrawText(font, id, x, y, 0, 0, 0, 0);
        End2D();
    }
};

TEST_F(TextDrawTest, WrappedTextShowsAsOneLineFromTheTopEdge)
{
    TextFont font = {};
    OpenWhite(&font, 0, 0);
    SDL_Color white = {255, 255, 255, 0};
    // Blended rendering puts coverage in the alpha channel, which serves as the expected red of
    // each pixel.
    SDL_Surface* reference = TTF_RenderUNICODE_Blended(font.font, kLong, white);
    ASSERT_NE(nullptr, reference);
    // Only a reference wider than 256 pixels makes the text reach a second band.
    ASSERT_GT(reference->w, 256);
    // A first text moves the cursor so that the long one wraps mid-text.
    const Uint16 first[] = {'P', 'l', 'a', 'y', 0};
    ASSERT_GE(RenderText(&font, first), 0);
    int id = RenderText(&font, kLong);
    ASSERT_GE(id, 0);
    UploadPages(&font);

    const int x0 = 20;
    // Drawn at y = 0, so row y of the reference lines up with row y of the top-first readback.
    DrawOnBlack(&font, id, x0, 0);
    std::vector<unsigned char> red = ReadRed();
    SDL_LockSurface(reference);
    long difference = 0;
    int worst = 0;
    for (int y = 0; y < reference->h; y++)
        for (int x = 0; x < reference->w; x++) {
            // Rows are found by pitch and each pixel is read as 32 bits, as a blended surface
            // holds them.
            Uint32 p = ((Uint32*)((Uint8*)reference->pixels + y * reference->pitch))[x];
            int alpha = (int)((p & reference->format->Amask) >> reference->format->Ashift);
            int d = abs(alpha - red[y * W + x0 + x]);
            difference += d;
            worst = std::max(worst, d);
        }
    SDL_UnlockSurface(reference);
    // The integer mean of the absolute differences must stay below 2, and no single pixel may
    // differ by 24 or more.
    EXPECT_LT(difference / (reference->w * reference->h), 2) << "text differs from its rendering";
    EXPECT_LT(worst, 24);
    // Nothing of it strays below its own rows or right of its width.
    int stray = 0;
    // Rows from the text's height down to three times it, across the whole width, must stay black.
    for (int y = reference->h; y < reference->h * 3; y++)
        for (int x = 0; x < W; x++)
            stray += red[y * W + x] > 0;
    EXPECT_EQ(0, stray);
    SDL_FreeSurface(reference);
    CloseFont(&font);
}

TEST_F(TextDrawTest, ShadowOnlyWhenBothOffsetsAreSet)
{
    struct {
        int sx, sy;
        bool shadow;
    } cases[] = {{2, 2, true}, {2, 0, false}, {0, 3, false}};
    for (const auto& c : cases) {
        TextFont font = {};
        OpenWhite(&font, c.sx, c.sy);
        const Uint16 text[] = {'I', 'I', 'I', 0};
        int id = RenderText(&font, text);
        UploadPages(&font);
        DrawOnBlack(&font, id, 100, 100);
        std::vector<unsigned char> frame(W * H * 3);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
        int shadowPixels = 0;
        for (size_t i = 0; i < frame.size(); i += 3)
            shadowPixels += frame[i] > 100 && frame[i] < 160 && frame[i + 1] < 20;
        // More than 10 such pixels count as a shadow; the count is printed on failure.
        EXPECT_EQ(c.shadow, shadowPixels > 10) << c.sx << "," << c.sy << ": " << shadowPixels;
        CloseFont(&font);
    }
}

}  // namespace
