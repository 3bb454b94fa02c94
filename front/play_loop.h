// A game from its start to the high-score screen: the play frame the main
// loop runs while a game is shown, its keys and mouse, and the seam through
// which the rules reach the screens, the board and the sounds.
#ifndef KV_FRONT_PLAY_LOOP_H
#define KV_FRONT_PLAY_LOOP_H

#include <stdint.h>

#include <SDL.h>

// Begins a game at level startIndex of the difficulty's level file; 0 is a
// new game. A loaded game keeps the lives and score in the play state. A
// saved game that the level file cannot honour (an index past the last
// level, a difficulty outside EASY..HARD, no life left) starts as a new game.
void StartGame(int startIndex);
// A new game (fresh lives and score) at a level reached before; it does not
// enter the high-score table.
void StartGameFromLevelSelect(int levelIndex);
extern int playFromLevelSelect;  // 1 while such a game runs
// Set when a saved game that began at the level select is loaded: the next
// StartGame takes it over, so that saving and loading does not let such a
// game into the high-score table.
extern int loadedFromLevelSelect;
// One frame of play; the caller swaps the buffers. It runs the ticks of
// 1/60 s that the frame's time (frameClock.elapsedMs) brings due.
void PlayFrame();
// Forgets queued key changes and the time owed to the simulation; the held
// keys start again from SDL's key state, read again by the next play frame.
// A new game starts with this.
void ResetPlayInput();
// Per-tick camera input from the held keys and the mouse drag.
void CameraInput();
// Back to the main menu through the high-score screen.
void EndGame();
// F1, and Restart on the pause page: the level again for one life; nothing
// with the last life.
void RestartLevelForLife();

// The level file of a difficulty, as a PakPath; null outside EASY..HARD.
const char* LevelFileOfDifficulty(int difficulty);
// The level a game starts at: startIndex when the loaded level list has it
// and the play state holds a life to play it with, else 0 (a new game).
int ValidStartIndex(int startIndex);
// Fills the rules' seam with the real screens, board lists and sounds.
void InstallPlaySeam();

// The pieces of a play frame, apart so that tests can drive them.
// Sets gameState.heldKeys from SDL's key state array (indexed by SDLKey).
void SetHeldKeys(const Uint8* keyState);
// The level-skip word, fed with the character of every key press.
void SkipWordCharacter(uint16_t unicode);
// The camera keys held for one tick of dt; 1 when the camera moved.
int CameraKeys(float dt);
// A mouse motion with the button mask; 1 when there was motion.
int CameraDrag(int dx, int dy, int buttons);
// Wheel buttons 4 and 5; 1 when the distance changed.
int WheelZoom(int button);
// One event of the play frame.
void PlayEvent(const SDL_Event& event);
// The play frame's events, one by one, until the menu opens or the game
// ends; the keys and clicks still queued then are dropped.
void PlayEvents();

// The theme of the chapter the current level belongs to: what a display
// re-opened in the middle of a game loads again.
int CurrentLevelTheme();

#endif
