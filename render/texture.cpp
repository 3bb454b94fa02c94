/*
 * Loads PNG images from the pak and uploads them as OpenGL textures. LoadImageSurface reads the
 * stream, checks the bytes before decoding, refuses depths other than 24 and 32 and converts to
 * byte-ordered RGB or RGBA; LoadImageAs then forces the pixel size a loader needs and checks the
 * row stride. The loaders bind the caller's texture name, apply TexParams through SetTexParams and
 * upload, with mipmaps only on the RGB path when gameState.mipmapping is set.
 * UseEdgeClampInTexParams edits the shared parameter tables in place, so only textures loaded
 * after it see the change.
 */
#include "render/texture.h"

#include <GL/glu.h>
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

#include "core/state.h"
#include "res/media_check.h"
#include "res/pak.h"

#ifndef GL_CLAMP_TO_EDGE
// Headers that stop at OpenGL 1.1 lack this token; whether it is used depends on
// edgeClampSupported in ResetGameLighting.
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Both tables are mutable globals: UseEdgeClampInTexParams rewrites them, and every later upload
// reads the rewritten values.
TexParams TexParamsRepeat = {GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR};
TexParams TexParamsSide = {GL_REPEAT, GL_CLAMP, GL_LINEAR, GL_LINEAR};

// Tile 0 repeats both ways; tiles 1 and 3 are open along S, 2 and 4 along T;
// the corner and end tiles 5 to 14 are clamped both ways (data/tiles.md).
TexParams FloorTileParams[FLOOR_TILE_COUNT] = {
    {GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR},
    {GL_REPEAT, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_REPEAT, GL_LINEAR, GL_LINEAR},
    {GL_REPEAT, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_REPEAT, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
    {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR},
};

static void ClampToEdge(GLint* wrap)
{
    // Only GL_CLAMP is rewritten, so a second call changes nothing.
    if (*wrap == GL_CLAMP)
        *wrap = GL_CLAMP_TO_EDGE;
}

void UseEdgeClampInTexParams()
{
    for (int i = 0; i < FLOOR_TILE_COUNT; i++) {
        ClampToEdge(&FloorTileParams[i].wrapS);
        ClampToEdge(&FloorTileParams[i].wrapT);
    }
    // Of TexParamsSide only wrapT holds GL_CLAMP; TexParamsRepeat has none.
    ClampToEdge(&TexParamsSide.wrapT);
}

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

// Byte order R, G, B (, A) in memory whatever the machine's endianness.
static SDL_Surface* ConvertToBytes(SDL_Surface* image, int bytesPerPixel)
{
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    // On a little-endian machine the lowest byte of a pixel value comes first in memory, so a red
    // mask of 0x000000FF puts R first; for 3 bytes the alpha mask is dropped below.
    Uint32 r = 0x000000FF, g = 0x0000FF00, b = 0x00FF0000, a = 0xFF000000;
#else
    Uint32 r = 0xFF000000, g = 0x00FF0000, b = 0x0000FF00, a = 0x000000FF;
    // A 24-bit pixel uses only the low three bytes of the value, so the big-endian masks move down
    // one byte to keep R first in memory.
    if (bytesPerPixel == 3) {
        r >>= 8;
        g >>= 8;
        b >>= 8;
    }
#endif
    // The 1 x 1 surface serves only as the target format for SDL_ConvertSurface and is freed right
    // after.
    SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, bytesPerPixel * 8, r, g, b,
                                              bytesPerPixel == 4 ? a : 0);
    if (!model)
        return NULL;
    SDL_Surface* converted = SDL_ConvertSurface(image, model->format, 0);
    SDL_FreeSurface(model);
    return converted;
}

// The PNG reader behind SDL_image ignores short reads: a chunk claiming more
// than the file holds makes it loop past the end for ever. The bytes are
// checked first and only they are decoded, as PNG whatever they look like.
static SDL_Surface* DecodeCheckedPng(SDL_RWops* stream, const char* path)
{
    size_t size = 0;
    unsigned char* bytes = ReadWholeStream(stream, MEDIA_FILE_MAX, &size);
    if (!bytes) {
        SDL_SetError("cannot read %s", path);
        return NULL;
    }
    SDL_Surface* image = NULL;
    char why[128];
    if (!CheckPngBytes(bytes, size, why, sizeof why)) {
        SDL_SetError("%s", why);
    } else if (SDL_RWops* checked = SDL_RWFromConstMem(bytes, (int)size)) {
        image = IMG_LoadTyped_RW(checked, 1, (char*)"PNG");
    }
    free(bytes);
    return image;
}

