// The text atlas packer: texts of the sizes the input gives (a width and a
// height byte pair each, up to 16 texts) packed into a font's pages. Every
// text's segments must lie inside its page, and drawing reads them back.
#include "fuzz/fuzz_support.h"

#include <SDL.h>

#include "render/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextFont font = {};
    for (size_t i = 0; i + 1 < size && i < 32; i += 2) {
        int width = data[i] * 2 + (data[i + 1] >> 7), height = (data[i + 1] & 0x7F) + 1;
        SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width ? width : 1, height, 32,
                                                  0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        FUZZ_CHECK(image);
        SDL_FillRect(image, nullptr, 0xFFFFFFFFu);
        int id = PackTextImage(&font, image);
        if (id >= 0) {
            TextPage* page = nullptr;
            TextEntry* entry = FindTextEntry(&font, id, &page);
            FUZZ_CHECK(entry && page);
            AtlasSegment segments[ATLAS_SEGMENT_MAX];
            int count = AtlasSegments(entry->x, entry->y, entry->width, entry->height, segments);
            int columns = 0;
            for (int k = 0; k < count; ++k) {
                const AtlasSegment& s = segments[k];
                FUZZ_CHECK(s.pageX >= 0 && s.pageX + s.columns <= ATLAS_SIZE);
                FUZZ_CHECK(s.pageY >= 0 && s.pageY + entry->height <= ATLAS_SIZE);
                columns += s.columns;
            }
            FUZZ_CHECK(columns == entry->width);
        }
        SDL_FreeSurface(image);
    }
    CloseFont(&font);
    return 0;
}
