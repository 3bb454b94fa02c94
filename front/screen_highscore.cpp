/*
 * Runs the high-score screen. HighScoreEnter sets up the state and, after a game, inserts the
 * candidate and opens name entry. Each frame feeds events to HighScoreKeyPress and
 * HighScoreRelease, rebuilds the rendered texts from the table in textTable when textsChanged is
 * set, draws, and advances the rotation. Leaving saves the tables if the screen came after a game.
 */
#include "front/screen_highscore.h"
#include "front/game_events.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <SDL.h>
#include <GL/gl.h>

#include "core/config.h"
#include "core/frame_clock.h"
#include "core/state.h"
#include "net/score_client.h"
#include "render/draw2d.h"
#include "render/panel2d.h"
#include "front/screen_frame.h"
#include "front/screen_notice.h"
#include "front/player_files.h"
#include "front/screen_log.h"
#include "render/text.h"

namespace {

// The values of SDL 1.2's keysyms for Backspace, Return, keypad Enter and F1.
enum { KEY_BACKSPACE = 8, KEY_RETURN = 13, KEY_ENTER = 271, KEY_F1 = 282 };

int ClampDifficulty(int difficulty)
{
    // Any out-of-range difficulty maps to table 0, so indexing the tables and the word list never
    // goes outside them.
    return difficulty >= 0 && difficulty < HighScoreTableCount ? difficulty : 0;
}

int CurrentDifficulty()
{
    return ClampDifficulty(gameState.difficulty);
}

bool IsNameCharacter(uint16_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

void SendConfirmedScore(HighScoreScreen* s)
{
    char name[HighScoreNameUnits];
    // Copies through index nameLength so the terminator comes along; each UTF-16 unit keeps only
    // its low byte, which holds the whole value for the letters, digits and spaces a name can
    // contain.
    for (int i = 0; i <= s->nameLength; ++i)
        name[i] = (char)(s->name[i] & 0xFF);
    const char* word = DifficultyWord(CurrentDifficulty());
    // The send may take a few seconds with a slow network: say so.
    ShowNoticeFrame("Sending score...");
    // A missing sender counts as a failure and is only reported on stderr; the screen goes on
    // either way.
    if (!s->sendScore || !s->sendScore(name, word, gameState.play.candidate.score))
        fprintf(stderr, "Score not sent...\n");
}

void ConfirmName(HighScoreScreen* s)
{
    if (s->nameLength == 0) {
        s->nameRefused = (float)HIGHSCORE_REFUSAL_TICKS;  // say why nothing happened
        return;
    }
    s->nameRefused = 0.0f;
    // Leaving entry mode and clearing rank removes the entry bar; a zero counter restarts the
    // rotation with the rows coming in from below.
    s->entryMode = 0;
    s->rank = -1;
    s->scrollCounter = 0.0f;
    if (gameState.sendScore)
        SendConfirmedScore(s);
}

void ResetCurrentTable(HighScoreScreen* s)
{
    int d = CurrentDifficulty();
    ResetHighScores(d);
    if (!SaveHighScores(s->scoreFile))
        ShowWriteFailure();
    // The texts switch to the reset table even when the rotation is on another one; shownTable is
    // left as it is.
    s->textTable = d;
    s->textsChanged = 1;
}

}  // namespace

int HighScoreRowsTop(int screenHeight)
{
    // For example, with 10 ranks on a 600-pixel screen the first row starts at 600 - 32 - 240 =
    // 328.
    return screenHeight - 32 - HighScoreRanks * HIGHSCORE_ROW_HEIGHT;
}

const char* DifficultyWord(int difficulty)
{
    static const char* const words[3] = {"EASY", "NORMAL", "HARD"};
    return words[ClampDifficulty(difficulty)];
}

void HighScoreEnter(HighScoreScreen* s, int afterGame)
{
    s->afterGame = afterGame;
    s->shownTable = s->textTable = CurrentDifficulty();
    s->scrollCounter = 0.0f;
    s->entryMode = 0;
    s->rank = -1;
    s->nameLength = 0;
    s->name[0] = 0;
    s->leave = 0;
    s->textsChanged = 1;
    s->nameRefused = 0.0f;
    if (!afterGame)
        return;
    HighScoreEntry& candidate = gameState.play.candidate;
    candidate.levelIndex = (uint32_t)gameState.play.levelIndex;
    // The level index is stored in the candidate before insertion; a negative rank means the score
    // did not make the table, and the screen only browses.
    int rank = InsertHighScore(candidate, CurrentDifficulty());
    if (rank < 0)
        return;
    SetHighScoreName(rank, s->name, CurrentDifficulty());
    s->entryMode = 1;
    s->rank = rank;
}

void HighScoreKeyPress(HighScoreScreen* s, int key, uint16_t unicode)
{
    if (!s->entryMode)
        return;
    int changed = 0;
    // Backspace removes the last unit; a name character is then appended only while fewer than
    // HIGHSCORE_NAME_CHARS are typed, which leaves room for the terminator. Each change is written
    // straight into the table row.
    if (s->nameLength > 0 && key == KEY_BACKSPACE) {
        s->name[--s->nameLength] = 0;
        changed = 1;
    }
    if (s->nameLength < HIGHSCORE_NAME_CHARS && IsNameCharacter(unicode)) {
        s->name[s->nameLength++] = unicode;
        s->name[s->nameLength] = 0;
        changed = 1;
    }
    if (!changed)
        return;
    SetHighScoreName(s->rank, s->name, CurrentDifficulty());
    s->textsChanged = 1;
}

void HighScoreRelease(HighScoreScreen* s, int key)
{
    // During entry only Return and keypad Enter act, confirming the name; outside entry F1 resets
    // the current difficulty's table, and any other key release or mouse click leaves.
    if (key == KEY_RETURN || key == KEY_ENTER) {
        if (s->entryMode)
            ConfirmName(s);
        else
            s->leave = 1;
        return;
    }
    if (s->entryMode)
        return;
    if (key == KEY_F1)
        ResetCurrentTable(s);
    else
        s->leave = 1;
}

void HighScoreAdvance(HighScoreScreen* s, float factor)
{
    // The refusal countdown runs down by the frame factor even during entry, and stops at zero
    // instead of going negative.
    s->nameRefused = s->nameRefused > factor ? s->nameRefused - factor : 0.0f;
    if (s->entryMode)
        return;
    s->scrollCounter += factor;
    if (s->scrollCounter < (float)HIGHSCORE_ROTATION)
        return;
    // Only the two difficulties the options offer take part.
    s->scrollCounter = 0.0f;
    // Starting on HARD (2), the next step goes to 1, and the rotation then alternates between 0
    // and 1.
    s->shownTable = (s->shownTable + 1) % 2;
    s->textTable = s->shownTable;
    s->textsChanged = 1;
}

float HighScoreScrollOffset(const HighScoreScreen* s, int screenHeight)
{
    if (s->entryMode)
        return 0.0f;
    float h = (float)screenHeight;
    // pi / 256: one cycle of the cosine per rotation.
    float offset = cosf(s->scrollCounter * 0.012271847f) * h * 1.25f - h * 0.25f;
    return offset < 0.0f ? 0.0f : offset;
}

void HighScoreLeave(HighScoreScreen* s)
{
    // Only a game changes the tables here; an F1 reset has already saved.
    if (s->afterGame && !SaveHighScores(s->scoreFile))
        ShowWriteFailure();
}

// ---------------------------------------------------------------------------
// Texts and drawing.

namespace {

struct HighScoreTexts {
    TextFont big;
    TextFont small;
    int title;
    int words[3];
    int headings[3];  // level, name, score
    int rows[HighScoreRanks][3];
    int filledRows;    // rows with a name or a score
    int noScores, nameRequired;
};

void CloseHighScoreTexts(HighScoreTexts* t)
{
    CloseFont(&t->big);
    CloseFont(&t->small);
}

int RenderAscii(TextFont* font, const char* text)
{
    ScreenLine line;
    LineClear(&line);
    LineAppendAscii(&line, text);
    return RenderScreenText(font, line.units);
}

// A row nobody has filled yet: no name and no score. It stays blank.
bool IsEmptyRow(const HighScoreEntry& entry)
{
    return entry.score == 0 && entry.name[0] == 0;
}

int RenderOptional(TextFont* font, const char* key)
{
    WString text;
    return textTable.keyFile.GetText(key, text) ? RenderScreenText(font, text.text) : -1;
}

void RenderRow(HighScoreTexts* t, int rank, const HighScoreEntry& entry)
{
    if (IsEmptyRow(entry)) {
        // An empty row gets -1 in all three columns and is not counted in filledRows, which
        // decides whether the no-scores line replaces the rows.
        t->rows[rank][0] = t->rows[rank][1] = t->rows[rank][2] = -1;
        return;
    }
    ++t->filledRows;
    char number[32];
    // The space flag and width print the level number 1-based, right-aligned in at least two
    // characters; the score uses a width of six.
    snprintf(number, sizeof number, "% 2lld", (long long)entry.levelIndex + 1);
    t->rows[rank][0] = RenderAscii(&t->small, number);
    // The stored name need not be terminated: take at most its 20 characters.
    WChar name[HighScoreNameUnits];
    memcpy(name, entry.name, sizeof name);
    name[HIGHSCORE_NAME_CHARS] = 0;
    t->rows[rank][1] = RenderScreenText(&t->small, name);
    snprintf(number, sizeof number, "% 6lld", (long long)entry.score);
    t->rows[rank][2] = RenderAscii(&t->small, number);
}

void BuildHighScoreTexts(HighScoreTexts* t, int table)
{
    // The previous fonts are closed first, because the texts are rebuilt each time the name or the
    // shown table changes.
    CloseHighScoreTexts(t);
    OpenScreenFont(&t->big, &fontMenuBig);
    OpenScreenFont(&t->small, &fontMenuSmall);
    t->title = RenderScreenText(&t->big, textTable.HighScores.text);
    const WString* words[3] = {&textTable.Easy, &textTable.Normal, &textTable.Hard};
    for (int i = 0; i < 3; ++i)
        t->words[i] = RenderScreenText(&t->small, words[i]->text);
    t->headings[0] = RenderScreenText(&t->small, textTable.Level.text);
    t->headings[1] = RenderScreenText(&t->small, textTable.Name.text);
    t->headings[2] = RenderScreenText(&t->small, textTable.Score.text);
    // Missing keys leave these at -1; a -1 nameRequired makes the refusal line fall back to the
    // difficulty word.
    t->noScores = RenderOptional(&t->small, "NoScoresYet");
    t->nameRequired = RenderOptional(&t->small, "NameRequired");
    t->filledRows = 0;
    const HighScoreEntry* entries = highScoreTables[ClampDifficulty(table)];
    for (int rank = 0; rank < HighScoreRanks; ++rank) {
        if (entries)
            RenderRow(t, rank, entries[rank]);
        else
            t->rows[rank][0] = t->rows[rank][1] = t->rows[rank][2] = -1;
    }
    UploadPages(&t->big);
    UploadPages(&t->small);
}

void DrawEntryBar(int rank, int width, float y0)
{
    // The bar starts 8 pixels above its row and spans the width less 8 pixels on each side, in
    // half-transparent blue.
    float top = rank * HIGHSCORE_ROW_HEIGHT + y0 - 8.0f;
    float bottom = (rank + 1) * HIGHSCORE_ROW_HEIGHT + y0;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 0.8f, 0.5f);
    glBegin(GL_TRIANGLE_STRIP);
        glVertex2f(8.0f, top);
        glVertex2f((float)(width - 8), top);
        glVertex2f(8.0f, bottom);
        glVertex2f((float)(width - 8), bottom);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void DrawRows(HighScoreTexts* t, int width, int height, float y0, float offset)
{
    int column = width / 3;
    for (int i = 0; i < HighScoreRanks; ++i) {
        int y = (int)(y0 + offset + HIGHSCORE_ROW_HEIGHT * i);
        // Rows sliding in from below stop once they reach the last 24 pixels of the screen.
        if (y >= height - 24)
            break;
        // Colours are set per row because the name column uses the menu colours while the number
        // columns use the game's number colours, all on the same font.
        SetTextTopColour(&t->small, fontMenuSmall.colorTop[0], fontMenuSmall.colorTop[1],
                         fontMenuSmall.colorTop[2]);
        SetTextBottomColour(&t->small, fontMenuSmall.colorBottom[0], fontMenuSmall.colorBottom[1],
                            fontMenuSmall.colorBottom[2]);
        DrawText(&t->small, t->rows[i][1], column, y, column, HIGHSCORE_ROW_HEIGHT, 1, 1);
        const FontSettings& numbers = fontGameSmallNumber;
        SetTextTopColour(&t->small, numbers.colorTop[0], numbers.colorTop[1], numbers.colorTop[2]);
        SetTextBottomColour(&t->small, numbers.colorBottom[0], numbers.colorBottom[1],
                            numbers.colorBottom[2]);
        DrawText(&t->small, t->rows[i][0], 0, y, column, HIGHSCORE_ROW_HEIGHT, 1, 1);
        DrawText(&t->small, t->rows[i][2], 2 * width / 3, y, column, HIGHSCORE_ROW_HEIGHT, 1, 1);
    }
}

// The logo of the backdrop stands in the upper third of the screen: the
// title keeps above it, and the headings sit right on their rows below it,
// all on panels.
void DrawHighScoreScreen(const HighScoreScreen* s, HighScoreTexts* t)
{
    int w = gameState.screenWidth, h = gameState.screenHeight;
    float y0 = (float)HighScoreRowsTop(h);
    DrawScreenBackdrop();
    ApplyFontSettings(&t->small, &fontMenuSmall);
    Begin2D();
        DrawPanel(8, 2, w - 16, 56);
        DrawText(&t->big, t->title, 0, 0, w, 32, 1, 1);
        const bool refused = s->nameRefused > 0.0f && t->nameRequired >= 0;
        DrawText(&t->small, refused ? t->nameRequired : t->words[ClampDifficulty(s->textTable)], 0,
                 32, w, 24, 1, 1);
        // With 24-pixel rows the headings sit 36 pixels above the first row, and the panel behind
        // them reaches 4 pixels past the last row.
        const int headingsY = (int)y0 - 2 * HIGHSCORE_ROW_HEIGHT + 12;
        DrawPanel(8, headingsY - 4, w - 16, (int)y0 + HighScoreRanks * HIGHSCORE_ROW_HEIGHT + 4 - (headingsY - 4));
        if (s->rank >= 0)
            DrawEntryBar(s->rank, w, y0);
        float offset = HighScoreScrollOffset(s, h);
        DrawText(&t->small, t->headings[0], 0, headingsY, w / 3, 24, 1, 1);
        DrawText(&t->small, t->headings[1], w / 3, headingsY, w / 3, 24, 1, 1);
        DrawText(&t->small, t->headings[2], 2 * w / 3, headingsY, w / 3, 24, 1, 1);
        // The no-scores line replaces the rows only when the table has no filled row and no name
        // is being typed.
        if (t->filledRows == 0 && s->rank < 0)
            DrawText(&t->small, t->noScores, 0, (int)y0, w, HighScoreRanks * HIGHSCORE_ROW_HEIGHT, 1, 1);
        else
            DrawRows(t, w, h, y0, offset);
    End2D();
}

}  // namespace

void HandleHighScoreEvents(HighScoreScreen* s)
{
    SDL_Event event;
    while (PollGameEvent(&event)) {
        // Key presses carry their unicode for typing; releases of keys and mouse buttons go to
        // HighScoreRelease, with the mouse passed as key -1.
        if (event.type == SDL_KEYDOWN)
            HighScoreKeyPress(s, event.key.keysym.sym, event.key.keysym.unicode);
        else if (event.type == SDL_KEYUP)
            HighScoreRelease(s, event.key.keysym.sym);
        else if (event.type == SDL_MOUSEBUTTONUP)
            HighScoreRelease(s, -1);
    }
}

void RunHighScoreScreen(int afterGame)
{
    HighScoreScreen s = {};
    s.scoreFile = scoreFilePath;
    s.sendScore = SendScoreMessage;
    HighScoreEnter(&s, afterGame);
    HighScoreTexts texts = {};
    FrameClockReset();
    LogScreen("high scores");
    while (!s.leave) {
        BeginScreenFrame();
        HandleHighScoreEvents(&s);
        if (s.leave)
            break;
        if (s.textsChanged) {
            BuildHighScoreTexts(&texts, s.textTable);
            s.textsChanged = 0;
        }
        DrawHighScoreScreen(&s, &texts);
        // Advanced after drawing, so the frame just drawn used the counter from before this step.
        HighScoreAdvance(&s, frameClock.factor);
        FinishScreenFrame(1);
    }
    HighScoreLeave(&s);
    CloseHighScoreTexts(&texts);
}
