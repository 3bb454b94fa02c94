// The full-screen OpenGL display: opening it, its default GL state, the
// driver's identity and extensions, and error reports.
#ifndef KV_FRONT_VIDEO_H
#define KV_FRONT_VIDEO_H

#include <SDL.h>

// --windowed (1) or --fullscreen (0) from the command line, -1 when neither
// was given. Set before start-up; it overrides the Fullscreen setting for the
// first display of the run.
extern int videoWindowedOption;

// The desktop's size as the video subsystem first reported it, before the
// game set a mode; 0 until then.
extern int desktopWidth, desktopHeight;

// SDL_SetVideoMode flags of a full-screen (1) or windowed (0) display.
Uint32 DisplayFlags(int fullscreen);

// Opens (firstTime 1) or re-opens (firstTime 0, from the options menu) the
// display. A re-open destroys the GL context, so it rebuilds every texture and
// display list that lives for the whole run. 1 on success, 0 on failure.
// gameState.fullscreen picks full screen or a window. At start-up a size the
// display refuses falls back to 640x480 (screenWidth/Height say which).
int SetVideoMode(int width, int height, int firstTime);

// Viewport, perspective projection and the fixed GL state every drawing
// routine assumes.
void InitGLState(int width, int height, double fieldOfView);

void PrintGLInfo();

// Sets edgeClampSupported from the driver's extension string.
void CheckEdgeClampExtension();

// 1 when name is a whole, space-terminated token of extensionString. Tokens
// longer than 255 characters are never matched.
int HasGLExtension(const char* name, const char* extensionString);

// 1 when no GL error is pending; otherwise prints it and returns 0.
int ReportGLError();

#endif
