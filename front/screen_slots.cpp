/*
 * Runs the save and load slot screens. RunSlotScreen reads the save slots, renders one text per
 * slot and, when loading, counts each difficulty's levels. Its loop handles events before drawing,
 * until a handler sets `leave`. A key or mouse-button release goes to SlotScreenRelease, which
 * moves the selection, leaves, or calls ConfirmSlot to write or load the chosen slot. While the
 * overwrite question is up, releases go to AnswerKey instead, and a confirmed Yes reaches
 * ConfirmSlot with `asking` still set. The screen returns 1 only after a slot was written or
 * loaded.
 */
#include "front/screen_slots.h"
#include "front/game_events.h"
#include "front/play_loop.h"

#include <stdio.h>

#include <SDL.h>
#include <GL/gl.h>

#include "core/config.h"
#include "core/menu_texts.h"
#include "core/frame_clock.h"
#include "core/state.h"
#include "core/level.h"
#include "res/pak.h"
#include "render/draw2d.h"
#include "render/panel2d.h"
#include "front/screen_frame.h"
#include "front/screen_notice.h"
#include "front/screen_log.h"
#include "render/text.h"

namespace {

// These are compared with the released key's symbol. A mouse-button release reaches the handlers
// as -1, which each case list puts with Escape and Backspace, so a click backs out.
enum {
    KEY_BACKSPACE = 8, KEY_RETURN = 13, KEY_ESCAPE = 27, KEY_UP = 273, KEY_DOWN = 274,
    KEY_RIGHT = 275, KEY_LEFT = 276, KEY_PAD2 = 258, KEY_PAD4 = 260, KEY_PAD6 = 262, KEY_PAD8 = 264,
    KEY_ENTER = 271,
};

// The checks run in order. Back leaves. Saving over a used slot first opens the question with No
// selected. Any other save writes at once. Loading is the last case.
void ConfirmSlot(SlotScreen* s)
{
    if (s->selection == SLOT_BACK) {
        s->leave = 1;
        return;
    }
    if (!s->loading && s->used[s->selection] && !s->asking) {
        s->asking = 1;
        s->answerYes = 0;
        return;
    }
    // This is reached for an empty slot, or for a used one when AnswerKey confirms Yes, because
    // `asking` is still 1 then.
    if (!s->loading) {
        // A slot that could not be written is no save to go back to.
        s->result = WriteSaveGame(s->selection, playFromLevelSelect ? SaveFromLevelSelect : 0) ? 1 : 0;
        if (!s->result)
            ShowWriteFailure();
        s->leave = 1;
        return;
    }
    // An empty slot, or one the level files cannot honour, keeps the screen.
    const SaveSlot& slot = saveSlots[s->selection];
    // A negative `slot` marks an empty slot, the same test that fills `used`. `levelCounts` is
    // filled only on the load screen.
    if (slot.slot < 0 || !SaveSlotPlayable(slot, s->levelCounts))
        return;
    LoadSlotIntoGame(slot);
    s->result = 1;
    s->leave = 1;
}

// Any arrow or keypad direction flips between the two answers. Return on No, Escape, Backspace or
// a click only closes the question.
void AnswerKey(SlotScreen* s, int key)
{
    switch (key) {
    case KEY_UP: case KEY_DOWN: case KEY_LEFT: case KEY_RIGHT:
    case KEY_PAD2: case KEY_PAD4: case KEY_PAD6: case KEY_PAD8:
        s->answerYes = !s->answerYes;
        break;
    case KEY_RETURN: case KEY_ENTER:
        if (s->answerYes)
            ConfirmSlot(s);
        // `asking` is cleared only after ConfirmSlot, which tests it. Clearing it first would make
        // a Yes open the question again instead of writing.
        s->asking = 0;
        break;
    case KEY_ESCAPE: case KEY_BACKSPACE: case -1:
        s->asking = 0;
        break;
    default:
        break;
    }
}

}  // namespace

// The list starts 0.55 of the way down the screen, so a 480-pixel screen puts it at 264. A pointer
// 1.5 row heights below that is on row 1. Both edges and everything outside the SLOT_ROWS rows
// give -1.
int SlotRowAtPointer(int y, int screenHeight)
{
    float top = 0.55f * (float)screenHeight;
    float fy = (float)y;
    if (fy <= top || fy >= top + SLOT_ROWS * SLOT_ROW_HEIGHT)
        return -1;
    return (int)((fy - top) / SLOT_ROW_HEIGHT);
}

