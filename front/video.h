// The full-screen OpenGL display: opening it, its default GL state, the
// driver's identity and extensions, and error reports.
#ifndef KV_FRONT_VIDEO_H
#define KV_FRONT_VIDEO_H

// --windowed (1) or --fullscreen (0) from the command line, -1 when neither
// was given. Set before the display first opens; the display code honours it
// over any setting, and every re-open of the display keeps to it.
extern int videoWindowedOption;

// Opens (firstTime 1) or re-opens (firstTime 0, from the options menu) the
// display. A re-open destroys the GL context, so it rebuilds every texture and
// display list that lives for the whole run. 1 on success, 0 on failure.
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
