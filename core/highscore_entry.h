// One high-score entry as stored in "score.zev". The record sits below the
// file code because the play state carries the game's own entry.
#ifndef KV_CORE_HIGHSCORE_ENTRY_H
#define KV_CORE_HIGHSCORE_ENTRY_H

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

#endif
