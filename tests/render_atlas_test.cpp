// The text atlas: where texts are packed, how they wrap, and that every
// segment drawn reads back exactly the pixels packed for it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <stdlib.h>

#include <vector>

#include "render/text.h"

namespace {

// A 32-bit image whose alpha encodes (column, row), never 0.
SDL_Surface* MakeTextImage(int width, int height)
{
    // The masks put alpha in the top byte and leave red, green and blue at zero, so each pixel
    // carries only its coded alpha. For example, (2, 1) gives 1 + (14 + 13) % 255 = 28.
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000,
                                              0x0000FF00, 0x000000FF, 0xFF000000);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // Rows are reached through the pitch in bytes before the cast to Uint32, because a
            // surface row may be longer than width * 4 bytes.
            Uint32* p = (Uint32*)((Uint8*)image->pixels + y * image->pitch) + x;
            *p = (Uint32)(1 + (x * 7 + y * 13) % 255) << 24;
        }
    return image;
}

// Repeats the alpha formula of MakeTextImage, so expected values can be recomputed for any image
// column and row after the image has been freed.
Uint8 ImageAlpha(int x, int y)
{
    return (Uint8)(1 + (x * 7 + y * 13) % 255);
}

Uint32 PagePixel(const TextPage* page, int x, int y)
{
    // Assumes a 32-bit page surface and steps rows by its pitch, as MakeTextImage does.
    return *((const Uint32*)((const Uint8*)page->surface->pixels + y * page->surface->pitch) + x);
}

int Pack(TextFont* font, int width, int height)
{
    SDL_Surface* image = MakeTextImage(width, height);
    int id = PackTextImage(font, image);
    // The image is freed as soon as it is packed, so the later read-back checks pass only if the
    // page holds its own pixels.
    SDL_FreeSurface(image);
    return id;
}

// Every segment of every entry lies inside its page and holds the pixels of
// its part of the image; no page pixel belongs to two texts.
void ExpectSegmentsReadBackTheirPixels(TextFont* font)
{
    for (TextPage* page = font->first; page; page = page->next) {
        // Each page gets its own grid of entry ids, with -1 for an unclaimed pixel; a second claim
        // on the same pixel fails the overlap assertion.
        std::vector<int> owner(ATLAS_SIZE * ATLAS_SIZE, -1);
        for (TextEntry* e = page->first; e; e = e->next) {
            AtlasSegment seg[ATLAS_SEGMENT_MAX];
            // The placement is split into segments, one for each band the text crosses; screenX is
            // the segment's first column within the text.
            int count = AtlasSegments(e->x, e->y, e->width, e->height, seg);
            int columns = 0;
            for (int k = 0; k < count; k++) {
                ASSERT_GE(seg[k].pageX, 0);
                ASSERT_LE(seg[k].pageX + seg[k].columns, ATLAS_SIZE) << "text " << e->id;
                ASSERT_LE(seg[k].pageY + e->height, ATLAS_SIZE) << "text " << e->id;
                for (int c = 0; c < seg[k].columns; c++)
                    for (int r = 0; r < e->height; r++) {
                        int px = seg[k].pageX + c, py = seg[k].pageY + r;
                        ASSERT_EQ(-1, owner[py * ATLAS_SIZE + px])
                            << "text " << e->id << " overlaps at " << px << "," << py;
                        owner[py * ATLAS_SIZE + px] = (int)e->id;
                        // A page pixel is white with the source alpha on top. For example, image
                        // column 256, row 0 gives alpha 1 + 1792 % 255 = 8, so the expected value
                        // is 0x08FFFFFF.
                        Uint32 expected = (Uint32)ImageAlpha(seg[k].screenX + c, r) << 24 | 0xFFFFFF;
                        ASSERT_EQ(expected, PagePixel(page, px, py))
                            << "text " << e->id << " column " << seg[k].screenX + c << " row " << r;
                    }
                columns += seg[k].columns;
            }
            // The segment widths must add up to the text width, so no column is lost or drawn
            // twice.
            EXPECT_EQ(e->width, columns) << "text " << e->id;
        }
    }
}

struct WrapCase {
    const char* what;
    int startX;     // width of a text packed first to move the cursor, 0 for none
    int width;      // the text under test, 20 pixels high
    // Expected segments, in order, each as {pageX, pageY, columns, screenX}.
    std::vector<AtlasSegment> segments;
};

TEST(Atlas, TextsWrapAcrossBandsWhereTheyAreDrawn)
{
    const int h = 20;
    // For "three bands", the 100-wide text plus an 8-column gap puts the cursor at 108. That
    // leaves 256 - 108 = 148 columns in the first band, 256 in the second at row 20, and 500 - 148
    // - 256 = 96 at row 40.
    const WrapCase cases[] = {
        {"fits", 0, 100, {{0, 0, 100, 0}}},
        {"300 wide from column 0", 0, 300, {{0, 0, 256, 0}, {0, h, 44, 256}}},
        {"ends within the gap, next starts at 255", 250, 30, {{255, 0, 1, 0}, {0, h, 29, 1}}},
        {"three bands", 100, 500, {{108, 0, 148, 0}, {0, h, 256, 148}, {0, 2 * h, 96, 404}}},
    };
    for (const WrapCase& c : cases) {
        TextFont font = {};
        // A startX of 0 packs nothing first, so the text under test starts at column 0.
        if (c.startX)
            Pack(&font, c.startX, h);
        int id = Pack(&font, c.width, h);
        ASSERT_GE(id, 0) << c.what;
        TextEntry* e = FindTextEntry(&font, id, nullptr);
        AtlasSegment seg[ATLAS_SEGMENT_MAX];
        int count = AtlasSegments(e->x, e->y, e->width, e->height, seg);
        ASSERT_EQ((int)c.segments.size(), count) << c.what;
        for (int k = 0; k < count; k++) {
            EXPECT_EQ(c.segments[k].pageX, seg[k].pageX) << c.what << " segment " << k;
            EXPECT_EQ(c.segments[k].pageY, seg[k].pageY) << c.what << " segment " << k;
            EXPECT_EQ(c.segments[k].columns, seg[k].columns) << c.what << " segment " << k;
            EXPECT_EQ(c.segments[k].screenX, seg[k].screenX) << c.what << " segment " << k;
        }
        ExpectSegmentsReadBackTheirPixels(&font);
        CloseFont(&font);
    }
}

