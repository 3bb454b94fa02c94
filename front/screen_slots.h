// The load and save screens: six saved-game slots and a back entry.
#ifndef KV_FRONT_SCREEN_SLOTS_H
#define KV_FRONT_SCREEN_SLOTS_H

#include "front/screen_frame.h"
#include "store/save_game.h"

enum {
    SLOT_BACK = SaveSlotCount,  // the selection of the back entry
    SLOT_ROWS = SaveSlotCount + 1,
    SLOT_ROW_HEIGHT = 24,
};

// The row under a pointer at y: rows are 24 pixels high from 0.55 x height.
// -1 when the pointer is not strictly inside the seven rows.
int SlotRowAtPointer(int y, int screenHeight);

struct SlotScreen {
    int loading;         // the load screen (else the save screen)
    int selection;       // 0..5 a slot, 6 the back entry
    int leave;
    int result;          // 1 when a slot was written or loaded
    int levelCounts[3];  // levels in the file of each difficulty, 0 when unreadable
    int used[SaveSlotCount];  // save screen: slots that hold a game
    int asking;          // save screen: asking before saving over a used slot
    int answerYes;       // the answer selected while asking (No first)
};

// A key release (key), or a mouse button release (key -1). Confirming a slot
// writes it or loads it into the game; saving over a used slot asks first,
// where Left, Right, Up and Down change the answer, Return gives it, and
// Escape or a click takes the question back.
void SlotScreenRelease(SlotScreen* s, int key);

// A saved game the level files can honour: a difficulty of 0..2, a level
// index below the level count of that difficulty's file, at least one life.
int SaveSlotPlayable(const SaveSlot& slot, const int levelCounts[3]);
// Levels in the level file of a difficulty, read apart from the levels of a
// game in progress; 0 when the file cannot be read.
int CountDifficultyLevels(int difficulty);
// Copies level index, difficulty, lives and score into the game, and whether
// it began at the level select into the next StartGame.
void LoadSlotIntoGame(const SaveSlot& slot);

// A slot's line: "Empty", or the level number and difficulty with the
// language's own punctuation between them.
void FormatSlotLine(const SaveSlot& slot, ScreenLine* line);

// 1 when a slot was written, else 0.
int RunSaveScreen();
// 1 when a slot was loaded into gameState, else 0.
int RunLoadScreen();

#endif
