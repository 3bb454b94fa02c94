// The player's progress, "progress.dat" beside score.zev: per difficulty the
// furthest level reached, per level the best time and best score.
#ifndef KV_STORE_PROGRESS_H
#define KV_STORE_PROGRESS_H

#include <stdint.h>

enum {
    ProgressDifficulties = 3,
    ProgressLevelMax = 100,     // levels of one difficulty the file has room for
    ProgressSecondsMax = 99999, // longer "times" are damage, not play
};
// Seconds of a level never won.
const uint32_t ProgressNoRecord = 0xFFFFFFFFu;

struct LevelRecord {
    uint32_t seconds;  // best time, ProgressNoRecord when never won
    uint32_t score;    // best score the level brought
};

struct Progress {
    uint32_t reached[ProgressDifficulties];  // levels 0..reached-1 were reached
    LevelRecord best[ProgressDifficulties][ProgressLevelMax];
};

extern Progress playerProgress;

void ClearProgress(Progress& p);
// Reads the file into p. A missing, short, long, foreign or damaged file (or
// one with a value out of range) clears p and is replaced by an empty file.
// 1 when the file was read whole.
int LoadProgress(const char* fileName, Progress& p);
// Crash-safe write; 1 on success.
int SaveProgress(const char* fileName, const Progress& p);
// Both return 1 when p changed. Out-of-range arguments change nothing.
int NoteLevelReached(Progress& p, int difficulty, int levelIndex);
int NoteLevelWon(Progress& p, int difficulty, int levelIndex, uint32_t seconds, uint32_t score);

#endif
