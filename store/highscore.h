// The three high-score tables (EASY, NORMAL, HARD) and their file "score.zev".
#ifndef KV_STORE_HIGHSCORE_H
#define KV_STORE_HIGHSCORE_H

#include <stdint.h>

#include "core/highscore_entry.h"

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
