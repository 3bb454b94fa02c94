// TrueType text through a texture atlas. A screen opens a font, renders each
// of its strings once (RenderText gives an id), uploads the pages, draws by
// id every frame between Begin2D and End2D, and closes the font at the end.
// Texts are white on transparent in 256 x 256 pages; DrawText tints them with
// a vertical two-colour gradient and an optional drop shadow.
#ifndef KV_RENDER_TEXT_H
#define KV_RENDER_TEXT_H

#include <GL/gl.h>
#include <SDL.h>
#include <stdint.h>

struct FontSettings;
typedef struct _TTF_Font TTF_Font;

enum {
    ATLAS_SIZE = 256,  // page side in pixels
    ATLAS_GAP = 8,     // free columns left after each text
};

// The packing cursor of one page: texts go left to right in bands; a text
// that passes the right edge continues at the left of the next band.
struct AtlasCursor {
    int x;           // next free column, 0..255
    int y;           // top row of the current band
    int bandBottom;  // lowest row (exclusive) reached by a text of this band
};

// One horizontal run of a packed text: `columns` page columns from
// (pageX, pageY), drawn `screenX` pixels right of the text's left edge.
struct AtlasSegment {
    int pageX, pageY, columns, screenX;
};

enum { ATLAS_SEGMENT_MAX = ATLAS_SIZE };  // a text 1 pixel high spans at most 255 bands

// Where a width x height text starts in a page at `cursor`, or 0 when it
// does not fit there. A text that wraps is moved to a band of its own when an
// earlier, taller text of the band would push its continuation lower than
// its segments are drawn from.
int PlanAtlasText(const AtlasCursor* cursor, int width, int height, AtlasCursor* start);
// The cursor once the text has been copied column by column from `start`.
void AdvanceAtlasCursor(AtlasCursor* cursor, int width, int height);
// The runs of a text packed at (x, y); returns their count.
int AtlasSegments(int x, int y, int width, int height, AtlasSegment* out);

struct TextEntry {
    uint32_t id;
    int x, y;           // first column and top row in the page
    int width, height;
    TextEntry* prev;
    TextEntry* next;
};

struct TextPage {
    SDL_Surface* surface;  // 256 x 256 RGBA, created by the first packing
    AtlasCursor cursor;
    GLuint texture;        // NO_TEXTURE when not uploaded
    TextEntry* first;
    TextEntry* last;
    TextPage* prev;
    TextPage* next;
};

static const GLuint NO_TEXTURE = ~(GLuint)0;

struct TextFont {
    TTF_Font* font;        // null when closed
    TextPage* first;
    TextPage* current;     // where the last search found its entry
    TextPage* last;
    int pageCount;
    int style;
    int pointSize;         // also the line height of box-centred drawing
    float top[3];          // colour of the upper edge of each text
    float bottom[3];       // colour of the lower edge
    float alpha;           // for text and shadow alike
    float shadow[3];
    int shadowX, shadowY;  // no shadow unless both are non-zero
};

// TTF_Init; prints "Couldn't initialize TTF: %s\n" and returns 0 on failure.
int InitTextSystem();
void QuitTextSystem();

// Opens `path` (a PakPath) at `size` points. Colours are left alone.
int OpenFont(TextFont* font, const char* path, int size);
// Colours and shadow offset from font.ini, alpha 1, black shadow.
void ApplyFontSettings(TextFont* font, const FontSettings* settings);
void SetTextTopColour(TextFont* font, float r, float g, float b);
void SetTextBottomColour(TextFont* font, float r, float g, float b);
void SetTextShadowColour(TextFont* font, float r, float g, float b);

// Renders a zero-terminated UTF-16 string into the atlas; its id, or -1.
int RenderText(TextFont* font, const Uint16* text);
// Packs a 32-bit image's alpha into the font's pages (white where it is not
// transparent); its id, or -1 when it cannot be packed.
int PackTextImage(TextFont* font, SDL_Surface* image);

// (Re)creates the texture of every page; texts rendered afterwards need
// another upload.
void UploadPages(TextFont* font);
// Deletes the textures and keeps the pages, for a new OpenGL context.
void ReleasePages(TextFont* font);

// Draws text `id` in the box, centred in either direction on request.
void DrawText(TextFont* font, int id, int boxX, int boxY, int boxWidth, int boxHeight,
              int centreX, int centreY);
// Width in pixels of text `id`; 0 when there is no such text.
int TextWidth(TextFont* font, int id);
// Frees pages, textures and entries and closes the TrueType font; safe twice.
void CloseFont(TextFont* font);

// The entry with that id in the font's pages, or null.
TextEntry* FindTextEntry(TextFont* font, int id, TextPage** page);

#endif