SDL_Surface* LoadImageSurface(const char* path)
{
    SDL_RWops* stream = OpenPakPathRW(path);
    if (!stream) {
        SDL_SetError("no such file or archive member");
        return NULL;
    }
    SDL_Surface* image = DecodeCheckedPng(stream, path);
    // The pak stream is closed here on success and failure alike, since DecodeCheckedPng never
    // closes it.
    SDL_RWclose(stream);
    if (!image)
        return NULL;
    int depth = image->format->BitsPerPixel;
    // Any depth other than 24 or 32 bits, such as an 8-bit palette, is refused rather than
    // converted.
    if (depth != 24 && depth != 32) {
        fprintf(stderr, "Bad Texture format\n");
        SDL_SetError("%d bits per pixel", depth);
        SDL_FreeSurface(image);
        return NULL;
    }
    // The whole image, with no alpha blending into the copy.
    SDL_SetAlpha(image, 0, 255);
    // depth / 8 keeps the pixel size: 24 bits gives 3-byte RGB, 32 gives 4-byte RGBA.
    SDL_Surface* converted = ConvertToBytes(image, depth / 8);
    SDL_FreeSurface(image);
    if (!converted)
        fprintf(stderr, "Couldn't convert surface texture %s\n", path);
    return converted;
}

// The image in the pixel size a loader uploads: the other depth is
// converted rather than read with the wrong stride.
static SDL_Surface* LoadImageAs(const char* path, int bytesPerPixel)
{
    SDL_Surface* image = LoadImageSurface(path);
    // A 32-bit image asked for as 3 bytes loses its alpha in this conversion.
    if (image && image->format->BytesPerPixel != bytesPerPixel) {
        SDL_Surface* converted = ConvertToBytes(image, bytesPerPixel);
        if (!converted)
            fprintf(stderr, "Couldn't convert surface texture %s\n", path);
        SDL_FreeSurface(image);
        image = converted;
    }
    // GL reads rows aligned to 4 bytes; any other stride would be misread.
    if (image && image->pitch != ((image->w * bytesPerPixel + 3) & ~3)) {
        // Example: 10 RGB pixels need 30 bytes, rounded up to 32; a surface with any other pitch
        // is freed and reported rather than uploaded.
        SDL_FreeSurface(image);
        SDL_SetError("unexpected row length");
        image = NULL;
    }
    if (!image)
        fprintf(stderr, "Couldn't load File %s : %s\n", path, SDL_GetError());
    return image;
}

// ---------------------------------------------------------------------------
// Uploads
// ---------------------------------------------------------------------------

static void SetTexParams(const TexParams* params, int mipmaps)
{
    // With mipmaps the filters in params are overridden by linear magnification and trilinear
    // minification; the wrap modes always come from params.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mipmaps ? GL_LINEAR : params->magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : params->minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, params->wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, params->wrapT);
    // GL_MODULATE multiplies each texel by the current colour or lit material; this is
    // texture-environment state, set again at every upload.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

static void UploadRGB(SDL_Surface* image, GLuint texture, const TexParams* params,
                      GLint internalFormat = GL_RGB8)
{
    // The flag is read at each upload, so changing gameState.mipmapping affects only textures
    // loaded afterwards.
    int mipmaps = gameState.mipmapping;
    glBindTexture(GL_TEXTURE_2D, texture);
    SetTexParams(params, mipmaps);
    SDL_LockSurface(image);
    // gluBuild2DMipmaps rescales sides that are not powers of two; glTexImage2D takes the size as
    // it is.
    if (mipmaps)
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, image->w, image->h, GL_RGB,
                          GL_UNSIGNED_BYTE, image->pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, image->w, image->h, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, image->pixels);
    SDL_UnlockSurface(image);
}

static int LoadRGB(const char* path, GLuint texture, const TexParams* params,
                   GLint internalFormat)
{
    SDL_Surface* image = LoadImageAs(path, 3);
    if (!image)
        return 0;
    UploadRGB(image, texture, params, internalFormat);
    SDL_FreeSurface(image);
    return 1;
}

