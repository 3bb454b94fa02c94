/*
 * Turns a level grid into render geometry: board scale and centring, the type each cell is drawn
 * as, slope flanks, ice reflection tests, runs of wall faces along rows and columns, and floor
 * rectangles merged from matching runs in successive rows. GeometryType is the mapping that the
 * face and floor tests share. The three collectors return at once unless BoardFitsMergeBuffers
 * accepts the level. They append to the caller's vector without clearing it.
 */
#include "render/board_geometry.h"

BoardMetrics ComputeBoardMetrics(uint32_t columns, uint32_t rows)
{
    BoardMetrics m = {};
    // The longer side sets the scale so the board fits a unit span, making cellSize 1 / longer. A
    // board with no cells is treated as one cell long.
    uint32_t longer = columns > rows ? columns : rows;
    if (longer == 0)
        longer = 1;
    const float span = (float)(CellUnits * longer);
    m.cellSize = CellUnits / span;
    m.wallHeight = (CellUnits / 2) / span;
    m.crackMargin = 0.1f / span;
    // The shorter side is centred. With 10 columns and 5 rows, offsetZ = 5 × 0.5 / 10 = 0.25 of
    // the span. A square board leaves both offsets at 0.
    if (columns > rows)
        m.offsetZ = (float)(columns - rows) * CellUnits * 0.5f / (float)(CellUnits * columns);
    else if (rows > columns)
        m.offsetX = (float)(rows - columns) * CellUnits * 0.5f / (float)(CellUnits * rows);
    return m;
}

bool BoardFitsMergeBuffers(const Level* level)
{
    // The collectors index cells as row * width + column, and CollectFloorRects uses fixed per-row
    // buffers. A level therefore needs cells and a size within BoardMaxColumns by BoardMaxRows.
    return level && level->cells && level->width >= 1 && level->height >= 1
        && level->width <= BoardMaxColumns && level->height <= BoardMaxRows;
}

int GeometryType(const LevelCell& cell)
{
    int type = cell.type;
    // Bonus mud through bonus ice are drawn as the types 20 below them. Mud or ice whose walls
    // value reaches FloorTileCount is drawn as stone.
    if (type >= CellBonusMud && type <= CellBonusIce)
        type -= 20;
    if ((type == CellMud || type == CellIce) && cell.walls >= FloorTileCount)
        return CellStone;
    if (type >= 18 && type <= 20)  // plain floors without a look of their own
        return CellStone;
    return type;
}

bool IsPlainIce(const LevelCell& cell)
{
    return (cell.type == CellIce || cell.type == CellBonusIce) && cell.walls == 0;
}

// MergedTileOrder holds each of the values 0 to 4 once, and CellTileOrder each of 5 to 14 once.
const int MergedTileOrder[MergedTileCount] = {0, 1, 3, 4, 2};
const int CellTileOrder[CellTileCount] = {5, 6, 8, 7, 12, 9, 11, 10, 13, 14};

bool FloorInBoardList(const LevelCell& cell)
{
    const int type = GeometryType(cell);
    if (type == CellStone)
        return true;
    // Stone always goes in the board list. Mud and ice go in too, except ice with no walls.
    return (type == CellMud || type == CellIce) && !IsPlainIce(cell);
}

int SlopeFlanks(const LevelCell& cell)
{
    const int type = GeometryType(cell);
    if (type < CellSlopePlusY || type > CellSlopePlusX)
        return 0;
    // A slope running along z takes its flanks from the x walls; one running along x takes them
    // from the y walls.
    const bool alongZ = type == CellSlopePlusY || type == CellSlopeMinusY;
    int flanks = 0;
    if (cell.walls & (alongZ ? WallLowX : WallLowY))
        flanks |= SlopeFlankLow;
    if (cell.walls & (alongZ ? WallHighX : WallHighY))
        flanks |= SlopeFlankHigh;
    return flanks;
}

static bool IsIce(const Level* level, int column, int row)
{
    const LevelCell* cell = LevelCellAt(level, column, row);
    return cell && (cell->type == CellIce || cell->type == CellBonusIce);
}

