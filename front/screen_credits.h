// The scrolling credits of the About entry.
#ifndef KV_FRONT_SCREEN_CREDITS_H
#define KV_FRONT_SCREEN_CREDITS_H

#include "res/wstring.h"

enum { CREDIT_LINES_MAX = 200, CREDIT_GAP = 32 };

struct CreditLine {
    int big;       // a heading ('*' at the start, dropped)
    int textId;    // -1 for a gap
    WString text;
};

// Reads at most `max` lines of a UTF-16 credit file; the number read, or -1
// when the file cannot be opened.
int ReadCreditLines(const char* path, CreditLine* lines, int max);

// The scroll position after one frame: up by 0.45 per frame; once at or
// above 32 pixels per line past the top, it starts again below the screen.
float AdvanceCreditScroll(float position, float factor, int lineCount, int screenHeight);
// Opacity of a text line drawn at y with height size: fading in the bottom
// and top 64 pixels.
float CreditLineAlpha(float y, int size, int screenHeight);

// Where the credits' window starts: below the logo of the backdrop, which
// stands in the upper third of the screen.
int CreditsWindowTop(int screenHeight);

void RunCreditsScreen();

#endif
