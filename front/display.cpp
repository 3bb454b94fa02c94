/*
 * Lists the sizes the options offer and switches modes while the game runs. ChangeDisplay first
 * asks SDL whether the mode is acceptable. It then either toggles full screen in place when the
 * size stays the same, or reopens the display. A reopen frees the level's GL resources while the
 * old context is still current, sets the new mode, falls back to the old one on failure, and
 * rebuilds the resources in whichever context results. Refusals are logged and timed through
 * modeRefusedUntil for the menu, and ApplyDisplayToggle carries out a pending Alt+Enter.
 */
#include "front/display.h"

#include <stdio.h>
#include <stdlib.h>

#include <SDL.h>

#include "audio/sound.h"
#include "core/config.h"
#include "core/state.h"
#include "front/init.h"
#include "front/play_camera.h"
#include "front/play_loop.h"
#include "front/video.h"
#include "render/board_lists.h"
#include "render/hud.h"
#include "render/theme.h"

int displayTogglePending = 0;
unsigned modeRefusedUntil = 0;

namespace {

// Offered alongside SDL's own list, each one subject to Fits against the desktop.
const DisplayMode classicModes[] = {
    {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 720}, {1280, 800}, {1280, 1024},
    {1366, 768}, {1600, 900}, {1600, 1200}, {1920, 1080}, {1920, 1200},
};
const unsigned refusedNoticeMs = 4000;

bool Fits(DisplayMode m, DisplayMode desktop)
{
    // 640x480 is the floor. A desktop width of 0 or less counts as unknown and sets no ceiling,
    // which is how BuildModeList checks the desktop size against the floor alone.
    if (m.width < 640 || m.height < 480)
        return false;
    return desktop.width <= 0 || (m.width <= desktop.width && m.height <= desktop.height);
}

// Inserts m in order unless it is there already or the list is full.
void AddMode(DisplayMode m, DisplayMode* out, int* count, int max)
{
    int i = 0;
    // Finds the first entry not less than m, ordering by width and then height. Inserting 1280x800
    // into {1280x720, 1280x1024} stops at i = 1, and the loop below shifts 1280x1024 up one slot.
    while (i < *count && (out[i].width < m.width || (out[i].width == m.width && out[i].height < m.height)))
        ++i;
    if (i < *count && out[i].width == m.width && out[i].height == m.height)
        return;
    // A full list drops the new mode even if it would sort first, so modes added earlier take
    // priority.
    if (*count >= max)
        return;
    for (int j = *count; j > i; --j)
        out[j] = out[j - 1];
    out[i] = m;
    ++*count;
}

int DesktopDepth()
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    // Assumes 32 bits when SDL gives no pixel format.
    return info && info->vfmt ? info->vfmt->BitsPerPixel : 32;
}

void NoteRefusal(int width, int height, int fullscreen)
{
    fprintf(stderr, "Couldn't change video mode: %dx%d %s refused\n", width, height,
            fullscreen ? "full screen" : "window");
    // May wrap around; ModeNoticeShowing compares by signed difference.
    modeRefusedUntil = SDL_GetTicks() + refusedNoticeMs;
}

// The level's lists, theme and HUD font die with the context: freed while
// it is still current, made again in the new one.
void ReleaseLevelResources()
{
    CloseHudFont();
    DeleteBoardLists();
    FreeTheme();
}

int RebuildLevelResources()
{
    if (!CreateBoardLists() || !LoadTheme(CurrentLevelTheme()))
        return 0;
    BuildBoardLists(gameState.play);
    return OpenHudFont();
}

[[noreturn]] void LoseDisplay()
{
    fprintf(stderr, "No display mode left to go back to\n");
    AppShutdown();
    SDL_Quit();
    exit(1);
}