void SlotScreenRelease(SlotScreen* s, int key)
{
    if (s->asking) {
        AnswerKey(s, key);
        return;
    }
    switch (key) {
    case KEY_UP:
    case KEY_PAD8:
        // The selection wraps between the first slot and Back, in both directions.
        s->selection = s->selection == 0 ? SLOT_BACK : s->selection - 1;
        break;
    case KEY_DOWN:
    case KEY_PAD2:
        s->selection = s->selection == SLOT_BACK ? 0 : s->selection + 1;
        break;
    case KEY_RETURN:
    case KEY_ENTER:
        ConfirmSlot(s);
        break;
    case KEY_ESCAPE:
    case KEY_BACKSPACE:
    case -1:
        s->leave = 1;
        break;
    default:
        break;
    }
}

// A difficulty whose file gave a count of 0 allows no slot. With 10 levels, index 9 is playable
// and 10 is not. Lives must lie within 1..LivesMax.
int SaveSlotPlayable(const SaveSlot& slot, const int levelCounts[3])
{
    if (slot.difficulty > 2)
        return 0;
    int count = levelCounts[slot.difficulty];
    return count > 0 && slot.levelIndex < (uint32_t)count && slot.lives >= 1
           && slot.lives <= LivesMax;
}

int CountDifficultyLevels(int difficulty)
{
    if (difficulty < 0 || difficulty > 2)
        return 0;
    char path[PAK_PATH_MAX];
    if (!ResolvePakPath(levelFilePaths[difficulty], path))
        return 0;
    // The list is the one global the loader fills: keep the running game's
    // levels aside while the file is counted.
    LevelList kept = levelList;
    levelList = LevelList{nullptr, 0};
    int count = LevelFileLoad(path) ? levelList.count : 0;
    LevelListClear();
    levelList = kept;
    return count;
}

