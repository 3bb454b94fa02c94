/*
 * Renders strings with SDL_ttf into white images whose alpha carries the glyph coverage, and packs
 * them into square atlas pages of ATLAS_SIZE texels. Each font keeps a linked list of pages, and
 * each page keeps a list of entries that locate one text by its numeric id. Packing writes only
 * into a page's surface, so UploadPages has to run before a text can show: DrawText skips any
 * entry whose page has no texture. Texts are laid along a band from left to right, and one that
 * runs past the right edge continues on the band below at y + k x height. AtlasSegments splits
 * such a text back into the pieces that packing copies and drawing maps, and the colours come at
 * draw time from the font's top and bottom colours.
 */
#include "render/text.h"

#include <SDL_ttf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/config.h"
#include "core/state.h"
#include "res/pak.h"

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// One counter for every font: ids are never reused, so a stale id drawn by
// a screen that reopened its font draws nothing rather than another text.
static uint32_t nextTextId = 0;

// ---------------------------------------------------------------------------
// Atlas arithmetic
// ---------------------------------------------------------------------------

// Bands a text starting at column x spans: 1 when it ends on this band.
static int AtlasRowCount(int x, int width)
{
    if (x + width <= ATLAS_SIZE - 1)
        return 1;
    // beyond counts the columns past the right edge, and each further ATLAS_SIZE of them opens
    // another band. With x = ATLAS_SIZE - 10 and width 30, beyond is 20, giving 2 bands. A text
    // ending exactly at the edge gives beyond 0 and still 1 band.
    int beyond = x + width - ATLAS_SIZE;
    return (beyond + ATLAS_SIZE - 1) / ATLAS_SIZE + 1;
}

static int FitsAt(int x, int y, int width, int height)
{
    // The text's last row must stay above the page's last row, even when the text does not wrap.
    if (y + height >= ATLAS_SIZE)
        return 0;
    int rows = AtlasRowCount(x, width);
    // A wrapped text stacks `rows` copies of its height downward from y, so the whole stack must
    // end above the last row.
    return rows == 1 || height * rows + y <= ATLAS_SIZE - 1;
}

int PlanAtlasText(const AtlasCursor* cursor, int width, int height, AtlasCursor* start)
{
    // Empty images are refused, so every entry covers at least one texel.
    if (width <= 0 || height <= 0)
        return 0;
    *start = *cursor;
    // Wrapped columns continue at the band bottom but are drawn from
    // y + k x height: they agree only when this text sets the band bottom.
    if (AtlasRowCount(cursor->x, width) > 1 && cursor->bandBottom > cursor->y + height) {
        start->x = 0;
        start->y = cursor->bandBottom;
        start->bandBottom = start->y;
    }
    return FitsAt(start->x, start->y, width, height);
}

void AdvanceAtlasCursor(AtlasCursor* cursor, int width, int height)
{
    // Walks column by column so that bandBottom reaches y + height before a wrap, and a wrap drops
    // y to that bottom. Columns after the wrap raise bandBottom from the new y.
    for (int column = 0; column < width; column++) {
        if (cursor->bandBottom < cursor->y + height)
            cursor->bandBottom = cursor->y + height;
        cursor->x++;
        if (cursor->x > ATLAS_SIZE - 1) {
            cursor->x = 0;
            cursor->y = cursor->bandBottom;
        }
    }
    // Leaves ATLAS_GAP empty columns after the text. The clamp keeps x inside the page, so the
    // next text may start at the last column and be planned as a wrapping one.
    cursor->x += ATLAS_GAP;
    if (cursor->x >= ATLAS_SIZE)
        cursor->x = ATLAS_SIZE - 1;
}

