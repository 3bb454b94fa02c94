/*
 * Packs the running game into slot files and reads every slot back into saveSlots. A file is four
 * little-endian 32-bit words, optionally followed by a tag and a flags word. Slot paths are built
 * from the folder last given to SetSaveGameFolder, which starts empty.
 */
#include "store/save_game.h"

#include <stdio.h>

#include "core/state.h"
#include "platform/game_dirs.h"
#include "platform/safe_file.h"

SaveSlot saveSlots[SaveSlotCount];

// Room for any folder that fits saveFolder plus the 15 characters of "save/saveNN.sav" and the
// terminator.
enum { SaveNameMax = GAME_DIR_MAX + 32 };
static char saveFolder[GAME_DIR_MAX];

namespace {

// Least significant byte first, so 0x01020304 is stored as 04 03 02 01 on any host.
void PutU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char)(v >> (8 * i));
}

uint32_t GetU32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// "KVX1": marks the extension, so that stray bytes after an old slot are no flags.
const unsigned char ExtensionTag[4] = {'K', 'V', 'X', '1'};

// Flags count only in a file of at least 24 bytes whose bytes 16..19 match the tag; a stored 0x7
// yields 1.
uint32_t ExtensionFlags(const unsigned char* bytes, size_t length)
{
    if (length < SaveExtendedFileSize)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (bytes[SaveFileSize + i] != ExtensionTag[i])
            return 0;
    return GetU32(bytes + SaveFileSize + 4) & SaveFromLevelSelect;
}

}  // namespace

int SetSaveGameFolder(const char* folder)
{
    int n = snprintf(saveFolder, sizeof saveFolder, "%s", folder ? folder : "");
    // On truncation the folder is emptied rather than kept as a cut-off path.
    if (n < 0 || (size_t)n >= sizeof saveFolder) {
        saveFolder[0] = '\0';
        return 0;
    }
    return 1;
}

int SaveSlotFileName(int slot, char* out, size_t outSize)
{
    if (slot < 0 || slot >= SaveSlotCount || !out || outSize == 0)
        return 0;
    // Slot 3 with folder "dir/" gives "dir/save/save03.sav".
    int n = snprintf(out, outSize, "%s%s%02d%s", saveFolder, "save/save", slot, ".sav");
    return n > 0 && (size_t)n < outSize;
}

int WriteSaveGame(int slot, uint32_t flags)
{
    char name[SaveNameMax];
    if (!SaveSlotFileName(slot, name, sizeof name))
        return 0;
    const PlayState& ps = gameState.play;
    unsigned char bytes[SaveExtendedFileSize];
    PutU32(bytes, (uint32_t)ps.levelIndex);
    PutU32(bytes + 4, (uint32_t)gameState.difficulty);
    PutU32(bytes + 8, (uint32_t)ps.lives);
    PutU32(bytes + 12, ps.candidate.score);
    for (int i = 0; i < 4; ++i)
        bytes[SaveFileSize + i] = ExtensionTag[i];
    PutU32(bytes + SaveFileSize + 4, flags);
    return WriteFileSafely(name, bytes, sizeof bytes);
}

void ReadSaveSlots()
{
    for (int slot = 0; slot < SaveSlotCount; ++slot) {
        SaveSlot& s = saveSlots[slot];
        char name[SaveNameMax];
        // A bad slot number or an oversized name reads the same as a missing file.
        FILE* file = SaveSlotFileName(slot, name, sizeof name) ? fopen(name, "rb") : nullptr;
        if (!file) {
            s.slot = -1;
            continue;
        }
        unsigned char bytes[SaveExtendedFileSize];
        // A longer file's extra bytes are ignored.
        size_t length = fread(bytes, 1, sizeof bytes, file);
        fclose(file);
        if (length < SaveFileSize) {
            // A cut-off slot would load a game from bytes that were never written.
            s = SaveSlot{-1, 0, 0, 0, 0, 0};
            continue;
        }
        s.slot = slot;
        s.levelIndex = GetU32(bytes);
        s.difficulty = GetU32(bytes + 4);
        // Cast back to signed, so lives of -1, stored as 0xFFFFFFFF, round-trip.
        s.lives = (int32_t)GetU32(bytes + 8);
        s.score = GetU32(bytes + 12);
        s.flags = ExtensionFlags(bytes, length);
    }
}
