// Pixel-space drawing over the 3D scene: x from 0 at the left, y from 0 at
// the top, one unit per screen pixel. Also the mouse pointer and the menu
// selection-bar texture.
#ifndef KV_RENDER_DRAW2D_H
#define KV_RENDER_DRAW2D_H

#include <GL/gl.h>
#include <stdint.h>

// The size Begin2D maps; follows the video mode.
extern uint32_t screen2DWidth, screen2DHeight;
// Texture of the menu highlight bar, valid after LoadPointerTextures.
extern GLuint selectionTexture;

void Set2DScreenSize(int width, int height);

// Saves both matrices and enters the 2D state. One slot: pairs do not nest.
void Begin2D();
// Restores the matrices; depth test, culling and lighting on, blending off.
void End2D();

// The screen-sized pixel projection (y down) pushed on both matrix stacks,
// modelview current; PopScreenProjection pops both.
void PushScreenProjection();
void PopScreenProjection();

// Covers the whole screen with one blended colour (the fades).
void DrawFadeQuad(float red, float green, float blue, float alpha);

// The selection and pointer images; 1 only when both load.
int LoadPointerTextures();
// Safe twice and after a failed load.
void FreePointerTextures();
// The pointer image with its top-left corner, the hot spot, at (x, y).
void DrawPointer(float x, float y, float halfSize);

#endif