// Only these fields come from the slot. The level index is zero-based here as in play.
void LoadSlotIntoGame(const SaveSlot& slot)
{
    gameState.play.levelIndex = (int32_t)slot.levelIndex;
    gameState.difficulty = (int)slot.difficulty;
    gameState.play.lives = slot.lives;
    gameState.play.candidate.score = slot.score;
    loadedFromLevelSelect = (slot.flags & SaveFromLevelSelect) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Texts and drawing.

void FormatSlotLine(const SaveSlot& slot, ScreenLine* line)
{
    LineClear(line);
    // An unknown difficulty shows as empty, because the difficulty indexes `words` below.
    if (slot.slot < 0 || slot.difficulty > 2) {
        LineAppend(line, textTable.Empty.text);
        return;
    }
    const WString* words[3] = {&textTable.Easy, &textTable.Normal, &textTable.Hard};
    char number[16];
    // The index is shown from 1, so a stored 2 reads as " 3" after the Level word.
    snprintf(number, sizeof number, " %llu", (unsigned long long)slot.levelIndex + 1);
    LineAppend(line, textTable.Level.text);
    LineAppendAscii(line, number);
    // Each language puts its own spacing around the colon.
    LineAppend(line, menuTexts.SlotSeparator.text);
    LineAppend(line, words[slot.difficulty]->text);
}

namespace {

// Each int is a text id that RenderScreenText returns and DrawText takes.
struct SlotTexts {
    TextFont title;
    TextFont list;
    int heading;  // LoadGame or SaveGame
    int back;
    int slots[SaveSlotCount];
    int question, yes, no;
};


void BuildSlotTexts(SlotTexts* t, int loading)
{
    ReadSaveSlots();
    OpenScreenFont(&t->title, &fontMenuBig);
    OpenScreenFont(&t->list, &fontMenuSmall);
    SetTextShadowColour(&t->list, 0.0f, 0.0f, 0.1f);
    t->heading = RenderScreenText(&t->title, loading ? textTable.LoadGame.text : textTable.SaveGame.text);
    t->back = RenderScreenText(&t->title, textTable.MenuBack.text);
    t->question = RenderScreenText(&t->title, menuTexts.OverwriteQuestion.text);
    t->yes = RenderScreenText(&t->title, menuTexts.Yes.text);
    t->no = RenderScreenText(&t->title, menuTexts.No.text);
    for (int i = 0; i < SaveSlotCount; ++i) {
        ScreenLine line;
        FormatSlotLine(saveSlots[i], &line);
        t->slots[i] = RenderScreenText(&t->list, line.units);
    }
    UploadPages(&t->title);
    UploadPages(&t->list);
}

void DrawSelectionBar(float top, int width)
{
    glBindTexture(GL_TEXTURE_2D, selectionTexture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The bar spans the middle 60% of the width and one row in height.
    float left = width * 0.2f, right = width * 0.8f;
    glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0); glVertex2f(left, top);
        glTexCoord2f(1, 0); glVertex2f(right, top);
        glTexCoord2f(0, 1); glVertex2f(left, top + SLOT_ROW_HEIGHT);
        glTexCoord2f(1, 1); glVertex2f(right, top + SLOT_ROW_HEIGHT);
    glEnd();
}

// Over the dimmed list: the question, and No and Yes side by side.
void DrawOverwriteQuestion(const SlotScreen* s, SlotTexts* t)
{
    int w = gameState.screenWidth, h = gameState.screenHeight;
    int y = (int)(0.4f * h);
    DrawFadeQuad(0.0f, 0.0f, 0.0f, 0.6f);
    Begin2D();
        DrawText(&t->title, t->question, 0, y, w, 32, 1, 1);
        float barY = (float)(y + 2 * SLOT_ROW_HEIGHT);
        glBindTexture(GL_TEXTURE_2D, selectionTexture);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // No takes the second quarter of the width and Yes the third, so the bar moves by a
        // quarter when the answer flips.
        float left = s->answerYes ? w * 0.5f : w * 0.25f;
        glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(0, 0); glVertex2f(left, barY);
            glTexCoord2f(1, 0); glVertex2f(left + w * 0.25f, barY);
            glTexCoord2f(0, 1); glVertex2f(left, barY + SLOT_ROW_HEIGHT);
            glTexCoord2f(1, 1); glVertex2f(left + w * 0.25f, barY + SLOT_ROW_HEIGHT);
        glEnd();
        DrawText(&t->title, t->no, w / 4, (int)barY, w / 4, SLOT_ROW_HEIGHT, 1, 1);
        DrawText(&t->title, t->yes, w / 2, (int)barY, w / 4, SLOT_ROW_HEIGHT, 1, 1);
    End2D();
}

void DrawSlotScreen(const SlotScreen* s, SlotTexts* t)
{
    int w = gameState.screenWidth, h = gameState.screenHeight;
    float top = 0.55f * (float)h;
    DrawScreenBackdrop();
    Begin2D();
        // On a panel: the backdrop's marbles roll behind the list.
        const int panelTop = (int)(top - 2.5f * SLOT_ROW_HEIGHT) - 6;
        DrawPanel(w / 8, panelTop, w - w / 4, (int)(top + (SLOT_BACK + 1) * SLOT_ROW_HEIGHT) + 6 - panelTop);
        DrawText(&t->title, t->heading, 0, (int)(top - 2.5f * SLOT_ROW_HEIGHT), w, 32, 1, 1);
        DrawSelectionBar(top + s->selection * SLOT_ROW_HEIGHT, w);
        for (int i = 0; i < SaveSlotCount; ++i)
            DrawText(&t->list, t->slots[i], 0, (int)(top + i * SLOT_ROW_HEIGHT), w, SLOT_ROW_HEIGHT, 1, 1);
        DrawText(&t->title, t->back, 0, (int)(top + SLOT_BACK * SLOT_ROW_HEIGHT), w, SLOT_ROW_HEIGHT, 1, 1);
    End2D();
    if (s->asking)
        DrawOverwriteQuestion(s, t);
}

void HandleSlotEvents(SlotScreen* s)
{
    // Hovering over a row selects it, but not while the question is up, where the arrows choose
    // the answer.
    int row = SlotRowAtPointer(gameState.mouseY, gameState.screenHeight);
    if (row >= 0 && !s->asking)
        s->selection = row;
    SDL_Event event;
    // Polling stops once a release ends the screen, so later events are not applied to a finished
    // screen.
    while (!s->leave && PollGameEvent(&event)) {
        if (event.type == SDL_KEYUP)
            SlotScreenRelease(s, event.key.keysym.sym);
        else if (event.type == SDL_MOUSEBUTTONUP)
            SlotScreenRelease(s, -1);
    }
}

int RunSlotScreen(int loading)
{
    SlotScreen s = {};
    s.loading = loading;
    if (loading) {
        for (int d = 0; d < 3; ++d)
            s.levelCounts[d] = CountDifficultyLevels(d);
    }
    SlotTexts texts = {};
    BuildSlotTexts(&texts, loading);
    for (int i = 0; i < SaveSlotCount; ++i)
        s.used[i] = saveSlots[i].slot >= 0;
    FrameClockReset();
    LogScreen(loading ? "slots load" : "slots save");
    // The pointer is read before the first frame, so the first hover test has a position.
    gameState.mouseButtons = SDL_GetMouseState(&gameState.mouseX, &gameState.mouseY);
    while (!s.leave) {
        BeginScreenFrame();
        HandleSlotEvents(&s);
        // No frame is drawn after the screen is left, for example after a slot was loaded into the
        // game.
        if (s.leave)
            break;
        DrawSlotScreen(&s, &texts);
        FinishScreenFrame(1);
    }
    // The rest of the queue was typed at this screen, not at the next one.
    DropQueuedInput();
    CloseFont(&texts.title);
    CloseFont(&texts.list);
    return s.result;
}

}  // namespace

int RunSaveScreen()
{
    return RunSlotScreen(0);
}

int RunLoadScreen()
{
    return RunSlotScreen(1);
}
