// Images through the texture loader: the PNG checks, then SDL_image's
// decoder and the conversion to the upload format for what passes.
#include "fuzz/fuzz_support.h"

#include <SDL.h>

#include "render/texture.h"
#include "res/media_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzDir();
    char why[128];
    bool passes = CheckPngBytes(data, size, why, sizeof why);
    WriteFuzzFile("fuzz.png", data, size);
    SDL_Surface* image = LoadImageSurface("fuzz.png");
    FUZZ_CHECK(passes || !image);
    if (image) {
        FUZZ_CHECK(image->w > 0 && image->h > 0 && image->w <= IMAGE_SIDE_MAX && image->h <= IMAGE_SIDE_MAX);
        SDL_FreeSurface(image);
    }
    return 0;
}