bool NearIce(const Level* level, int column, int row)
{
    const LevelCell* cell = LevelCellAt(level, column, row);
    if (!cell)
        return false;
    // A marble in a dent never shows a reflection: the dent hides it.
    if (cell->type == CellBallStart || cell->type == CellArrival || cell->type == CellHollow)
        return false;
    // The test covers the 3×3 block, the cell itself included. A neighbour for which LevelCellAt
    // gives null counts as not ice.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (IsIce(level, column + dx, row + dy))
                return true;
    return false;
}

// ---------------------------------------------------------------------------
// Face runs
// ---------------------------------------------------------------------------

static const int FaceBits[4] = {WallLowY, WallHighY, WallLowX, WallHighX};

static bool OnOuterBorder(const Level* level, int side, int column, int row)
{
    // side follows FaceBits order: -z is row 0, +z the last row, -x column 0, and any other side
    // the last column.
    switch (side) {
    case FaceMinusZ: return row == 0;
    case FacePlusZ: return row == (int)level->height - 1;
    case FaceMinusX: return column == 0;
    default: return column == (int)level->width - 1;
    }
}

struct SideFaceRule {
    int type;
    int group;
    bool all;
};

static bool SideFaceContributes(const Level* level, const SideFaceRule& rule, int side,
                                int column, int row)
{
    const LevelCell& cell = level->cells[row * level->width + column];
    // A face needs a cell drawn as the rule's type with that side's wall bit set, and a door must
    // also be in the rule's group. With all false, only faces of cells near ice that are not on
    // the board's outer edge count.
    if (GeometryType(cell) != rule.type || !(cell.walls & FaceBits[side]))
        return false;
    if (rule.type == CellDoor && cell.param != rule.group)
        return false;
    if (rule.all)
        return true;
    return NearIce(level, column, row) && !OnOuterBorder(level, side, column, row);
}

static bool EdgeFaceContributes(const Level* level, int side, int column, int row)
{
    // dx and dy give the neighbour across each side in FaceBits order. A face is an edge when a
    // non-void cell has a void neighbour there, or none at all.
    static const int dx[4] = {0, 0, -1, 1};
    static const int dy[4] = {-1, 1, 0, 0};
    const LevelCell& cell = level->cells[row * level->width + column];
    if (GeometryType(cell) == CellVoid)
        return false;
    const LevelCell* next = LevelCellAt(level, column + dx[side], row + dy[side]);
    return !next || GeometryType(*next) == CellVoid;
}

typedef bool (*FaceTest)(const Level*, const void* rule, int side, int column, int row);

// Rows for the -z and +z faces, columns for the -x and +x faces; a run ends at
// the first cell that does not contribute and at the end of its line.
static void CollectRuns(const Level* level, FaceTest test, const void* rule,
                        std::vector<BoardFace>& out)
{
    const int columns = (int)level->width, rows = (int)level->height;
    for (int side = FaceMinusZ; side <= FacePlusX; ++side) {
        const bool alongRow = side == FaceMinusZ || side == FacePlusZ;
        const int lines = alongRow ? rows : columns;
        const int cells = alongRow ? columns : rows;
        for (int line = 0; line < lines; ++line) {
            int start = -1;
            // i runs one past the line, so a run that reaches the end is closed by the same code
            // as one ended by a gap. Cells 2–4 on and 5 off give a run that starts at 2 with
            // length 3.
            for (int i = 0; i <= cells; ++i) {
                const int column = alongRow ? i : line, row = alongRow ? line : i;
                const bool on = i < cells && test(level, rule, side, column, row);
                if (on && start < 0)
                    start = i;
                if (on || start < 0)
                    continue;
                if (alongRow)
                    out.push_back({side, start, line, i - start});
                else
                    out.push_back({side, line, i, i - start});
                start = -1;
            }
        }
    }
}

static bool SideTest(const Level* level, const void* rule, int side, int column, int row)
{
    return SideFaceContributes(level, *(const SideFaceRule*)rule, side, column, row);
}

