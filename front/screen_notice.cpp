/*
 * Shows a line of text alone on a black window. NoticeScreen waits up to four seconds or until a
 * key, click or quit, while ShowNoticeFrame draws a single frame without waiting. Both open a
 * font, render the text and save and replace the clear colour, which is restored on closing.
 */
#include "front/screen_notice.h"

#include <SDL.h>
#include <GL/gl.h>
#include <stdio.h>

#include "core/config.h"
#include "core/state.h"
#include "platform/safe_file.h"
#include "render/draw2d.h"
#include "render/text.h"
#include "front/screen_frame.h"
#include "front/screen_log.h"

namespace {

// Long enough to read a line; input in the first quarter second is what the
// player was already typing and does not close the notice.
enum { NOTICE_MS = 4000, NOTICE_DEAF_MS = 250 };

struct Notice {
    TextFont font;
    int id;
    GLfloat clearColour[4];
};

void OpenNotice(Notice* n, const char* text)
{
    *n = Notice{};
    OpenScreenFont(&n->font, &fontCreditSmall);
    ScreenLine line;
    LineClear(&line);
    LineAppendAscii(&line, text);
    n->id = RenderScreenText(&n->font, line.units);
    UploadPages(&n->font);
    // The clear colour is saved here and restored by CloseNotice, so the caller's frames keep
    // their own.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, n->clearColour);
    glClearColor(0, 0, 0, 0);
}

void DrawNotice(Notice* n)
{
    // Whatever the caller drew last, the notice covers the whole window.
    glPushAttrib(GL_VIEWPORT_BIT);
        glViewport(0, 0, gameState.screenWidth, gameState.screenHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        Begin2D();
            DrawText(&n->font, n->id, 0, 0, gameState.screenWidth, gameState.screenHeight, 1, 1);
        End2D();
    glPopAttrib();
    SDL_GL_SwapBuffers();
}

void CloseNotice(Notice* n)
{
    glClearColor(n->clearColour[0], n->clearColour[1], n->clearColour[2], n->clearColour[3]);
    CloseFont(&n->font);
}

int NoticeDismissed(Uint32 shownFor)
{
    int dismissed = 0;
    SDL_Event event;
    // Every queued event is drained on each call; a quit dismisses the notice even in the first
    // quarter second.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            dismissed = 1;
        if ((event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) && shownFor >= NOTICE_DEAF_MS)
            dismissed = 1;
    }
    return dismissed;
}

}  // namespace

void NoticeScreen(const char* text)
{
    // Always echoed on stderr; without a video surface that is all that happens.
    fprintf(stderr, "%s\n", text);
    if (!gameState.videoSurface)
        return;
    Notice n;
    OpenNotice(&n, text);
    Uint32 start = SDL_GetTicks();
    bool listening = false;
    for (;;) {
        Uint32 shownFor = SDL_GetTicks() - start;
        if (shownFor >= NOTICE_MS || NoticeDismissed(shownFor))
            break;
        // Logged once, when the notice starts accepting input.
        if (!listening && shownFor >= NOTICE_DEAF_MS) {
            LogScreen("notice");
            listening = true;
        }
        DrawNotice(&n);
        SDL_Delay(15);
    }
    CloseNotice(&n);
}

void ShowNoticeFrame(const char* text)
{
    if (!gameState.videoSurface)
        return;
    Notice n;
    OpenNotice(&n, text);
    DrawNotice(&n);
    CloseNotice(&n);
}

void ShowWriteFailure()
{
    const char* reason = LastSafeWriteError();
    // Shows nothing when no write error message is set.
    if (reason[0])
        NoticeScreen(reason);
}
