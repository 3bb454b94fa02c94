// The board's static geometry worked out without OpenGL: the scale of a
// level in the scene, which cells lie next to ice, the merged runs of wall,
// door and edge faces and the merged rectangles of equal floor. The display
// list builder (render/board_lists.cpp) turns these records into primitives.
#ifndef KV_RENDER_BOARD_GEOMETRY_H
#define KV_RENDER_BOARD_GEOMETRY_H

#include <vector>

#include "core/level.h"

// Scale and centring of a board in the scene: the longer side spans 1.0
// from -0.5, the shorter one is centred by the offset.
struct BoardMetrics {
    float cellSize;     // S = 1 / max(columns, rows)
    float wallHeight;   // H = S / 2
    float crackMargin;  // e = S / 640, widens floor quads so no crack shows between them
    float offsetX;      // shift along x that centres a board with more rows than columns
    float offsetZ;      // shift along z that centres a board with more columns than rows
};

BoardMetrics ComputeBoardMetrics(uint32_t columns, uint32_t rows);

// The largest board the merge buffers hold; BuildBoardLists refuses a larger one.
enum { BoardMaxColumns = LevelMaxColumns, BoardMaxRows = LevelMaxRows };
bool BoardFitsMergeBuffers(const Level* level);

// The type a cell is drawn as: bonus cells as the floor under them, and
// mud or ice whose tile index is outside the strip as stone (it plays as stone).
int GeometryType(const LevelCell& cell);

// Plain ice (tile 0, bonus or not): drawn alone in the ice list, blended over
// the mirror image, and never in the board list.
bool IsPlainIce(const LevelCell& cell);

// The mud and ice tiles merged into rectangles, in drawing order (tile 0 of
// ice is left to the ice list), and the tiles drawn one quad per cell.
enum { MergedTileCount = 5, CellTileCount = 10 };
extern const int MergedTileOrder[MergedTileCount];
extern const int CellTileOrder[CellTileCount];

// Whether the cell's floor is drawn in the board list as stone or as a mud or
// ice tile.
bool FloorInBoardList(const LevelCell& cell);

// The flank triangles a slope cell gets from its side mask: bit 1 the flank
// at the lower x or z, bit 2 the one at the higher (x for slopes running
// along y, z for slopes running along x). 0 for other cells.
enum { SlopeFlankLow = 1, SlopeFlankHigh = 2 };
int SlopeFlanks(const LevelCell& cell);

// A cell that is not a pad or hollow and touches ice, diagonals included.
bool NearIce(const Level* level, int column, int row);

enum FaceSide { FaceMinusZ, FacePlusZ, FaceMinusX, FacePlusX };

// One vertical face of `length` cells. For -z and +z faces the run goes
// along the row from `column`; for -x and +x faces it goes along the column
// and `row` is the row after the run (the emitter's convention).
struct BoardFace {
    int side;    // FaceSide
    int column;
    int row;
    int length;
};

// The side faces of walls (type CellWall; group is ignored) or doors (type
// CellDoor of `group`). With `all` unset, only the faces of NearIce cells
// that are not on the board's outer border.
void CollectSideFaces(const Level* level, int type, int group, bool all,
                      std::vector<BoardFace>& out);

// The skirt faces: every side of a non-void cell whose neighbour is void or
// off the board.
void CollectEdgeFaces(const Level* level, std::vector<BoardFace>& out);

// A floor or top rectangle in cells.
struct FloorRect {
    int column, row, width, depth;
};

// What a floor rectangle merges: cells drawn as `type`, with `variant` the
// tile of mud and ice and the group of doors (ignored for stone and walls).
struct FloorKey {
    int type;
    int variant;
};

bool CellMatchesKey(const LevelCell& cell, const FloorKey& key);

// Horizontal runs of matching cells, then runs of the same start and width
// in consecutive rows joined into one rectangle. Appends nothing for a board
// beyond the merge buffers.
void CollectFloorRects(const Level* level, const FloorKey& key, std::vector<FloorRect>& out);

#endif
