/*
 * Lists the levels of the current difficulty reached so far and lets the player pick one.
 * RunLevelSelectScreen counts the rows and renders one text per row. It then loops over frames
 * that handle key releases and draw a window of LEVEL_SELECT_VISIBLE rows around the selection.
 * Return starts a game at the selected level after the fonts are closed; Escape leaves without
 * one.
 */
#include "front/screen_level_select.h"

#include <stdio.h>

#include <SDL.h>
#include <GL/gl.h>

#include "core/config.h"
#include "core/frame_clock.h"
#include "core/state.h"
#include "front/level_texts.h"
#include "front/menu_font.h"
#include "front/play_loop.h"
#include "front/screen_slots.h"
#include "front/screen_log.h"
#include "render/draw2d.h"
#include "render/panel2d.h"
#include "render/text.h"

namespace {

struct LevelSelectTexts {
    TextFont title;
    TextFont list;
    int heading;
    int note;
    int rows[ProgressLevelMax];
};

struct LevelSelect {
    int rows;
    int selection;
    int leave;
    int started;
};

void KeyText(const char* key, const char* fallback, WString& out)
{
    // A key missing from the text file falls back to the built-in English text.
    if (!textTable.keyFile.GetText(key, out))
        out.AssignAnsi(fallback);
}

void BuildTexts(LevelSelectTexts* t, int rows)
{
    OpenScreenFont(&t->title, &fontMenuBig);
    OpenScreenFont(&t->list, &fontMenuSmall);
    SetTextShadowColour(&t->list, 0.0f, 0.0f, 0.1f);
    WString heading, note;
    KeyText("LevelSelect", "Levels", heading);
    KeyText("LevelSelectNote", "Games started here do not enter the high scores", note);
    t->heading = RenderScreenText(&t->title, heading.text);
    t->note = RenderScreenText(&t->list, note.text);
    for (int i = 0; i < rows; ++i) {
        WString name;
        LevelName(i, name);
        ScreenLine line;
        // Each row shows the best record kept for that level at the current difficulty.
        LevelSelectLine(i, name, playerProgress.best[gameState.difficulty][i], &line);
        t->rows[i] = RenderScreenText(&t->list, line.units);
    }
    UploadPages(&t->title);
    UploadPages(&t->list);
}

void Draw(const LevelSelect* s, LevelSelectTexts* t)
{
    int w = gameState.screenWidth, h = gameState.screenHeight;
    float top = 0.48f * (float)h;  // below the logo of the backdrop
    int first = LevelSelectFirstVisible(s->selection, s->rows);
    DrawScreenBackdrop();
    Begin2D();
        // On a panel, as the menus: the backdrop's marbles roll behind the list.
        const int panelTop = (int)(top - 2.5f * LEVEL_SELECT_ROW_HEIGHT) - 6;
        // The panel runs from the heading, two and a half rows above the list, to the note line
        // two rows below it, with 6 pixels spare at each end.
        const int panelBottom = (int)(top + (LEVEL_SELECT_VISIBLE + 2) * LEVEL_SELECT_ROW_HEIGHT) + 6;
        DrawPanel(w / 32, panelTop, w - w / 16, panelBottom - panelTop);
        DrawText(&t->title, t->heading, 0, (int)(top - 2.5f * LEVEL_SELECT_ROW_HEIGHT), w, 32, 1, 1);
        glBindTexture(GL_TEXTURE_2D, selectionTexture);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // The selection bar sits at the selected row's place within the visible window.
        float barTop = top + (s->selection - first) * LEVEL_SELECT_ROW_HEIGHT;
        glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(0, 0); glVertex2f(w * 0.1f, barTop);
            glTexCoord2f(1, 0); glVertex2f(w * 0.9f, barTop);
            glTexCoord2f(0, 1); glVertex2f(w * 0.1f, barTop + LEVEL_SELECT_ROW_HEIGHT);
            glTexCoord2f(1, 1); glVertex2f(w * 0.9f, barTop + LEVEL_SELECT_ROW_HEIGHT);
        glEnd();
        for (int i = first; i < s->rows && i < first + LEVEL_SELECT_VISIBLE; ++i)
            DrawText(&t->list, t->rows[i], 0, (int)(top + (i - first) * LEVEL_SELECT_ROW_HEIGHT), w,
                     LEVEL_SELECT_ROW_HEIGHT, 1, 1);
        DrawText(&t->list, t->note, 0, (int)(top + (LEVEL_SELECT_VISIBLE + 1) * LEVEL_SELECT_ROW_HEIGHT), w,
                 LEVEL_SELECT_ROW_HEIGHT, 1, 1);
    End2D();
}

void Release(LevelSelect* s, SDLKey key)
{
    switch (key) {
    // Up and down wrap around: up from the first row goes to the last, and down from the last goes
    // to the first.
    case SDLK_UP: case SDLK_KP8: s->selection = s->selection > 0 ? s->selection - 1 : s->rows - 1; break;
    case SDLK_DOWN: case SDLK_KP2: s->selection = s->selection + 1 < s->rows ? s->selection + 1 : 0; break;
    case SDLK_RETURN: case SDLK_KP_ENTER: s->started = 1; s->leave = 1; break;
    case SDLK_ESCAPE: s->leave = 1; break;
    default: break;
    }
}

}  // namespace

