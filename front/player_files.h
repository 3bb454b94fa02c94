// The files the game writes for the player: score.zev, progress.dat, the
// save slots and screenshots, all in one folder (the working directory for a
// portable copy, the XDG data folder for an installed game).
#ifndef KV_FRONT_PLAYER_FILES_H
#define KV_FRONT_PLAYER_FILES_H

#include <stddef.h>

#include "platform/game_dirs.h"

extern char scoreFilePath[GAME_DIR_MAX];     // "score.zev" until named
extern char progressFilePath[GAME_DIR_MAX];  // "progress.dat" until named

// Names the files in folder ("" or a path ending in '/') and makes its save
// folder. 0 when a name does not fit; the names then stay as they were.
int NamePlayerFiles(const char* folder);

// Writes the window as the next ScreenShotNN.bmp of the player's folder and
// counts it; a failed write is shown to the player.
void TakeNumberedScreenshot();

#endif
