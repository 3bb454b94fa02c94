// The one file of store/ that touches the frame buffer.
#include "store/screenshot.h"

#include <SDL.h>
#include <GL/gl.h>
#include <string.h>

#include <vector>

#include "core/state.h"
#include "platform/safe_file.h"

// The picture is made in memory first so that it reaches the disk through
// the crash-safe writer like every other player file.
static int SaveBmpSafely(SDL_Surface* shot, const char* fileName)
{
    // Header, info header and rows padded to 4 bytes, plus room to spare.
    size_t bytes = 1024 + (size_t)((shot->w * 3 + 3) & ~3) * shot->h;
    std::vector<Uint8> image(bytes);
    SDL_RWops* out = SDL_RWFromMem(image.data(), (int)bytes);
    if (!out)
        return 0;
    int saved = SDL_SaveBMP_RW(shot, out, 0) == 0;
    int size = SDL_RWtell(out);
    SDL_RWclose(out);
    return saved && size > 0 && WriteFileSafely(fileName, image.data(), (size_t)size);
}

int TakeScreenshot(const char* fileName)
{
    int width = gameState.screenWidth, height = gameState.screenHeight;
    if (width <= 0 || height <= 0 || !fileName)
        return 0;
    // Tightly packed rows first: a surface row may be padded beyond 3 x width.
    const size_t rowBytes = (size_t)width * 3;
    std::vector<Uint8> pixels(rowBytes * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    SDL_Surface* shot =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    if (!shot)
        return 0;
    int ok = 0;
    if (SDL_LockSurface(shot) == 0) {
        // OpenGL's rows run bottom-up, a BMP's top-down.
        Uint8* dst = (Uint8*)shot->pixels;
        for (int row = 0; row < height; ++row)
            memcpy(dst + (size_t)row * shot->pitch, &pixels[(size_t)(height - 1 - row) * rowBytes], rowBytes);
        SDL_UnlockSurface(shot);
        ok = SaveBmpSafely(shot, fileName);
    }
    SDL_FreeSurface(shot);
    return ok;
}
