// The mouse pointer and the menu selection bar: two small RGBA images from
// data/gfx/2d/, loaded again after every change of video mode.
#include "render/draw2d.h"

#include "core/state.h"
#include "render/texture.h"

#ifndef GL_CLAMP_TO_EDGE
// Defined here for GL headers that lack the edge-clamp enum.
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// 0 means no texture; FreePointerTextures resets the name to 0.
static GLuint pointerTexture = 0;

// Frees the old names first so that reloading after a video mode change does not leave them
// behind. Returns 0 if the selection image fails, and then no pointer name is generated. Edge
// clamping keeps linear filtering from bleeding across the image border.
int LoadPointerTextures()
{
    GLint clamp = edgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    TexParams params = {clamp, clamp, GL_LINEAR, GL_LINEAR};
    FreePointerTextures();
    glGenTextures(1, &selectionTexture);
    if (!LoadTextureRGBA("zip:data.pak,data/gfx/2d/selection.png", selectionTexture, &params))
        return 0;
    glGenTextures(1, &pointerTexture);
    return LoadTextureRGBA("zip:data.pak,data/gfx/2d/pointeur.png", pointerTexture, &params);
}

// Only names that are not zero are deleted, and both are reset to 0, so a second call does
// nothing.
void FreePointerTextures()
{
    if (selectionTexture)
        glDeleteTextures(1, &selectionTexture);
    if (pointerTexture)
        glDeleteTextures(1, &pointerTexture);
    selectionTexture = pointerTexture = 0;
}

// (x, y) is the pointer's top-left corner on screen; the quad is 2 x halfSize wide and centred
// half a size inward. Leaves blending off and depth test and lighting on.
void DrawPointer(float x, float y, float halfSize)
{
    float h = halfSize;
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
    PushScreenProjection();
        glBindTexture(GL_TEXTURE_2D, pointerTexture);
        glTranslatef(x + h, y + h, 0);
        glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(0, 0);
            glVertex2f(-h, -h);
            glTexCoord2f(1, 0);
            glVertex2f(h, -h);
            glTexCoord2f(0, 1);
            glVertex2f(-h, h);
            glTexCoord2f(1, 1);
            glVertex2f(h, h);
        glEnd();
    PopScreenProjection();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}
