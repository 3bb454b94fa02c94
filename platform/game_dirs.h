// Where the game reads its data and keeps the player's files.
//
// A portable copy (the build's run directory, an unpacked archive): the
// working directory holds data.pak and config.ini, and everything is read and
// written there.
//
// An installed game: data.pak and the default config.ini come from the
// install data directory, named by KRAVELON_DATA_DIR or found relative to the
// program; the player's config.ini lives in $XDG_CONFIG_HOME/kravelon/ (a copy
// of the default made on first start) and every other file the game writes
// (save/, score.zev, progress.dat, screenshots) in $XDG_DATA_HOME/kravelon/.
// Both directories are made private to the player. The working directory is
// left as it is: the player's files are named from GamePlayerDir.
#ifndef KV_PLATFORM_GAME_DIRS_H
#define KV_PLATFORM_GAME_DIRS_H

#include <stddef.h>

enum { GAME_DIR_MAX = 4096 };

// Decides between the two and, for an installed game, makes the player's
// directories and config.ini. 1 on success; 0 after one line on standard
// error saying what could not be made.
int SetUpGameDirs();

// 1 once SetUpGameDirs chose the installed layout.
int GameIsInstalled();

// Prefix for the archive and the loose files of data.pak locators: "" for a
// portable copy (the working directory), else an absolute path ending in '/'.
const char* GameDataDir();

// The player's config.ini: "config.ini", or its absolute path.
const char* GameConfigPath();

// The folder of the player's other files: "" for a portable copy (the
// working directory), else an absolute path ending in '/'.
const char* GamePlayerDir();

// The install data directory for the program at exePath: dataDirEnv when it
// is set and not empty, else fromBin resolved against the program's folder.
// Writes the real, absolute path with a trailing '/'; 0 when it does not exist.
int FindInstallDataDir(const char* dataDirEnv, const char* exePath, const char* fromBin, char* out,
                       size_t outSize);

// An XDG base directory: xdgValue when it is an absolute path (the standard
// ignores relative ones), else home + "/" + fallback. 0 when neither gives an
// absolute path or the result does not fit.
int XdgBaseDir(const char* xdgValue, const char* home, const char* fallback, char* out,
               size_t outSize);

#endif
