// The animated backdrop of the menus and front-end screens: a textured
// sphere seen from inside, sixteen marbles flying towards the viewer and the
// pulsing 3D logo. The sphere is also drawn behind the board during play.
// Textures and lists die with the OpenGL context: the video code frees and
// loads MenuObjects again around a change of mode.
#ifndef KV_RENDER_MENU_OBJECTS_H
#define KV_RENDER_MENU_OBJECTS_H

#include <GL/gl.h>

#include "render/model3d.h"

enum { MENU_MARBLE_COUNT = 16, MENU_MARBLE_TEXTURES = 6 };

struct MenuMarble {
    float x, y, z;
    float vx, vy, vz;
    float alpha;  // fades in from 0 to 1
};

struct MenuObjects {
    Model3D marbleModel;
    Model3D logoModel;
    GLuint marbleTextures[MENU_MARBLE_TEXTURES];
    GLuint logoTexture;
    GLuint backgroundTexture;
    GLuint marbleList;
    GLuint logoList;
    float angle[3];  // rotation accumulators of the sphere and the logo
};

extern MenuObjects menuObjects;
extern MenuMarble menuMarbles[MENU_MARBLE_COUNT];

// Models, textures, lists and the footer line; 0 when one fails (what was
// made stays until FreeMenuObjects).
int LoadMenuObjects();
// Safe twice and after a failed load.
void FreeMenuObjects();

void StartMenuMarbles();
// Records the size in gameState and sets the menu's lights and enables.
void SetMenuGLState(int width, int height);
// Light 0 diffuse (r, g, b, a) and ambient (0.8 r, 0.8 g, 0.8 b, a).
void SetMenuLightColour(float r, float g, float b, float a);

// Turns by factor x speed per frame: 0.01 in the menus, 0.00075 in play.
void DrawBackgroundSphere(float factor, float speed);
// The same sphere behind what the frame holds so far, seen only where nothing
// is drawn yet; placed on the modelview as the play frames place it. Needs a
// depth buffer cleared this frame.
void DrawBackgroundSphereBehind(float factor, float speed);
void DrawMenuMarbles(float factor);
// Mode 0 draws nothing, 1 is the menu's pulse, 2 pulses more without turning.
void DrawLogo(int mode);
// One menu backdrop frame: sphere, marbles and logo.
void DrawMenuBackdrop(float factor);

// Moves a marble one frame on; past z 0.5 it starts again far away.
void AdvanceMenuMarble(MenuMarble* marble, float factor);

#endif