int LevelSelectRows(const Progress& p, int difficulty, int levelCount)
{
    if (difficulty < 0 || difficulty >= ProgressDifficulties || levelCount < 1)
        return 0;
    // With no level reached, the first is still listed; for example, 15 reached with a 12-level
    // file gives 12 rows, and ProgressLevelMax caps the rest.
    int rows = p.reached[difficulty] > 0 ? (int)p.reached[difficulty] : 1;
    if (rows > levelCount)
        rows = levelCount;
    return rows > ProgressLevelMax ? ProgressLevelMax : rows;
}

void LevelSelectLine(int levelIndex, const WString& name, const LevelRecord& record, ScreenLine* line)
{
    char text[64];
    LineClear(line);
    snprintf(text, sizeof text, "%d. ", levelIndex + 1);
    LineAppendAscii(line, text);
    LineAppend(line, name.text);
    // A level never won ends after its name.
    if (record.seconds == ProgressNoRecord)
        return;
    snprintf(text, sizeof text, "   %u s   %u", (unsigned)record.seconds, (unsigned)record.score);
    LineAppendAscii(line, text);
}

int LevelSelectFirstVisible(int selection, int rows)
{
    // Keeps the selection near the middle. With 20 rows, selection 10 gives first 6. With 9 rows,
    // selection 8 gives 4, cut to 9 - 8 = 1. Fewer rows than the window give 0.
    int first = selection - LEVEL_SELECT_VISIBLE / 2;
    if (first > rows - LEVEL_SELECT_VISIBLE)
        first = rows - LEVEL_SELECT_VISIBLE;
    return first < 0 ? 0 : first;
}

int RunLevelSelectScreen()
{
    LevelSelect s = {};
    LoadLevelTexts(gameState.difficulty);
    s.rows = LevelSelectRows(playerProgress, gameState.difficulty, CountDifficultyLevels(gameState.difficulty));
    // An invalid difficulty or an empty level file shows nothing and starts no game.
    if (s.rows < 1)
        return 0;
    s.selection = s.rows - 1;  // the furthest level is the usual wish
    LevelSelectTexts texts = {};
    BuildTexts(&texts, s.rows);
    FrameClockReset();
    LogScreen("level select");
    while (!s.leave) {
        BeginScreenFrame();
        SDL_Event event;
        // Polling stops once the player leaves, so later events stay queued for the next screen.
        while (!s.leave && SDL_PollEvent(&event)) {
            if (event.type == SDL_KEYUP)
                Release(&s, event.key.keysym.sym);
        }
        if (s.leave)
            break;
        Draw(&s, &texts);
        FinishScreenFrame(1);
    }
    CloseFont(&texts.title);
    CloseFont(&texts.list);
    // The fonts are closed before the game starts.
    if (s.started)
        StartGameFromLevelSelect(s.selection);
    return s.started;
}
