// An OpenGL window for the drawing tests. The X server of xvfb-run may still
// be coming up (or resetting after a previous client) when a test starts, so
// bringing video up is retried for a while before giving up.
#ifndef KV_TESTS_SUPPORT_DISPLAY_H
#define KV_TESTS_SUPPORT_DISPLAY_H

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

// A double-buffered window with a depth buffer of depthBits bits; false with
// SDL_GetError telling why when there is none.
inline bool OpenTestWindow(int width, int height, int depthBits = 16)
{
    for (int i = 0; i < 30 && SDL_Init(SDL_INIT_VIDEO) != 0; i++)
        SDL_Delay(100);
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    return SDL_SetVideoMode(width, height, 0, SDL_OPENGL) != nullptr;
}

// The whole window as viewport, seen through a 45 degree perspective from 0.1
// to zFar, with an identity model-view matrix selected.
inline void SetTestPerspective(int width, int height, double zFar)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, (double)width / height, 0.1, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

#endif