// A full re-open of the display; 0 when the new mode failed and the
// previous one was opened again.
int ReopenDisplay(int width, int height, int fullscreen)
{
    // Kept so a refused mode can fall back to the mode in use before.
    int oldWidth = gameState.screenWidth, oldHeight = gameState.screenHeight;
    int oldFullscreen = gameState.fullscreen;
    int inGame = gameState.inGame;
    PauseMusic();
    SDL_Delay(200);
    // Only a game in progress holds board lists, a theme and a HUD font to release.
    if (inGame)
        ReleaseLevelResources();
    gameState.fullscreen = fullscreen;
    int ok = SetVideoMode(width, height, 0);
    if (!ok) {
        gameState.fullscreen = oldFullscreen;
        if (!SetVideoMode(oldWidth, oldHeight, 0))
            LoseDisplay();
        NoteRefusal(width, height, fullscreen);
    }
    // Runs after both success and fallback, since each path made a new context.
    if (inGame && !RebuildLevelResources())
        LoseDisplay();
    // The new context starts in the menu's state; play draws in its own.
    if (inGame && !gameState.menuActive) {
        ResetGameLighting(gameState.screenWidth, gameState.screenHeight);
        PlaceViewCamera();
    }
    ResumeMusic();
    // 0 after a fallback, even though a display is open again.
    return ok;
}

}  // namespace

int BuildModeList(const DisplayMode* displayModes, int displayCount, DisplayMode desktop,
                  DisplayMode current, DisplayMode* out, int max)
{
    int count = 0;
    // Added first, so the size in use is listed even when it is below 640x480 or beyond the
    // desktop.
    if (current.width > 0 && current.height > 0)
        AddMode(current, out, &count, max);
    if (Fits(desktop, DisplayMode{0, 0}))
        AddMode(desktop, out, &count, max);
    for (int i = 0; i < displayCount; ++i) {
        if (Fits(displayModes[i], desktop))
            AddMode(displayModes[i], out, &count, max);
    }
    for (DisplayMode m : classicModes) {
        if (Fits(m, desktop))
            AddMode(m, out, &count, max);
    }
    return count;
}

int ListDisplayModes(DisplayMode* out, int max)
{
    DisplayMode found[DISPLAY_MODES_MAX];
    int n = 0;
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_OPENGL);
    // A null list (no modes) or -1 (any size) adds nothing here, leaving the desktop, current and
    // classic sizes.
    if (modes && modes != (SDL_Rect**)-1) {
        for (int i = 0; modes[i] && n < DISPLAY_MODES_MAX; ++i)
            found[n++] = DisplayMode{modes[i]->w, modes[i]->h};
    }
    return BuildModeList(found, n, DisplayMode{desktopWidth, desktopHeight},
                         DisplayMode{gameState.screenWidth, gameState.screenHeight}, out, max);
}

int ChangeDisplay(int width, int height, int fullscreen)
{
    // Normalised to 0 or 1 so the comparison with gameState.fullscreen holds for any nonzero
    // value.
    fullscreen = fullscreen != 0;
    int sameSize = width == gameState.screenWidth && height == gameState.screenHeight;
    if (sameSize && fullscreen == gameState.fullscreen)
        return 1;
    // Asked first, so that a refused mode costs nothing: the context and
    // everything in it stay as they are.
    if (!SDL_VideoModeOK(width, height, DesktopDepth(), DisplayFlags(fullscreen))) {
        NoteRefusal(width, height, fullscreen);
        return 0;
    }
    // Where SDL can switch in place (X11), the context survives.
    if (sameSize && gameState.videoSurface && SDL_WM_ToggleFullScreen(gameState.videoSurface))
        gameState.fullscreen = fullscreen;
    else if (!ReopenDisplay(width, height, fullscreen))
        return 0;
    printf("Display %dx%d %s\n", gameState.screenWidth, gameState.screenHeight,
           gameState.fullscreen ? "full screen" : "window");
    fflush(stdout);
    return 1;
}

bool ModeNoticeShowing(unsigned now)
{
    // The signed difference survives tick wrap. With an end time of 1000 after the wrap and now =
    // 4294966000, the difference is 2296, so the notice still shows. Zero means no refusal yet.
    return modeRefusedUntil != 0 && (int)(modeRefusedUntil - now) > 0;
}

void ApplyDisplayToggle()
{
    if (!displayTogglePending)
        return;
    // Cleared before the change so each request is served once.
    displayTogglePending = 0;
    // The options' choice follows only a change that took effect, so they show the mode in use.
    if (ChangeDisplay(gameState.screenWidth, gameState.screenHeight, !gameState.fullscreen))
        gameState.chosenFullscreen = gameState.fullscreen;
}