static bool EdgeTest(const Level* level, const void*, int side, int column, int row)
{
    return EdgeFaceContributes(level, side, column, row);
}

void CollectSideFaces(const Level* level, int type, int group, bool all,
                      std::vector<BoardFace>& out)
{
    if (!BoardFitsMergeBuffers(level))
        return;
    // rule lives in this frame and is passed to CollectRuns untyped; SideTest casts it back.
    SideFaceRule rule = {type, group, all};
    CollectRuns(level, SideTest, &rule, out);
}

void CollectEdgeFaces(const Level* level, std::vector<BoardFace>& out)
{
    if (!BoardFitsMergeBuffers(level))
        return;
    CollectRuns(level, EdgeTest, nullptr, out);
}

// ---------------------------------------------------------------------------
// Floor rectangles
// ---------------------------------------------------------------------------

bool CellMatchesKey(const LevelCell& cell, const FloorKey& key)
{
    const int type = GeometryType(cell);
    if (type != key.type)
        return false;
    switch (type) {
    case CellMud:
    // Mud and ice merge only with the same walls value, and doors only with the same param; any
    // other type matches on type alone.
    case CellIce: return cell.walls == key.variant;
    case CellDoor: return cell.param == key.variant;
    default: return true;
    }
}

struct MergeRect {
    FloorRect rect;
    // Set once a run in the next row has taken this rect over, so the rect is not output itself.
    bool absorbed;
};

// A row of n cells holds at most (n + 1) / 2 separate runs, so a row of the
// widest board fits.
enum { MergeMaxRuns = (BoardMaxColumns + 1) / 2 };

struct MergeRow {
    int count;
    MergeRect runs[MergeMaxRuns];
};

static void FindRuns(const Level* level, const FloorKey& key, int row, MergeRow& out)
{
    out.count = 0;
    const int columns = (int)level->width;
    int start = -1;
    for (int column = 0; column <= columns; ++column) {
        const bool on = column < columns
            && CellMatchesKey(level->cells[row * columns + column], key);
        if (on && start < 0)
            start = column;
        if (on || start < 0)
            continue;
        // The cap cannot be reached on a level that BoardFitsMergeBuffers accepted; it keeps
        // writes inside runs[].
        if (out.count < MergeMaxRuns)
            out.runs[out.count++] = {{start, row, column - start, 1}, false};
        start = -1;
    }
}

static void AbsorbPreviousRow(MergeRow& previous, MergeRow& current)
{
    for (int i = 0; i < current.count; ++i) {
        FloorRect& rect = current.runs[i].rect;
        for (int j = 0; j < previous.count; ++j) {
            MergeRect& above = previous.runs[j];
            // A run takes over the first run above with the same column and width that is not yet
            // taken. It inherits that run's top row and adds one to its depth. The absorbed flag
            // lets each rect above be taken at most once.
            if (above.absorbed || above.rect.column != rect.column
                || above.rect.width != rect.width)
                continue;
            above.absorbed = true;
            rect.row = above.rect.row;
            rect.depth = above.rect.depth + 1;
            break;
        }
    }
}

void CollectFloorRects(const Level* level, const FloorKey& key, std::vector<FloorRect>& out)
{
    if (!BoardFitsMergeBuffers(level))
        return;
    // The buffer is static and reused by each call; only the first rowCount rows are refilled.
    static MergeRow rows[BoardMaxRows];
    const int rowCount = (int)level->height;
    for (int row = 0; row < rowCount; ++row) {
        FindRuns(level, key, row, rows[row]);
        if (row > 0)
            AbsorbPreviousRow(rows[row - 1], rows[row]);
    }
    // Only rects that no lower row absorbed are output. Three rows, each with a run at column 2 of
    // width 3, end as one rect at row 0 with depth 3, output from row 2.
    for (int row = 0; row < rowCount; ++row)
        for (int i = 0; i < rows[row].count; ++i)
            if (!rows[row].runs[i].absorbed)
                out.push_back(rows[row].runs[i].rect);
}
