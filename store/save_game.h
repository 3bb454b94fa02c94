// The six saved-game slots "save/save00.sav" .. "save/save05.sav", in the
// folder of the player's files.
#ifndef KV_STORE_SAVE_GAME_H
#define KV_STORE_SAVE_GAME_H

#include <stddef.h>
#include <stdint.h>

enum { SaveSlotCount = 6, SaveFileSize = 16 };

// Bytes after the first 16, which older builds never read: a tag and a word
// of flags. A slot without them (or with another tag) is a normal game.
enum { SaveExtensionSize = 8, SaveExtendedFileSize = SaveFileSize + SaveExtensionSize };
enum SaveFlags : uint32_t {
    SaveFromLevelSelect = 1,  // begun at the level select: no high score
};

struct SaveSlot {
    int32_t slot;         // 0..5 when the slot's file exists, -1 when it does not
    uint32_t levelIndex;  // the four values of the file, in file order
    uint32_t difficulty;
    int32_t lives;
    uint32_t score;
    uint32_t flags;       // SaveFlags of the extension, 0 without one
};

extern SaveSlot saveSlots[SaveSlotCount];

// The folder "save/" lies in: "" (the working directory, the start value) or
// a path ending in '/'. Kept until the next call; 0 when it is too long.
int SetSaveGameFolder(const char* folder);
// "<folder>save/saveNN.sav" for slot 0..5; returns 0 for any other slot or
// when the name does not fit.
int SaveSlotFileName(int slot, char* out, size_t outSize);
// Writes the running game's level index, lives and score and the difficulty
// setting, then the extension with flags. Returns 0 when the slot is out of
// range or the file cannot be written.
int WriteSaveGame(int slot, uint32_t flags = 0);
// A slot whose file is missing or shorter than 16 bytes reads as empty (-1).
// Unknown flag bits are dropped: a newer build's flags mean nothing here.
void ReadSaveSlots();

#endif
