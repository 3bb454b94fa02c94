// Levels of a level file: the cell grid of each level and the list that owns them.
#ifndef KV_CORE_LEVEL_H
#define KV_CORE_LEVEL_H

#include <stdint.h>

enum CellType {
    CellVoid = 0,
    CellMud = 1,
    CellStone = 2,
    CellIce = 3,
    CellBallStart = 4,       // param: marble colour 0..5
    CellArrival = 5,         // param: colour 0..5
    CellWall = 6,
    CellHole = 7,
    CellHollow = 8,
    CellBump = 9,
    CellButton = 10,         // param: door group 0..9
    CellDoor = 11,           // param: door group 0..9
    CellTeleporter = 12,     // param: target arrival 0..9
    CellTeleportArrival = 13,// param: arrival number 0..9
    CellSlopePlusY = 14,
    CellSlopeMinusX = 15,
    CellSlopeMinusY = 16,
    CellSlopePlusX = 17,
    CellBonusMud = 21,
    CellBonusStone = 22,
    CellBonusIce = 23,
};

// Bits of LevelCell::walls on solid-capable cells: the solid sides.
enum WallBits {
    WallHighX = 1,  // side at x = 64 col + 64
    WallHighY = 2,  // side at y = 64 row + 64
    WallLowX = 4,   // side at x = 64 col
    WallLowY = 8,   // side at y = 64 row
};

enum {
    CellUnits = 64,        // world units per cell
    LevelMaxColumns = 32,  // the board geometry merges runs in 32 x 32 buffers
    LevelMaxRows = 32,
    MaxBalls = 6,
    MaxColours = 6,
    MaxGroups = 10,        // buttons, door groups, teleporter arrivals
    MaxDoorCells = 64,     // per door group
    MaxBonuses = 8,
    FloorTileCount = 15,   // tiles of the mud and ice strips
};

// Four bytes, the same in the file and in memory.
struct LevelCell {
    uint8_t type;   // CellType
    uint8_t walls;  // WallBits on solid-capable cells; the tile index on mud and ice
    uint8_t param;  // colour, group or target
    uint8_t state;  // buttons: pressed; doors: open (reset at level set-up)
};
static_assert(sizeof(LevelCell) == 4, "LevelCell is a 4-byte file record");

struct Level {
    uint32_t width;      // columns
    uint32_t height;     // rows
    uint32_t timeLimit;  // seconds
    LevelCell* cells;    // width x height, row-major; owned
    Level* next;
};

struct LevelList {
    Level* first;
    int32_t count;
};

extern LevelList levelList;

// The level file of each difficulty (EASY, NORMAL, HARD) as a PakPath; HARD
// plays the NORMAL levels.
extern const char* const levelFilePaths[3];

// Resolves the level file of a difficulty out of data.pak and loads it.
int LoadDifficultyLevels(int difficulty);
// Reads a level file (a plain path). Returns 1 on success; on any failure
// writes one line to stderr, leaves the list empty and returns 0.
int LevelFileLoad(const char* path);
// A new level of stone cells with a 120 s limit, appended to the list.
// Null when width x height cells cannot be allocated.
Level* LevelCreate(uint32_t width, uint32_t height);
void LevelFillCells(Level* level, int type);
void LevelListClear();
// The cell at (x, y), or null outside the board (the board's outside).
LevelCell* LevelCellAt(const Level* level, int x, int y);
// The level at a 0-based index of the list, or null.
Level* LevelAt(int index);

// Rebuilds the run-time objects of gameState.play.level (marbles, buttons,
// doors, teleporter arrivals, bonuses), closes the doors and levels the board.
void LevelSetup();

#endif
