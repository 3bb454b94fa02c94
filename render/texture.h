// PNG images from data.pak turned into OpenGL textures. The caller creates
// the texture name (glGenTextures) and hands it to a loader; a loader binds
// it, sets its parameters and uploads pixels. Every texture is used in
// GL_MODULATE mode, so the current colour or lit material tints it.
#ifndef KV_RENDER_TEXTURE_H
#define KV_RENDER_TEXTURE_H

#include <GL/gl.h>

struct SDL_Surface;

struct TexParams {
    GLint wrapS;
    GLint wrapT;
    GLint minFilter;
    GLint magFilter;
};

enum { FLOOR_TILE_COUNT = 15 };

extern TexParams TexParamsRepeat;                    // theme, marble, bonus and shadow textures
extern TexParams TexParamsSide;                      // board edge, wall and door sides
extern TexParams FloorTileParams[FLOOR_TILE_COUNT];  // the mud and ice floor strips

// Turns the GL_CLAMP wraps of FloorTileParams and the wrapT of TexParamsSide
// into GL_CLAMP_TO_EDGE. Idempotent; GL_REPEAT is never touched.
void UseEdgeClampInTexParams();

// The image at `path` (a PakPath or a plain path) in one of two normal forms:
// 3 bytes per pixel R, G, B or 4 bytes R, G, B, A, rows padded to 4 bytes.
// Null on failure; the caller frees the surface.
SDL_Surface* LoadImageSurface(const char* path);

// Opaque image, GL_RGB8, mipmaps when gameState.mipmapping is set.
int LoadTextureRGB(const char* path, GLuint texture, const TexParams* params);
// The same image stored with an alpha of 1, so that GL_REPLACE takes the
// whole colour from the texture and the vertex colour is never read.
int LoadTextureRGBOpaqueAlpha(const char* path, GLuint texture, const TexParams* params);
// Cuts the image into `count` tiles of equal width, left to right, and
// uploads tile i into textures[i] with params[i], as LoadTextureRGB does.
int InitTextureListGL(const char* path, GLuint* textures, int count, const TexParams* params);
// Black texture whose alpha is the inverse of the image's brightness.
int InitTextureAlphaGL(const char* path, GLuint texture, const TexParams* params);
// Image with alpha, GL_RGBA8, never mipmapped.
int LoadTextureRGBA(const char* path, GLuint texture, const TexParams* params);

// The alpha rule of InitTextureAlphaGL on a 3-byte surface: out gets
// width x height x 4 bytes, R = G = B = 0 and A = 255 - (R + G + B) / 3.
void BrightnessToAlpha(const SDL_Surface* image, unsigned char* out);

#endif
