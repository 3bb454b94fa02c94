// Stand-ins for subsystems that have not landed yet: each does the least that
// keeps start-up, the main loop and shutdown running. Remove one in the same
// commit that adds the real function.
#include "app/pending.h"

#include <SDL.h>
#include <GL/gl.h>

#include "app/state.h"

// 2D layer: the fade quad draws for real so that the fades show meanwhile.
void Set2DScreenSize(int width, int height) {}

// 2D layer: a full-screen blended quad in a pixel projection.
void DrawFadeQuad(float red, float green, float blue, float alpha)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
        glLoadIdentity();
        glOrtho(0, gameState.screenWidth, gameState.screenHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
            glLoadIdentity();
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_BLEND);
            glDisable(GL_LIGHTING);
            glDisable(GL_CULL_FACE);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_TEXTURE_2D);
                glColor4f(red, green, blue, alpha);
                glBegin(GL_TRIANGLE_STRIP);
                glVertex2f(0, 0);
                glVertex2f((float)gameState.screenWidth, 0);
                glVertex2f(0, (float)gameState.screenHeight);
                glVertex2f((float)gameState.screenWidth, (float)gameState.screenHeight);
                glEnd();
            glEnable(GL_TEXTURE_2D);
            glDisable(GL_BLEND);
            glEnable(GL_LIGHTING);
            glEnable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// 2D layer: no pointer images yet, nothing can fail.
int LoadPointerTextures() { return 1; }
// 2D layer: nothing to free.
void FreePointerTextures() {}

// Menu backdrop: no models yet.
int LoadMenuObjects() { return 1; }
// Menu backdrop: nothing to free.
void FreeMenuObjects() {}
// Menu backdrop: the projection set by the display is kept.
void SetMenuGLState(int width, int height) {}
// Menu backdrop: no marbles to launch.
void StartMenuMarbles() {}

// Logo: nothing to build.
void BuildLogo() {}
// Logo: the animation is skipped.
void PlayLogoSequence() {}
// Logo: nothing to free.
void FreeLogo() {}

// Menus: mouse input switch, read by the menu input once it exists.
int MenuMouseEnabled = 0;
// Menus: no pages to build.
int BuildMenus() { return 1; }
// Menus: no pages to free.
void FreeMenus() {}
// Menus: no pages to place.
void LayoutMenus() {}

// Draws a plain backdrop, a vertical gradient, so that the fades over it show.
static void DrawStandInBackdrop()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
        glLoadIdentity();
        glOrtho(0, 1, 1, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
            glLoadIdentity();
            glDisable(GL_LIGHTING);
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
                glBegin(GL_TRIANGLE_STRIP);
                glColor3f(0.25f, 0.45f, 0.85f);
                glVertex2f(0, 0);
                glVertex2f(1, 0);
                glColor3f(0.05f, 0.10f, 0.30f);
                glVertex2f(0, 1);
                glVertex2f(1, 1);
                glEnd();
            glEnable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_TEXTURE_2D);
            glEnable(GL_LIGHTING);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Menus: an empty frame; while no fade runs, any key release acts as Quit.
void MenuFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawStandInBackdrop();
    if (gameState.fadeIn != 0.0f || gameState.fadeOut != 0.0f)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYUP) {
            gameState.quitRequested = 1;
            gameState.fadeOut = 100.0f;
        }
    }
}

// Play: no game can start yet, so the main loop never calls this.
void PlayFrame() {}