int LoadTextureRGB(const char* path, GLuint texture, const TexParams* params)
{
    return LoadRGB(path, texture, params, GL_RGB8);
}

int LoadTextureRGBOpaqueAlpha(const char* path, GLuint texture, const TexParams* params)
{
    // The pixels are still RGB; GL_RGBA8 storage fills the missing alpha with 1.
    return LoadRGB(path, texture, params, GL_RGBA8);
}

int InitTextureListGL(const char* path, GLuint* textures, int count, const TexParams* params)
{
    SDL_Surface* image = LoadImageAs(path, 3);
    if (!image)
        return 0;
    // Integer division drops leftover columns: a 100-pixel image in 15 tiles gives tiles 6 wide
    // and leaves 10 columns unused; fewer columns than tiles gives 0 and a refusal.
    int tileWidth = count > 0 ? image->w / count : 0;
    if (tileWidth <= 0) {
        fprintf(stderr, "InitTextureListGL : %s is narrower than %d tiles\n", path, count);
        SDL_FreeSurface(image);
        return 0;
    }
    // The tile copies the image's masks, so each blit is a plain byte copy; the one tile surface
    // is reused for every index.
    SDL_Surface* tile = SDL_CreateRGBSurface(SDL_SWSURFACE, tileWidth, image->h, 24,
                                             image->format->Rmask, image->format->Gmask,
                                             image->format->Bmask, 0);
    if (!tile) {
        fprintf(stderr, "InitTextureListGL : %s\n", SDL_GetError());
        SDL_FreeSurface(image);
        return 0;
    }
    for (int i = 0; i < count; i++) {
        SDL_Rect from = {(Sint16)(i * tileWidth), 0, (Uint16)tileWidth, (Uint16)image->h};
        SDL_Rect to = {0, 0, 0, 0};
        SDL_BlitSurface(image, &from, tile, &to);
        // Each tile takes its own params entry, so params must hold count elements; with
        // mipmapping on, the tiles are mipmapped too.
        UploadRGB(tile, textures[i], &params[i]);
    }
    SDL_FreeSurface(tile);
    SDL_FreeSurface(image);
    return 1;
}

void BrightnessToAlpha(const SDL_Surface* image, unsigned char* out)
{
    const unsigned char* pixels = (const unsigned char*)image->pixels;
    for (int row = 0; row < image->h; row++) {
        // Rows are addressed by pitch: their padding is not pixel data.
        const unsigned char* src = pixels + row * image->pitch;
        for (int col = 0; col < image->w; col++, src += 3, out += 4) {
            out[0] = out[1] = out[2] = 0;
            // Brightness is the mean of the three channels, inverted: white gives alpha 0, black
            // 255, and (90, 120, 150) gives 255 - 120 = 135.
            out[3] = (unsigned char)(255 - (src[0] + src[1] + src[2]) / 3);
        }
    }
}

int InitTextureAlphaGL(const char* path, GLuint texture, const TexParams* params)
{
    SDL_Surface* image = LoadImageAs(path, 3);
    if (!image)
        return 0;
    // Four bytes per pixel, tightly packed, so every row length is a multiple of GL's default
    // 4-byte alignment.
    unsigned char* buffer = (unsigned char*)malloc((size_t)image->w * image->h * 4);
    if (!buffer) {
        fprintf(stderr, "InitTextureAlphaGL : Out of Memory\n");
        SDL_FreeSurface(image);
        return 0;
    }
    SDL_LockSurface(image);
    BrightnessToAlpha(image, buffer);
    SDL_UnlockSurface(image);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Mipmaps are never built here or in LoadTextureRGBA, whatever gameState.mipmapping says.
    SetTexParams(params, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->w, image->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 buffer);
    free(buffer);
    SDL_FreeSurface(image);
    return 1;
}

int LoadTextureRGBA(const char* path, GLuint texture, const TexParams* params)
{
    SDL_Surface* image = LoadImageAs(path, 4);
    if (!image)
        return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    SetTexParams(params, 0);
    SDL_LockSurface(image);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->w, image->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels);
    SDL_UnlockSurface(image);
    SDL_FreeSurface(image);
    return 1;
}
