// The three high-score tables (EASY, NORMAL, HARD) and their file "score.zev".
#ifndef KV_STORE_HIGHSCORE_H
#define KV_STORE_HIGHSCORE_H

#include <stdint.h>

enum {
    HighScoreNameUnits = 21,   // UTF-16 code units of a name, terminator included
    HighScoreRanks = 10,
    HighScoreTableCount = 3,   // one per difficulty
    HighScoreFileSize = 1680,  // 30 entries of 56 bytes
};

// One entry, laid out exactly as the 56 bytes stored in "score.zev".
struct HighScoreEntry {
    uint16_t name[HighScoreNameUnits];  // UTF-16, NUL-terminated, 20 characters at most
    uint16_t unused;                    // padding kept for the file layout
    uint32_t levelIndex;                // level reached, 0-based
    uint32_t score;                     // the sort key
    uint32_t seconds;                   // time used on the last completed level
};
static_assert(sizeof(HighScoreEntry) == 56, "HighScoreEntry is a 56-byte file record");

// highScoreTables[d][rank], highest score first; null until AllocHighScores.
extern HighScoreEntry* highScoreTables[HighScoreTableCount];

void AllocHighScores();
void FreeHighScores();  // safe to call twice
// Reads the file; a missing, short or unreadable file resets all three tables
// to defaults and rewrites it. Returns 1 when the file was read whole.
int LoadHighScores(const char* fileName);
int SaveHighScores(const char* fileName);
void ResetHighScores(int difficulty);
void SetDefaultHighScore(HighScoreEntry* entry);
// Rank 0..9 where the candidate went, or -1 when it is not strictly higher
// than any entry (an equal score goes below the one already there).
int InsertHighScore(const HighScoreEntry& candidate, int difficulty);
void SetHighScoreName(int rank, const uint16_t* name, int difficulty);

#endif
