/*
 * Shared steps for the front-end screens: a frame starts with BeginScreenFrame, draws over
 * DrawScreenBackdrop and ends with FinishScreenFrame, which reads the mouse into gameState, draws
 * the pointer, paces and swaps. The remaining functions open fonts, render texts and build bounded
 * UTF-16 lines.
 */
#include "front/screen_frame.h"

#include <SDL.h>

#include "core/config.h"
#include "core/frame_clock.h"
#include "core/frame_pace.h"
#include "core/state.h"
#include "audio/sound.h"
#include "render/menu_objects.h"
#include "render/draw2d.h"
#include "render/text.h"

void BeginScreenFrame()
{
    // The clock is ticked first, so the music and everything drawn this frame use the new factor.
    FrameClockTick();
    UpdateMusic(frameClock.factor);
}

void DrawScreenBackdrop()
{
    glClear(GL_COLOR_BUFFER_BIT);
    DrawMenuBackdrop(frameClock.factor);
}

void FinishScreenFrame(int showPointer)
{
    gameState.mouseButtons = SDL_GetMouseState(&gameState.mouseX, &gameState.mouseY);
    if (showPointer)
        DrawPointer((float)gameState.mouseX, (float)gameState.mouseY, 8.0f);
    PaceFrame();
    SDL_GL_SwapBuffers();
}

void DropQueuedInput()
{
    const Uint32 input = SDL_KEYDOWNMASK | SDL_KEYUPMASK | SDL_MOUSEBUTTONDOWNMASK | SDL_MOUSEBUTTONUPMASK;
    // Pumped first, so input that arrived since the last poll is in the queue; each peek then
    // takes up to 16 matching events until none remain.
    SDL_PumpEvents();
    SDL_Event events[16];
    while (SDL_PeepEvents(events, 16, SDL_GETEVENT, input) > 0) {
    }
}

int OpenScreenFont(TextFont* font, const FontSettings* settings)
{
    if (!OpenFont(font, settings->path, settings->size))
        return 0;
    ApplyFontSettings(font, settings);
    return 1;
}

int RenderScreenText(TextFont* font, const WChar* text)
{
    if (!text || !text[0])
        return -1;
    return RenderText(font, text);
}

void LineClear(ScreenLine* line)
{
    line->length = 0;
    line->units[0] = 0;
}

void LineAppend(ScreenLine* line, const WChar* text)
{
    // Stops at SCREEN_LINE_MAX - 1 units, so the terminator always fits.
    for (; text && *text && line->length < SCREEN_LINE_MAX - 1; ++text)
        line->units[line->length++] = *text;
    line->units[line->length] = 0;
}

void LineAppendAscii(ScreenLine* line, const char* text)
{
    for (; text && *text && line->length < SCREEN_LINE_MAX - 1; ++text)
        line->units[line->length++] = (unsigned char)*text;
    line->units[line->length] = 0;
}
