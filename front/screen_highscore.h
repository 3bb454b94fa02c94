// The high-score screen: the EASY and NORMAL tables in rotation, and after a
// game the entry of the player's name when the score made a table.
#ifndef KV_FRONT_SCREEN_HIGHSCORE_H
#define KV_FRONT_SCREEN_HIGHSCORE_H

#include <stdint.h>

#include "store/highscore.h"

enum {
    HIGHSCORE_NAME_CHARS = HighScoreNameUnits - 1,
    HIGHSCORE_ROTATION = 512,  // scroll counts per table
    HIGHSCORE_ROW_HEIGHT = 24,
    HIGHSCORE_REFUSAL_TICKS = 180,  // how long an empty name's refusal shows
};

typedef bool (*ScoreSender)(const char* name, const char* word, uint32_t score);

// The screen's state apart from its texts, so that the rules of name entry
// and rotation run on synthetic events.
struct HighScoreScreen {
    int afterGame;        // entered at the end of a game
    int shownTable;       // the table the rotation is on
    int textTable;        // the table the texts show (F1 shows the reset one)
    float scrollCounter;  // 0..512, one rotation step per frame at factor 1
    int entryMode;        // a name is being typed
    int rank;             // the rank being named, -1 when none
    uint16_t name[HighScoreNameUnits];
    int nameLength;
    int leave;            // the player has left
    int textsChanged;     // the texts must be built again
    float nameRefused;    // ticks left of the line asking for a name first
    const char* scoreFile;  // "score.zev"
    ScoreSender sendScore;  // SendScoreMessage; tests put their own
};

// Inserts the game's candidate after a game and opens name entry when it
// made the table of the current difficulty.
void HighScoreEnter(HighScoreScreen* s, int afterGame);
// A key press: typed into the name at once while a name is typed, so that
// every key of a frame counts, however many a slow frame gathers.
void HighScoreKeyPress(HighScoreScreen* s, int key, uint16_t unicode);
// A key release (key), or a mouse button release (key -1).
void HighScoreRelease(HighScoreScreen* s, int key);
// Every pending event of the frame, in order.
void HandleHighScoreEvents(HighScoreScreen* s);
// Scroll counter and table rotation, outside name entry.
void HighScoreAdvance(HighScoreScreen* s, float factor);
// Vertical offset of the rows: they slide in from below, hold, slide out.
float HighScoreScrollOffset(const HighScoreScreen* s, int screenHeight);
// Writes the file when the screen was entered after a game.
void HighScoreLeave(HighScoreScreen* s);

// Top of the first row: the ten rows end just above the footer line, so
// that the headings over them clear the logo of the backdrop.
int HighScoreRowsTop(int screenHeight);

// "EASY", "NORMAL" or "HARD".
const char* DifficultyWord(int difficulty);

void RunHighScoreScreen(int afterGame);

#endif
