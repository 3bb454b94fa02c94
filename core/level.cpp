/*
 * Reads level files into levelList, a singly linked list of heap-allocated levels with a running
 * count, and gives access to a level by position and to a cell by coordinates. A file is a
 * little-endian level count followed by level records, each a 12-byte header and then width ×
 * height raw LevelCell records in row order. Each record is appended to the list as it is read and
 * then checked for playability. Any failure clears the whole list, so a loaded list is either the
 * entire file or empty.
 */
#include "core/level.h"

#include <stdio.h>
#include <new>

#include "res/pak.h"

// Empty until a file is loaded; count always equals the number of nodes reachable from first.
LevelList levelList = {nullptr, 0};

const char* const levelFilePaths[3] = {
    "zip:data.pak,data/level/demo_easy.lvl",
    "zip:data.pak,data/level/demo_normal.lvl",
    "zip:data.pak,data/level/demo_normal.lvl",
};

namespace {

const uint32_t LevelHeaderBytes = 12;  // width, height, time limit

// Assembles the value little-endian, so the file reads the same on any host; bytes 01 00 00 00
// give 1.
bool ReadU32(FILE* file, uint32_t* value)
{
    unsigned char b[4];
    if (fread(b, 1, 4, file) != 4)
        return false;
    *value = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
    return true;
}

// Leaves the file at its start, ready for the first read; -1 if either seek fails.
long FileLength(FILE* file)
{
    if (fseek(file, 0, SEEK_END) != 0)
        return -1;
    long length = ftell(file);
    if (fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return length;
}

bool IsMudOrIce(int type)
{
    return type == CellMud || type == CellIce || type == CellBonusMud || type == CellBonusIce;
}

// The limits of the play state and of the board geometry, checked once so
// that play and drawing can index by a cell's param without looking again.
bool LevelIsPlayable(const Level* level)
{
    int starts = 0;
    int doorCells[MaxGroups] = {};
    bool hasArrival[MaxGroups] = {};
    uint32_t cellCount = level->width * level->height;
    for (uint32_t i = 0; i < cellCount; ++i) {
        const LevelCell& cell = level->cells[i];
        switch (cell.type) {
        case CellBallStart:
            if (cell.param >= MaxColours || ++starts > MaxBalls)
                return false;
            break;
        case CellArrival:
            if (cell.param >= MaxColours)
                return false;
            break;
        case CellButton:
        case CellTeleporter:
            if (cell.param >= MaxGroups)
                return false;
            break;
        case CellDoor:
            if (cell.param >= MaxGroups || ++doorCells[cell.param] > MaxDoorCells)
                return false;
            break;
        case CellTeleportArrival:
            if (cell.param >= MaxGroups)
                return false;
            hasArrival[cell.param] = true;
            break;
        default:
            if (IsMudOrIce(cell.type) && cell.walls >= FloorTileCount)
                return false;
            break;
        }
    }
    // A second pass, because an arrival may come after its teleporter in cell order.
    for (uint32_t i = 0; i < cellCount; ++i) {
        const LevelCell& cell = level->cells[i];
        if (cell.type == CellTeleporter && !hasArrival[cell.param])
            return false;
    }
    return true;
}

// Reads one level record; `remaining` is what is left of the file.
bool ReadLevel(FILE* file, long* remaining)
{
    uint32_t width, height, timeLimit;
    if (*remaining < (long)LevelHeaderBytes || !ReadU32(file, &width) || !ReadU32(file, &height)
        || !ReadU32(file, &timeLimit))
        return false;
    *remaining -= LevelHeaderBytes;
    if (width == 0 || height == 0 || width > LevelMaxColumns || height > LevelMaxRows)
        return false;
    // Checked against what is left of the file before allocating, so a header that claims a large
    // board cannot make fread run past the data.
    size_t cellBytes = (size_t)width * height * sizeof(LevelCell);
    if ((size_t)*remaining < cellBytes)
        return false;
    // The level is already in levelList here, so a failed read or check below leaves it there for
    // LevelFileLoad to clear.
    Level* level = LevelCreate(width, height);
    if (!level)
        return false;
    level->timeLimit = timeLimit;
    if (fread(level->cells, 1, cellBytes, file) != cellBytes)
        return false;
    *remaining -= (long)cellBytes;
    return LevelIsPlayable(level);
}

bool ReadLevels(FILE* file)
{
    long remaining = FileLength(file);
    uint32_t rawCount;
    if (remaining < 4 || !ReadU32(file, &rawCount))
        return false;
    remaining -= 4;
    // Read as signed, so a huge unsigned count becomes negative and is refused. Every level needs
    // at least its 12-byte header: a 100-byte file leaves 96 bytes after the count, allowing at
    // most 8 levels.
    int32_t count = (int32_t)rawCount;
    // Nothing to play, or more levels than the file has room for.
    if (count <= 0 || (long)count > remaining / (long)LevelHeaderBytes)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadLevel(file, &remaining))
            return false;
    }
    return true;
}

}  // namespace

