#include "front/video.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include "front/menu.h"
#include "front/menu_font.h"
#include "core/frame_pace.h"
#include "core/state.h"
#include "render/menu_objects.h"
#include "render/draw2d.h"

static const char* const kCaption = "Kravelon * DEMO *";

int videoWindowedOption = -1;

// Depth buffer sizes tried in turn: 32 bits is asked for first, but many
// drivers (Mesa among them) offer no 32-bit depth visual, and a game that
// cannot open its display at all is worse than one with a 24-bit depth buffer.
static const int kDepthSizes[] = {32, 24, 16};

static void TearDownContext()
{
    FreeMenuObjects();
    FreePointerTextures();
    ReleaseMenuFontPages();
    gameState.videoSurface = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Reconnecting right after closing the display can find the X server
// resetting itself, as a server does when its last client leaves: give it a
// moment instead of ending the game over a resolution change.
// While the server resets, SDL would fall back to another of its drivers
// (a text-mode one, without OpenGL): once video has come up, later starts
// are held to the driver it came up with, unless the player chose one.
static void KeepVideoDriver()
{
    char name[64];
    if (SDL_VideoDriverName(name, (int)sizeof name))
        setenv("SDL_VIDEODRIVER", name, 0);
}

// Only X11 gives SDL an OpenGL context on Linux. Left to itself SDL would
// go on to its console drivers when there is no X display, and a text-mode
// one takes the terminal over before failing for want of OpenGL. A driver the
// player names is still tried.
static void OnlyOpenGLDrivers()
{
    setenv("SDL_VIDEODRIVER", "x11", 0);
}

int desktopWidth = 0, desktopHeight = 0;

// Before the first mode is set SDL reports the desktop's own size; later it
// reports the game's mode, so only the first answer is kept.
static void NoteDesktopSize()
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (desktopWidth > 0 || !info || info->current_w <= 0 || info->current_h <= 0)
        return;
    desktopWidth = info->current_w;
    desktopHeight = info->current_h;
}

static int StartVideoSubsystem()
{
    enum { TRIES = 10, RETRY_MS = 100 };
    OnlyOpenGLDrivers();
    for (int i = 0; i < TRIES; ++i) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            KeepVideoDriver();
            NoteDesktopSize();
            return 1;
        }
        SDL_Delay(RETRY_MS);
    }
    const char* display = getenv("DISPLAY");
    fprintf(stderr, "kravelon: cannot open a display: %s%s\n", SDL_GetError(),
            display && *display ? "" : " (DISPLAY is not set)");
    return 0;
}

static void RequestGLAttributes(int depthSize)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthSize);
    SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Wait for the display's refresh where the driver can; the frame rate
    // cap still sleeps where it cannot.
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, FrameRateCap() > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
}

Uint32 DisplayFlags(int fullscreen)
{
    return fullscreen ? SDL_FULLSCREEN | SDL_OPENGL : SDL_OPENGL;
}

static SDL_Surface* OpenDisplay(int width, int height)
{
    SDL_Surface* surface = nullptr;
    for (int depthSize : kDepthSizes) {
        RequestGLAttributes(depthSize);
        // 0 bits per pixel keeps the desktop's depth.
        surface = SDL_SetVideoMode(width, height, 0, DisplayFlags(gameState.fullscreen));
        if (surface)
            break;
    }
    return surface;
}

// The menu's resources that die with the GL context, in the order the menu
// expects them back.
static int RebuildContextResources()
{
    SetMenuGLState(gameState.screenWidth, gameState.screenHeight);
    if (!LoadMenuObjects())
        return 0;
    if (!LoadPointerTextures())
        return 0;
    UploadMenuFontPages();
    LayoutMenus();
    return 1;
}

int SetVideoMode(int width, int height, int firstTime)
{
    if (!firstTime)
        TearDownContext();
    if (!StartVideoSubsystem())
        return 0;

    gameState.videoSurface = OpenDisplay(width, height);
    if (!gameState.videoSurface && firstTime && (width != 640 || height != 480)) {
        // A size from config.ini this display does not offer: the smallest
        // size every display has, rather than no game at all.
        fprintf(stderr, "Couldn't change video mode: %s\n", SDL_GetError());
        width = 640;
        height = 480;
        gameState.videoSurface = OpenDisplay(width, height);
    }
    if (!gameState.videoSurface) {
        fprintf(stderr, "Couldn't change video mode: %s\n", SDL_GetError());
        return 0;
    }
    SDL_EnableUNICODE(1);
    SDL_ShowCursor(SDL_DISABLE);
    // The window title lives in the video subsystem, which every change of
    // mode restarts: set before the display opens it would be lost.
    SDL_WM_SetCaption(kCaption, kCaption);

    InitGLState(width, height, 45.0);
    Set2DScreenSize(width, height);
    if (firstTime)
        return 1;
    return RebuildContextResources();
}

void InitGLState(int width, int height, double fieldOfView)
{
    gameState.screenWidth = width;
    gameState.screenHeight = height;
    glViewport(0, 0, width, height);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, (double)width / (double)height, 0.1, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DITHER);

    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glDisable(GL_NORMALIZE);
}

static const char* GLString(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? (const char*)s : "";
}

void PrintGLInfo()
{
    printf("OpenGL version %s\n", GLString(GL_VERSION));
    printf("%s\n", GLString(GL_VENDOR));
    printf("%s\n", GLString(GL_RENDERER));
    printf("\n");
}

void CheckEdgeClampExtension()
{
    edgeClampSupported = 0;
    const char* extensions = GLString(GL_EXTENSIONS);
    if (HasGLExtension("GL_EXT_texture_edge_clamp", extensions))
        printf("Texture Edge Clamp Extension supported\n");
    else if (HasGLExtension("GL_SGIS_texture_edge_clamp", extensions))
        printf("SGIS Texture Edge Clamp Extension supported\n");
    else
        return;
    edgeClampSupported = 1;
}

int HasGLExtension(const char* name, const char* extensionString)
{
    enum { TOKEN_MAX = 256 };
    if (!name || !extensionString || !extensionString[0])
        return 0;

    // Only tokens closed by a space count (driver strings end with one). The
    // scan runs to the very end, so that the space closing the last token
    // still lets that token be found.
    char token[TOKEN_MAX];
    size_t length = 0;
    int overlong = 0;
    for (const char* p = extensionString; *p; ++p) {
        char c = *p;
        if (c == ' ') {
            token[length] = '\0';
            if (!overlong && strcmp(token, name) == 0)
                return 1;
            length = 0;
            overlong = 0;
        } else if (length < TOKEN_MAX - 1) {
            token[length++] = c;
        } else {
            // A token that does not fit is never a match, not even by its
            // first 255 characters.
            overlong = 1;
        }
    }
    return 0;
}

int ReportGLError()
{
    const char* message;
    switch (glGetError()) {
    case GL_NO_ERROR:          return 1;
    case GL_INVALID_ENUM:      message = "OpenGL Error : Invalid Enum\n"; break;
    case GL_INVALID_VALUE:     message = "OpenGL Error : Invalid Value\n"; break;
    case GL_INVALID_OPERATION: message = "OpenGL Error : Invalid Operation\n"; break;
    case GL_STACK_OVERFLOW:    message = "OpenGL Error : Stack Overflow\n"; break;
    case GL_STACK_UNDERFLOW:   message = "OpenGL Error : Stack UnderFlow\n"; break;
    case GL_OUT_OF_MEMORY:     message = "OpenGL Error : Out of Memory\n"; break;
    default:                   message = "OpenGL Error : Unknown Error ?\n"; break;
    }
    fputs(message, stderr);
    return 0;
}