int AtlasSegments(int x, int y, int width, int height, AtlasSegment* out)
{
    int count = AtlasRowCount(x, width);
    // The caller's array must hold ATLAS_SEGMENT_MAX entries.
    if (count > ATLAS_SEGMENT_MAX)
        count = ATLAS_SEGMENT_MAX;
    int drawn = 0;
    for (int k = 0; k < count && drawn < width; k++) {
        // Only the first segment starts at x. Later ones start at column 0, k heights below y, and
        // screenX counts the columns that earlier segments already covered.
        int pageX = k == 0 ? x : 0;
        int columns = ATLAS_SIZE - pageX;
        if (columns > width - drawn)
            columns = width - drawn;
        out[k].pageX = pageX;
        out[k].pageY = y + k * height;
        out[k].columns = columns;
        out[k].screenX = drawn;
        drawn += columns;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Text engine and fonts
// ---------------------------------------------------------------------------

int InitTextSystem()
{
    if (TTF_Init() < 0) {
        fprintf(stderr, "Couldn't initialize TTF: %s\n", SDL_GetError());
        return 0;
    }
    return 1;
}

void QuitTextSystem()
{
    TTF_Quit();
}

int OpenFont(TextFont* font, const char* path, int size)
{
    SDL_RWops* stream = OpenPakPathRW(path);
    if (!stream)
        return 0;
    // The font owns the stream from here and frees it when it closes.
    font->font = TTF_OpenFontRW(stream, 1, size);
    if (!font->font)
        return 0;
    font->pointSize = size;
    font->style = TTF_STYLE_NORMAL;
    TTF_SetFontStyle(font->font, TTF_STYLE_NORMAL);
    return 1;
}

static void SetColour(float* colour, float r, float g, float b)
{
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
}

void ApplyFontSettings(TextFont* font, const FontSettings* settings)
{
    SetColour(font->top, settings->colorTop[0], settings->colorTop[1], settings->colorTop[2]);
    SetColour(font->bottom, settings->colorBottom[0], settings->colorBottom[1],
              settings->colorBottom[2]);
    font->shadowX = settings->shadowOffsetX;
    font->shadowY = settings->shadowOffsetY;
    // Settings carry no alpha or shadow colour, so each call resets them to opaque and black,
    // undoing any earlier SetTextShadowColour.
    font->alpha = 1.0f;
    SetColour(font->shadow, 0, 0, 0);
}

void SetTextTopColour(TextFont* font, float r, float g, float b)
{
    SetColour(font->top, r, g, b);
}

void SetTextBottomColour(TextFont* font, float r, float g, float b)
{
    SetColour(font->bottom, r, g, b);
}

void SetTextShadowColour(TextFont* font, float r, float g, float b)
{
    SetColour(font->shadow, r, g, b);
}

// ---------------------------------------------------------------------------
// Packing
// ---------------------------------------------------------------------------

static TextPage* AppendPage(TextFont* font)
{
    // calloc leaves the cursor at (0, 0) with bandBottom 0 and no surface; CreatePageSurface adds
    // the surface on the first pack.
    TextPage* page = (TextPage*)calloc(1, sizeof(TextPage));
    if (!page)
        return NULL;
    page->texture = NO_TEXTURE;
    page->prev = font->last;
    if (font->last)
        font->last->next = page;
    else
        font->first = page;
    font->last = page;
    font->pageCount++;
    return page;
}

static int CreatePageSurface(TextPage* page)
{
    if (page->surface)
        return 1;
    // These masks put alpha in the top byte of each 32-bit pixel, the layout CopyIntoPage writes.
    // The fill makes the whole page transparent.
    page->surface = SDL_CreateRGBSurface(SDL_SWSURFACE, ATLAS_SIZE, ATLAS_SIZE, 32, 0x00FF0000,
                                         0x0000FF00, 0x000000FF, 0xFF000000);
    if (!page->surface) {
        fprintf(stderr, "AddSurface : Cannot create surface !\n");
        return 0;
    }
    SDL_FillRect(page->surface, NULL, 0);
    return 1;
}

static Uint8 SourceAlpha(const SDL_Surface* image, int column, int row)
{
    // Reads four bytes per pixel, which PackTextImage checks before any copy. An image without an
    // alpha mask counts as opaque.
    const Uint8* line = (const Uint8*)image->pixels + row * image->pitch;
    Uint32 pixel;
    memcpy(&pixel, line + column * 4, 4);
    const SDL_PixelFormat* f = image->format;
    return f->Amask ? (Uint8)((pixel & f->Amask) >> f->Ashift) : 255;
}

// Every segment is copied where AtlasSegments says it lies, so the drawing
// reads exactly what was written.
static void CopyIntoPage(TextPage* page, SDL_Surface* image, const AtlasCursor* start)
{
    AtlasSegment segments[ATLAS_SEGMENT_MAX];
    int count = AtlasSegments(start->x, start->y, image->w, image->h, segments);
    SDL_LockSurface(image);
    SDL_LockSurface(page->surface);
    for (int k = 0; k < count; k++)
        for (int c = 0; c < segments[k].columns; c++)
            for (int row = 0; row < image->h; row++) {
                Uint8 alpha = SourceAlpha(image, segments[k].screenX + c, row);
                // Only coverage is kept: each texel is white with the glyph's alpha, or all zero
                // where transparent, so the colour comes from the vertices when drawing.
                Uint32 pixel = (Uint32)alpha << 24 | (alpha ? 0x00FFFFFFu : 0);
                Uint8* line = (Uint8*)page->surface->pixels +
                              (segments[k].pageY + row) * page->surface->pitch;
                memcpy(line + (segments[k].pageX + c) * 4, &pixel, 4);
            }
    SDL_UnlockSurface(page->surface);
    SDL_UnlockSurface(image);
}

static TextEntry* AddEntry(TextPage* page, const AtlasCursor* start, int width, int height)
{
    TextEntry* entry = (TextEntry*)calloc(1, sizeof(TextEntry));
    if (!entry)
        return NULL;
    // Ids come from the file-wide counter, so they rise across pages and fonts.
    entry->id = nextTextId++;
    entry->x = start->x;
    entry->y = start->y;
    entry->width = width;
    entry->height = height;
    entry->prev = page->last;
    if (page->last)
        page->last->next = entry;
    else
        page->first = entry;
    page->last = entry;
    return entry;
}

// The "AddSurface" step: the id of the packed image, or -1 when this page
// cannot take it.
static int PackIntoPage(TextPage* page, SDL_Surface* image)
{
    AtlasCursor start;
    // Planning first leaves the page untouched when the text does not fit.
    if (!PlanAtlasText(&page->cursor, image->w, image->h, &start))
        return -1;
    // The surface is made before the entry, so a failed allocation leaves no entry pointing at
    // missing texels.
    if (!CreatePageSurface(page))
        return -1;
    TextEntry* entry = AddEntry(page, &start, image->w, image->h);
    if (!entry)
        return -1;
    CopyIntoPage(page, image, &start);
    // Advancing from start rather than the old cursor keeps any move to the band bottom.
    page->cursor = start;
    AdvanceAtlasCursor(&page->cursor, image->w, image->h);
    return (int)entry->id;
}

int PackTextImage(TextFont* font, SDL_Surface* image)
{
    if (!image || image->format->BytesPerPixel != 4)
        return -1;
    // Only the last page is tried; space left on earlier pages is never revisited.
    int id = font->last ? PackIntoPage(font->last, image) : -1;
    if (id >= 0)
        return id;
    // Only open a page for a text an empty page can hold.
    AtlasCursor empty = {0, 0, 0}, start;
    // A text too large for an empty page is refused here, so no page gets added that would stay
    // empty.
    if (!PlanAtlasText(&empty, image->w, image->h, &start))
        return -1;
    TextPage* page = AppendPage(font);
    return page ? PackIntoPage(page, image) : -1;
}

int RenderText(TextFont* font, const Uint16* text)
{
    if (!font->font || !text)
        return -1;
    // White glyphs leave the colour to the vertex colours that GL_MODULATE multiplies in.
    SDL_Color white = {255, 255, 255, 0};
    SDL_Surface* image = TTF_RenderUNICODE_Blended(font->font, text, white);
    if (!image)
        return -1;
    // The rendered image is freed once copied, and from then on only the page holds the text.
    int id = PackTextImage(font, image);
    SDL_FreeSurface(image);
    return id;
}

// ---------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------

void UploadPages(TextFont* font)
{
    GLint wrap = edgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    for (TextPage* page = font->first; page; page = page->next) {
        // Every page's texture is rebuilt from its surface, so texts packed since the last upload
        // show only after the next one.
        if (page->texture != NO_TEXTURE)
            glDeleteTextures(1, &page->texture);
        page->texture = NO_TEXTURE;
        if (!page->surface)
            continue;
        glGenTextures(1, &page->texture);
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Every texel is white or transparent, so the page's byte order
        // (B, G, R, A) reads the same as R, G, B, A.
        SDL_LockSurface(page->surface);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ATLAS_SIZE, ATLAS_SIZE, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, page->surface->pixels);
        SDL_UnlockSurface(page->surface);
    }
}

void ReleasePages(TextFont* font)
{
    // Surfaces stay, so a later UploadPages can rebuild the textures.
    for (TextPage* page = font->first; page; page = page->next) {
        if (page->texture != NO_TEXTURE)
            glDeleteTextures(1, &page->texture);
        page->texture = NO_TEXTURE;
    }
}

void CloseFont(TextFont* font)
{
    // Frees entries, texture, surface and page in turn, then the TTF handle. The id counter is not
    // reset, so an old id finds nothing afterwards.
    TextPage* page = font->first;
    while (page) {
        TextPage* next = page->next;
        TextEntry* entry = page->first;
        while (entry) {
            TextEntry* following = entry->next;
            free(entry);
            entry = following;
        }
        if (page->texture != NO_TEXTURE)
            glDeleteTextures(1, &page->texture);
        if (page->surface)
            SDL_FreeSurface(page->surface);
        free(page);
        page = next;
    }
    font->first = font->current = font->last = NULL;
    font->pageCount = 0;
    if (font->font)
        TTF_CloseFont(font->font);
    font->font = NULL;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

TextEntry* FindTextEntry(TextFont* font, int id, TextPage** pageOut)
{
    if (id < 0)
        return NULL;
    for (TextPage* page = font->first; page; page = page->next)
        for (TextEntry* entry = page->first; entry; entry = entry->next)
            if (entry->id == (uint32_t)id) {
                // Finding an entry also records its page as font->current.
                font->current = page;
                if (pageOut)
                    *pageOut = page;
                return entry;
            }
    return NULL;
}

int TextWidth(TextFont* font, int id)
{
    TextEntry* entry = FindTextEntry(font, id, NULL);
    return entry ? entry->width : 0;
}

static const float TEXEL = 1.0f / ATLAS_SIZE;

static void DrawSegments(const TextEntry* entry, int x, int y, const float* top,
                         const float* bottom, float alpha)
{
    AtlasSegment segments[ATLAS_SEGMENT_MAX];
    int count = AtlasSegments(entry->x, entry->y, entry->width, entry->height, segments);
    for (int k = 0; k < count; k++) {
        const AtlasSegment& s = segments[k];
        // Each segment becomes one quad placed screenX columns right of x, reading its own
        // rectangle of the page; TEXEL turns page texels into 0..1 coordinates.
        float left = (float)(x + s.screenX), right = left + s.columns;
        float u0 = s.pageX * TEXEL, u1 = (s.pageX + s.columns) * TEXEL;
        float v0 = s.pageY * TEXEL, v1 = (s.pageY + entry->height) * TEXEL;
        glBegin(GL_TRIANGLE_STRIP);
            // Top vertices take the top colour and bottom ones the bottom colour, so the strip
            // shades a vertical gradient.
            glColor4f(top[0], top[1], top[2], alpha);
            glTexCoord2f(u0, v0);
            glVertex2f(left, (float)y);
            glTexCoord2f(u1, v0);
            glVertex2f(right, (float)y);
            glColor4f(bottom[0], bottom[1], bottom[2], alpha);
            glTexCoord2f(u0, v1);
            glVertex2f(left, (float)(y + entry->height));
            glTexCoord2f(u1, v1);
            glVertex2f(right, (float)(y + entry->height));
        glEnd();
    }
}

void DrawText(TextFont* font, int id, int boxX, int boxY, int boxWidth, int boxHeight,
              int centreX, int centreY)
{
    TextPage* page = NULL;
    TextEntry* entry = FindTextEntry(font, id, &page);
    if (!entry || page->texture == NO_TEXTURE)
        return;
    // Centring uses integer division: with boxWidth 100 and width 41, x = boxX + 29. A text wider
    // than the box starts left of boxX.
    int x = centreX ? boxX + (boxWidth - entry->width) / 2 : boxX;
    int y = centreY ? boxY + (boxHeight - entry->height) / 2 : boxY;
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, page->texture);
        // The shadow goes first so the text covers it, and it is drawn only when both offsets are
        // non-zero.
        if (font->shadowX != 0 && font->shadowY != 0)
            DrawSegments(entry, x + font->shadowX, y + font->shadowY, font->shadow, font->shadow,
                         font->alpha);
        DrawSegments(entry, x, y, font->top, font->bottom, font->alpha);
    // Depth test, culling and lighting are switched on and blending off, whatever they were
    // before, and texturing is left on.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
}