int LevelFileLoad(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (!file) {
        fprintf(stderr, "Level File %s not found...\n", path);
        return 0;
    }
    // Cleared before reading, so levels from an earlier file never mix with the new ones, even
    // when this read fails.
    LevelListClear();
    bool ok = ReadLevels(file);
    fclose(file);
    if (!ok) {
        // A half-read list is never played: leave nothing behind.
        LevelListClear();
        fprintf(stderr, "Error while reading Level File %s\n", path);
        return 0;
    }
    return 1;
}

int LoadDifficultyLevels(int difficulty)
{
    // A difficulty outside 0..2 falls back to the first path.
    if (difficulty < 0 || difficulty > 2)
        difficulty = 0;
    // On failure the path holds the locator itself, which then fails to open
    // and is reported by the loader.
    char path[PAK_PATH_MAX];
    ResolvePakPath(levelFilePaths[difficulty], path);
    return LevelFileLoad(path);
}

Level* LevelCreate(uint32_t width, uint32_t height)
{
    // Starts with a 120 time limit; cells and next start null.
    Level* level = new (std::nothrow) Level{width, height, 120, nullptr, nullptr};
    if (!level)
        return nullptr;
    level->cells = new (std::nothrow) LevelCell[(size_t)width * height];
    if (!level->cells) {
        delete level;
        return nullptr;
    }
    // Every cell starts as stone with its other three bytes zero.
    LevelFillCells(level, CellStone);
    // Walks to the tail so that levels keep their file order, which LevelAt relies on; each append
    // costs a walk of the whole list.
    Level** tail = &levelList.first;
    while (*tail)
        tail = &(*tail)->next;
    *tail = level;
    ++levelList.count;
    return level;
}

void LevelFillCells(Level* level, int type)
{
    size_t cellCount = (size_t)level->width * level->height;
    for (size_t i = 0; i < cellCount; ++i)
        level->cells[i] = LevelCell{(uint8_t)type, 0, 0, 0};
}

void LevelListClear()
{
    Level* level = levelList.first;
    while (level) {
        Level* next = level->next;
        delete[] level->cells;
        delete level;
        level = next;
    }
    levelList.first = nullptr;
    levelList.count = 0;
}

LevelCell* LevelCellAt(const Level* level, int x, int y)
{
    // Null for a null level or for coordinates off the board; otherwise the cell at row-major
    // index y * width + x.
    if (!level || x < 0 || y < 0 || (uint32_t)x >= level->width || (uint32_t)y >= level->height)
        return nullptr;
    return &level->cells[(size_t)y * level->width + x];
}

Level* LevelAt(int index)
{
    if (index < 0)
        return nullptr;
    Level* level = levelList.first;
    // Index 0 is the first level read; an index at or past count runs off the list and gives null.
    for (int i = 0; level && i < index; ++i)
        level = level->next;
    return level;
}
