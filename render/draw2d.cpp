/*
 * Sets up and tears down pixel-space drawing over the 3D scene. Begin2D copies both current
 * matrices into file-level arrays and installs a y-down orthographic map of screen2DWidth by
 * screen2DHeight, and End2D loads those copies back. PushScreenProjection and PopScreenProjection
 * do the same job on the GL matrix stacks with gameState's screen size instead, and DrawFadeQuad
 * wraps itself in that pair.
 */
#include "render/draw2d.h"

#include "core/state.h"

uint32_t screen2DWidth = 640, screen2DHeight = 480;
GLuint selectionTexture = 0;

// One save slot: a second Begin2D before End2D overwrites the matrices saved by the first.
static GLfloat savedProjection[16];
static GLfloat savedModelview[16];

void Set2DScreenSize(int width, int height)
{
    screen2DWidth = (uint32_t)width;
    screen2DHeight = (uint32_t)height;
}

void Begin2D()
{
    glGetFloatv(GL_PROJECTION_MATRIX, savedProjection);
    glGetFloatv(GL_MODELVIEW_MATRIX, savedModelview);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are passed as height then 0, so y grows downwards; the -1 to 1 depth range
    // holds the z of 0 that glVertex2f gives.
    glOrtho(0, screen2DWidth, screen2DHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

void End2D()
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(savedProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(savedModelview);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
}

void PushScreenProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // This uses gameState's size, not screen2DWidth and screen2DHeight, so it need not match
    // Begin2D's mapping.
    glOrtho(0, gameState.screenWidth, gameState.screenHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void PopScreenProjection()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // Modelview is left current, the same as after PushScreenProjection.
    glMatrixMode(GL_MODELVIEW);
}

void DrawFadeQuad(float red, float green, float blue, float alpha)
{
    float w = (float)gameState.screenWidth, h = (float)gameState.screenHeight;
    PushScreenProjection();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
            glColor4f(red, green, blue, alpha);
            // Strip order top-left, top-right, bottom-left, bottom-right gives two triangles
            // covering w by h pixels.
            glBegin(GL_TRIANGLE_STRIP);
                glVertex2f(0, 0);
                glVertex2f(w, 0);
                glVertex2f(0, h);
                glVertex2f(w, h);
            glEnd();
        // Each state is set back to a fixed value, not to what it was before the call.
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glEnable(GL_LIGHTING);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
    PopScreenProjection();
}