TEST(Atlas, GapOfEightColumnsAndClampAtTheEdge)
{
    TextFont font = {};
    Pack(&font, 50, 10);
    int second = Pack(&font, 60, 10);
    // 50 columns plus the 8-column gap gives 58; the second text ends at 118, so the cursor goes
    // to 118 + 8 = 126.
    EXPECT_EQ(58, FindTextEntry(&font, second, nullptr)->x);
    EXPECT_EQ(126, font.last->cursor.x);
    Pack(&font, 125, 10);  // ends at column 251: the gap would pass 255
    // 251 + 8 = 259 is past 255, so the cursor is clamped to 255 and stays in row 0 instead of
    // wrapping.
    EXPECT_EQ(255, font.last->cursor.x);
    EXPECT_EQ(0, font.last->cursor.y);
    CloseFont(&font);
}

TEST(Atlas, WrappedTextUnderATallerOneGetsABandOfItsOwn)
{
    // A 40-high text makes the band 40 deep; a 10-high text that wraps would
    // continue at row 40 but be drawn from row 10, so it starts a new band.
    TextFont font = {};
    Pack(&font, 100, 40);
    int id = Pack(&font, 200, 10);
    TextEntry* e = FindTextEntry(&font, id, nullptr);
    EXPECT_EQ(0, e->x);
    EXPECT_EQ(40, e->y);
    ExpectSegmentsReadBackTheirPixels(&font);
    CloseFont(&font);
}

TEST(Atlas, NewPageWhenTheBandRunsOutAndNoneForImpossibleTexts)
{
    TextFont font = {};
    ASSERT_GE(Pack(&font, 250, 200), 0);
    EXPECT_EQ(1, font.pageCount);
    // The first text leaves the cursor clamped at 255, so this one wraps to row 200; 200 + 60
    // passes the page, so a second page is opened and the text lands at row 0.
    int id = Pack(&font, 10, 60);  // row 200 + 60 passes the page
    ASSERT_GE(id, 0);
    EXPECT_EQ(2, font.pageCount);
    EXPECT_EQ(0, FindTextEntry(&font, id, nullptr)->y);
    // A text as high as the page is refused and opens no page, as the unchanged count below shows.
    EXPECT_EQ(-1, Pack(&font, 10, 256));
    EXPECT_EQ(-1, Pack(&font, 300, 200));  // two bands of 200 rows
    EXPECT_EQ(2, font.pageCount);
    CloseFont(&font);
    // After CloseFont the page list is empty. The second call checks that closing an already
    // closed font does no harm.
    EXPECT_EQ(nullptr, font.first);
    CloseFont(&font);
}

TEST(Atlas, RandomTextsStayInsideTheirPagesAndReadBack)
{
    // A fixed seed makes every run pack the same 400 texts, so a failure can be reproduced.
    srand(7);
    TextFont font = {};
    for (int i = 0; i < 400; i++) {
        // Widths of up to 600 let a text cross as many as three 256-column bands.
        int width = 1 + rand() % 600;
        int height = 1 + rand() % 48;
        ASSERT_GE(Pack(&font, width, height), 0) << width << "x" << height;
    }
    EXPECT_GT(font.pageCount, 3);
    ExpectSegmentsReadBackTheirPixels(&font);
    CloseFont(&font);
}

TEST(Atlas, IdsGrowAcrossFontsAndReopenings)
{
    TextFont a = {}, b = {};
    int first = Pack(&a, 10, 10);
    int second = Pack(&b, 10, 10);
    // Ids come from one counter shared by all fonts, not from a count kept per font.
    EXPECT_EQ(first + 1, second);
    CloseFont(&a);
    int third = Pack(&a, 10, 10);
    EXPECT_EQ(second + 1, third);
    // Once the font is closed its ids are unknown, and TextWidth returns 0 for an unknown id.
    EXPECT_EQ(0, TextWidth(&a, first));  // the old id is gone with its font
    EXPECT_EQ(10, TextWidth(&a, third));
    CloseFont(&a);
    CloseFont(&b);
}

TEST(Text, RenderedStringsArePackedAndClosedFontsRenderNothing)
{
    ASSERT_EQ(1, InitTextSystem());
    const Uint16 hello[] = {'H', 'e', 'l', 'l', 'o', 0};
    TextFont font = {};
    // A font that was never opened renders nothing and returns -1.
    EXPECT_EQ(-1, RenderText(&font, hello));
    // A missing file makes OpenFont return 0 and leaves the font unopened, so the next call can
    // still open it.
    EXPECT_EQ(0, OpenFont(&font, "no/such/font.ttf", 20));
    // Depends on this system font being installed at this path.
    ASSERT_EQ(1, OpenFont(&font, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20));
    EXPECT_EQ(20, font.pointSize);
    int id = RenderText(&font, hello);
    ASSERT_GE(id, 0);
    EXPECT_GT(TextWidth(&font, id), 30);
    EXPECT_EQ(0, TextWidth(&font, -1));
    CloseFont(&font);
    EXPECT_EQ(nullptr, font.font);
    QuitTextSystem();
}

}  // namespace
