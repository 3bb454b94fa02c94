// The look of a board: the textures of theme N (data/gfx/theme<N+1>/ in
// data.pak, plus the shared marble and bonus images), its two directional
// lights, the game lighting state and the camera placement of 3D frames.
#ifndef KV_RENDER_THEME_H
#define KV_RENDER_THEME_H

#include <GL/gl.h>

#include "render/texture.h"

enum { ARRIVAL_COLOURS = 6, MARBLE_COLOURS = 6 };

struct Theme {
    GLuint boardEdge;
    GLuint wallSide;
    GLuint doorSide;
    GLuint wallTop;
    GLuint doorTop;
    GLuint stoneFloor;
    GLuint startPad;
    GLuint arrival[ARRIVAL_COLOURS];
    GLuint buttonUp;
    GLuint buttonDown;
    GLuint teleporterEntry;
    GLuint teleporterExit;
    GLuint slope;
    GLuint bump;
    GLuint hollow;
    GLuint marble[MARBLE_COLOURS];
    GLuint bonus;
    GLuint bonusShadow;
    GLuint mudTiles[FLOOR_TILE_COUNT];
    GLuint iceTiles[FLOOR_TILE_COUNT];
    GLuint marbleShadow;
    int namesAllocated;  // 1 from LoadTheme's glGenTextures to FreeTheme
};

extern Theme theme;

// RGBA colours and (x, y, z, 0) directions of the game lights; theme.ini
// gives x, y, z and r, g, b, the fourth component stays as it is. The scene
// sends the positions every frame, after placing the camera.
struct ThemeLights {
    float light0Ambient[4], light0Diffuse[4], light0Position[4];
    float light1Ambient[4], light1Diffuse[4], light1Position[4];
    float materialAmbient[4], materialDiffuse[4];
};

extern ThemeLights themeLights;

// The six triples of the last theme.ini read; they outlive the theme.
struct ThemeLightTriples {
    float light0Position[3], light0Ambient[3], light0Diffuse[3];
    float light1Position[3], light1Ambient[3], light1Diffuse[3];
};

extern ThemeLightTriples themeLightTriples;

// 1, or 0 when a texture fails (the textures loaded so far stay until
// FreeTheme).
int LoadTheme(int themeNumber);
// Deletes every texture of the theme; safe twice and after a failed load.
void FreeTheme();
// Reads the six light keys; a missing file ends the program, a missing key
// gives 0, 0, 0.
void ReadThemeIni(const char* path);
// Parses "x,y,z" into out; numbers that are not there leave out as it was.
void ParseLightTriple(const char* text, float out[3]);

// Records the window size and sets the game's lights, material and enables.
void ResetGameLighting(int width, int height);
// Light 0 diffuse (r, g, b, a) and ambient (0.8 r, 0.8 g, 0.8 b, a).
void SetLight0Colour(float r, float g, float b, float a);
// Modelview for a 3D frame: back by `distance`, then pitch, then yaw.
void PlaceCamera(float yaw, float pitch, float distance);

#endif
