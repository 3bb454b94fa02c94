// Display modes: the sizes the options offer, and changing size or between
// full screen and a window while the game runs, keeping the previous mode
// when the display refuses the new one.
#ifndef KV_FRONT_DISPLAY_H
#define KV_FRONT_DISPLAY_H

struct DisplayMode {
    int width, height;
};

enum { DISPLAY_MODES_MAX = 32 };

// The sizes to offer, sorted by width then height, each once: the display's
// own modes and the classic sizes, from 640x480 up to the desktop's size,
// the desktop's size itself, and the current size whatever it is. A desktop
// of 0x0 (unknown) limits nothing. Returns the count, at most max.
int BuildModeList(const DisplayMode* displayModes, int displayCount, DisplayMode desktop,
                  DisplayMode current, DisplayMode* out, int max);
// BuildModeList with what SDL reports about this display.
int ListDisplayModes(DisplayMode* out, int max);

// Applies a size and full screen (1) or window (0). 1 when the mode is in
// use afterwards; 0 when the display refused it: the previous mode stays,
// the refusal is written to stderr and noted for the menu to show. A game in
// progress keeps its board: its GL resources are rebuilt with the context.
int ChangeDisplay(int width, int height, int fullscreen);

// Alt+Enter: noted by the event reader, applied by the main loop between
// frames.
extern int displayTogglePending;
void ApplyDisplayToggle();

// SDL_GetTicks() until which the menu shows that a mode was refused.
extern unsigned modeRefusedUntil;
// Whether that notice is due at `now` (SDL_GetTicks(), which wraps after
// 49 days): false before any refusal.
bool ModeNoticeShowing(unsigned now);

#endif
