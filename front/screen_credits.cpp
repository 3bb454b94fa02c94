/*
 * Shows scrolling credits until a key or mouse button is released. RunCreditsScreen loads the
 * language's credit file into a heap CreditsScreen and renders each line once into a small or big
 * font. Each frame, DrawCredits draws the lines from position downward, and AdvanceCreditScroll
 * then moves position up. The free helpers hold the scroll, window and fade arithmetic apart from
 * SDL and drawing.
 */
#include "front/screen_credits.h"
#include "front/game_events.h"

#include <stdio.h>

#include <SDL.h>

#include "core/config.h"
#include "core/frame_clock.h"
#include "core/state.h"
#include "res/pak.h"
#include "res/unicode_file.h"
#include "render/draw2d.h"
#include "render/panel2d.h"
#include "front/screen_frame.h"
#include "front/screen_log.h"
#include "render/text.h"

int ReadCreditLines(const char* path, CreditLine* lines, int max)
{
    UnicodeFile file;
    if (!file.Open(path))
        return -1;
    int count = 0;
    WString line;
    while (count < max && file.ReadLine(line)) {
        CreditLine& out = lines[count++];
        out.textId = -1;
        // A leading '*' marks a big line and is dropped from its text; an empty line stays small
        // and empty.
        out.big = line.length > 0 && line.text[0] == '*';
        if (out.big)
            out.text.Assign(line.text + 1);
        else
            out.text.Assign(line);
    }
    file.Close();
    return count;
}

float AdvanceCreditScroll(float position, float factor, int lineCount, int screenHeight)
{
    position -= 0.45f * factor;
    // With 40 lines, it wraps once position reaches -40 times CREDIT_GAP, back to 16 pixels below
    // the screen.
    if (position <= -(float)(CREDIT_GAP * lineCount))
        position = (float)(screenHeight + 16);
    return position;
}

int CreditsWindowTop(int screenHeight)
{
    // Integer arithmetic: a height of 600 gives 216.
    return screenHeight * 36 / 100;
}

float CreditLineAlpha(float y, int size, int screenHeight)
{
    // Fades over 63 pixels at each edge of the span it is given: y 0 gives 0 and y 31.5 gives 0.5,
    // and a line ending within 64 of the bottom fades the same way.
    if (y < 64.0f)
        return y / 63.0f;
    if (y + size > screenHeight - 64)
        return (screenHeight - (y + size)) / 63.0f;
    return 1.0f;
}

namespace {

struct CreditsScreen {
    TextFont small;
    TextFont big;
    CreditLine lines[CREDIT_LINES_MAX];
    int lineCount;
    float position;
};

void LoadCredits(CreditsScreen* c)
{
    OpenScreenFont(&c->small, &fontCreditSmall);
    OpenScreenFont(&c->big, &fontCreditBig);
    char pakPath[PAK_PATH_MAX], path[PAK_PATH_MAX];
    snprintf(pakPath, sizeof pakPath, "zip:data.pak,%s%s%s", "data/credit_",
             appConfig.Lang.c_str(), ".txt");
    int count = -1;
    if (ResolvePakPath(pakPath, path))
        count = ReadCreditLines(path, c->lines, CREDIT_LINES_MAX);
    if (count < 0) {
        fprintf(stderr, "Credit file not found !!!\n");
        count = 0;
    }
    c->lineCount = count;
    for (int i = 0; i < count; ++i) {
        CreditLine& line = c->lines[i];
        line.textId = RenderScreenText(line.big ? &c->big : &c->small, line.text.text);
    }
    UploadPages(&c->small);
    UploadPages(&c->big);
}

// The lines scroll up through a window on a panel under the logo of the
// backdrop, fading in and out at its edges, never across the logo itself.
void DrawCredits(CreditsScreen* c)
{
    int w = gameState.screenWidth, h = gameState.screenHeight;
    const int top = CreditsWindowTop(h), bottom = h - 32;
    DrawScreenBackdrop();
    Begin2D();
        DrawPanel(w / 8, top - 8, w - w / 4, bottom - top + 8);
        float y = c->position;
        for (int i = 0; i < c->lineCount; ++i) {
            const CreditLine& line = c->lines[i];
            // Empty lines have no rendered text and only add a gap.
            if (line.text.length == 0) {
                y += CREDIT_GAP;
                continue;
            }
            TextFont* font = line.big ? &c->big : &c->small;
            int size = font->pointSize;
            // Only lines wholly inside the window are drawn, and alpha is set on the shared font
            // right before each draw because many lines share it.
            if (y >= (float)top && y + size <= (float)bottom) {
                font->alpha = CreditLineAlpha(y - top, size, bottom - top);
                DrawText(font, line.textId, 0, (int)y, w, size, 1, 1);
            }
            y += size;
        }
    End2D();
}

int CreditsLeft()
{
    int leave = 0;
    SDL_Event event;
    while (PollGameEvent(&event)) {
        if (event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP)
            leave = 1;
    }
    return leave;
}

}  // namespace

void RunCreditsScreen()
{
    // The lines hold heap strings: the screen lives on the heap, not the stack.
    CreditsScreen* c = new CreditsScreen();
    LoadCredits(c);
    // Starts 16 pixels below the screen, the same place a wrap sends it.
    c->position = (float)(gameState.screenHeight + 16);
    FrameClockReset();
    LogScreen("credits");
    for (;;) {
        BeginScreenFrame();
        if (CreditsLeft())
            break;
        DrawCredits(c);
        FinishScreenFrame(1);
        c->position = AdvanceCreditScroll(c->position, frameClock.factor, c->lineCount,
                                          gameState.screenHeight);
    }
    CloseFont(&c->small);
    CloseFont(&c->big);
    delete c;
}
