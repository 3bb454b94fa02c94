// The rules of play, one tick at a time, on gameState.play.
#ifndef KV_SIM_RULES_H
#define KV_SIM_RULES_H

#include <stdint.h>

#include "core/play_state.h"

enum GameResult { GameLost = 0, GameContinue = 1, GameWon = 2 };

enum { ExtraLifeThresholdCount = 12 };
extern const uint32_t extraLifeThresholds[ExtraLifeThresholdCount];

// Lives at the start of a game, by difficulty (EASY, NORMAL, HARD).
int StartingLives(int difficulty);

// Puts the play state at level startIndex of levelList. A new game
// (startIndex 0) gets the difficulty's lives and a score of 0; a loaded game
// keeps the lives and score already in the play state. Sets the level up.
// Returns 0 when the list has no level at that index.
int BeginGame(int startIndex);

// The per-tick rules: GameLost, GameContinue or GameWon. The restarts and
// screens it triggers go through the seam.
int GameUpdate();
void RestartLevel();
// Returns 0 when the current level was the last one.
int NextLevel(int livesGained);
// The level-completion score: 100, 10 per second left, and a life for each
// extra-life threshold reached since lifeScoreMark (which then moves up to
// the new score).
void ScoreLevel(HighScoreEntry& candidate, uint32_t seconds, uint32_t timeLimit, int32_t& lives,
                int levelIndex, uint32_t& lifeScoreMark);
// ScoreLevel on the current level of gameState.play; returns the lives gained.
int ScoreCurrentLevel();

#endif
