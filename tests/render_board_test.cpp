// The board geometry without OpenGL: scale and centring, the merged face
// runs and floor rectangles, the near-ice rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/board_geometry.h"

namespace {

// A board drawn as text, one character per cell:
//   ' ' void  '.' stone  '%' mud  '~' ice  '*' ice bonus  '#' wall  'o' start
//   '@' arrival  'u' hollow  'O' hole  'd' door of group 0  'e' door of group 1
//   'v' slope +y
struct TestBoard {
    // level points into this vector, so it must not grow after the constructor. A copied TestBoard
    // would still point at the original's cells.
    std::vector<LevelCell> cells;
    Level level;

    explicit TestBoard(const std::vector<std::string>& rows)
    {
        const size_t width = rows[0].size();
        for (const std::string& row : rows) {
            // A row of the wrong width fails the expectation but is still added, so later cells
            // shift.
            EXPECT_EQ(width, row.size());
            for (char c : row)
                cells.push_back(CellFor(c));
        }
        level = {(uint32_t)width, (uint32_t)rows.size(), 60, cells.data(), nullptr};
    }

    // For floor cells the second field also acts as the tile that separates floor keys, as
    // KeysSeparateTilesAndGroups shows. For doors the third field is the group.
    static LevelCell CellFor(char c)
    {
        switch (c) {
        case ' ': return {CellVoid, 0, 0, 0};
        case '%': return {CellMud, 0, 0, 0};
        case '~': return {CellIce, 0, 0, 0};
        case '*': return {CellBonusIce, 0, 0, 0};
        case '#': return {CellWall, 15, 0, 0};
        case 'o': return {CellBallStart, 0, 0, 0};
        case '@': return {CellArrival, 0, 0, 0};
        case 'u': return {CellHollow, 0, 0, 0};
        case 'O': return {CellHole, 0, 0, 0};
        case 'd': return {CellDoor, 15, 0, 0};
        case 'e': return {CellDoor, 15, 1, 0};
        case 'v': return {CellSlopePlusY, 0, 0, 0};
        // '.' and any character not listed become stone.
        default: return {CellStone, 0, 0, 0};
        }
    }

    // Cells are stored row-major, so (column, row) is at row * width + column.
    LevelCell& At(int column, int row) { return cells[row * level.width + column]; }
};

bool SameFace(const BoardFace& a, const BoardFace& b)
{
    // Compares the four fields a face is matched on.
    return a.side == b.side && a.column == b.column && a.row == b.row && a.length == b.length;
}

std::vector<BoardFace> FacesOfSide(const std::vector<BoardFace>& faces, int side)
{
    std::vector<BoardFace> out;
    for (const BoardFace& f : faces)
        if (f.side == side)
            out.push_back(f);
    return out;
}

bool HasFace(const std::vector<BoardFace>& faces, BoardFace face)
{
    return std::any_of(faces.begin(), faces.end(),
                       [&](const BoardFace& f) { return SameFace(f, face); });
}

// CollectFloorRects appends to the vector, so starting from an empty one gives only this key's
// rectangles.
std::vector<FloorRect> Rects(const Level* level, FloorKey key)
{
    std::vector<FloorRect> out;
    CollectFloorRects(level, key, out);
    return out;
}

}  // namespace

TEST(BoardMetrics, ScaleAndCentringFollowTheLongerSide)
{
    struct Case {
        uint32_t columns, rows;
        float cell, wall, offsetX, offsetZ;
    };
    // cell is 1 / max(columns, rows), and wall is half of that. The shorter side is centred: for
    // 20 x 10, the rows span 0.5, so offsetZ = (1 - 0.5) / 2 = 0.25. For 32 x 1, it is (1 - 1/32)
    // / 2 = 31/64.
    const Case cases[] = {
        {20, 10, 0.05f, 0.025f, 0.0f, 0.25f},  // 10 rows span z from -0.5 to 0
        {10, 20, 0.05f, 0.025f, 0.25f, 0.0f},
        {16, 16, 0.0625f, 0.03125f, 0.0f, 0.0f},
        {1, 1, 1.0f, 0.5f, 0.0f, 0.0f},
        {32, 1, 1.0f / 32, 1.0f / 64, 0.0f, 31.0f / 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        const BoardMetrics m = ComputeBoardMetrics(c.columns, c.rows);
        EXPECT_FLOAT_EQ(c.cell, m.cellSize);
        EXPECT_FLOAT_EQ(c.wall, m.wallHeight);
        // The crack margin is cellSize / 640 in every case.
        EXPECT_FLOAT_EQ(m.cellSize / 640, m.crackMargin);
        EXPECT_FLOAT_EQ(c.offsetX, m.offsetX);
        EXPECT_FLOAT_EQ(c.offsetZ, m.offsetZ);
    }
}

TEST(BoardFaces, AStraightWallIsOneFacePerSide)
{
    TestBoard board({".......",
                     ".#####.",
                     "......."});
    for (int c = 1; c <= 5; ++c)
        board.At(c, 1).walls = WallHighY;
    std::vector<BoardFace> faces;
    CollectSideFaces(&board.level, CellWall, 0, true, faces);
    ASSERT_EQ(1u, faces.size());
    EXPECT_TRUE(SameFace({FacePlusZ, 1, 1, 5}, faces[0]));
}

TEST(BoardFaces, RunsBreakAtGapsAndColumnRunsEndOnTheRowAfter)
{
    // Column 1: walls in rows 0-1 and 3; column 3: rows 0-3. Only the -x and
    // +x bits are set, so the rows give no faces.
    TestBoard board({".#.#.",
                     ".#.#.",
                     "...#.",
                     ".#.#."});
    for (LevelCell& cell : board.cells)
        if (cell.type == CellWall)
            cell.walls = WallLowX | WallHighX;
    std::vector<BoardFace> faces;
    CollectSideFaces(&board.level, CellWall, 0, true, faces);
    EXPECT_TRUE(FacesOfSide(faces, FaceMinusZ).empty());
    EXPECT_TRUE(FacesOfSide(faces, FacePlusZ).empty());
    // A run down a column is keyed by the row after its last cell. Rows 0 to 1 of column 1 give
    // row 2 with length 2, and rows 0 to 3 of column 3 give row 4 with length 4.
    const std::vector<BoardFace> expected = {
        {FaceMinusX, 1, 2, 2}, {FaceMinusX, 1, 4, 1}, {FaceMinusX, 3, 4, 4},
        {FacePlusX, 1, 2, 2}, {FacePlusX, 1, 4, 1}, {FacePlusX, 3, 4, 4},
    };
    EXPECT_EQ(expected.size(), faces.size());
    for (const BoardFace& face : expected)
        EXPECT_TRUE(HasFace(faces, face)) << face.side << " " << face.column << "," << face.row;
}

TEST(BoardFaces, NearIceKeepsInnerFacesOfCellsBesideIce)
{
    // The wall row 0 touches ice below it, but its -z faces lie on the
    // board's border; the wall at (4, 2) is two cells from any ice.
    TestBoard board({"#####",
                     ".~~..",
                     "....#"});
    std::vector<BoardFace> all, nearIce;
    CollectSideFaces(&board.level, CellWall, 0, true, all);
    CollectSideFaces(&board.level, CellWall, 0, false, nearIce);
    // With the last argument true, border faces are kept; with it false, they are dropped.
    EXPECT_TRUE(HasFace(all, {FaceMinusZ, 0, 0, 5}));
    EXPECT_TRUE(FacesOfSide(nearIce, FaceMinusZ).empty());
    // Columns 0 to 3 of row 0 touch ice (column 3 diagonally); column 4 does not.
    EXPECT_TRUE(HasFace(nearIce, {FacePlusZ, 0, 0, 4}));
    EXPECT_EQ(1u, FacesOfSide(nearIce, FacePlusZ).size());
    // Only the -x face of (0, 0) and the +x face of (4, 0) lie on the border.
    EXPECT_EQ(3u, FacesOfSide(nearIce, FaceMinusX).size());
    for (const BoardFace& f : nearIce)
        EXPECT_FALSE(f.side == FaceMinusX && f.column == 0);
    for (const BoardFace& f : nearIce)
        EXPECT_NE(4, f.column) << "the wall far from ice has no mirrored face";
}

TEST(BoardFaces, DoorFacesBelongToTheirGroup)
{
    TestBoard board({"..dd.",
                     "..ee.",
                     "....."});
    std::vector<BoardFace> group0, group1, group2;
    // The group argument chooses the door cells: row 0 is group 0, row 1 is group 1, and group 2
    // has no cells.
    CollectSideFaces(&board.level, CellDoor, 0, true, group0);
    CollectSideFaces(&board.level, CellDoor, 1, true, group1);
    CollectSideFaces(&board.level, CellDoor, 2, true, group2);
    EXPECT_TRUE(HasFace(group0, {FacePlusZ, 2, 0, 2}));
    EXPECT_FALSE(HasFace(group0, {FacePlusZ, 2, 1, 2}));
    EXPECT_TRUE(HasFace(group1, {FacePlusZ, 2, 1, 2}));
    EXPECT_TRUE(group2.empty());
}

TEST(BoardFaces, EdgeSkirtRunsAlongVoidAndTheBorder)
{
    TestBoard board({"... ",
                     ". ..",
                     "...."});
    std::vector<BoardFace> faces;
    CollectEdgeFaces(&board.level, faces);
    // The skirt lies wherever floor meets void or the board's edge. For example, void (1, 1) gives
    // a +z face on (1, 0), a -z face on (1, 2), a +x face on column 0 and a -x face on column 2.
    const std::vector<BoardFace> expected = {
        {FaceMinusZ, 0, 0, 3}, {FaceMinusZ, 1, 2, 1}, {FaceMinusZ, 3, 1, 1},
        {FacePlusZ, 1, 0, 1}, {FacePlusZ, 0, 2, 4},
        {FaceMinusX, 0, 3, 3}, {FaceMinusX, 2, 2, 1},
        {FacePlusX, 0, 2, 1}, {FacePlusX, 2, 1, 1}, {FacePlusX, 3, 3, 2},
    };
    EXPECT_EQ(expected.size(), faces.size());
    for (const BoardFace& face : expected)
        EXPECT_TRUE(HasFace(faces, face)) << face.side << " " << face.column << "," << face.row;
}

TEST(BoardFloors, RectanglesMergeOnlyRunsOfTheSameStartAndWidth)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<FloorRect> rects;  // in emission order
    };
    // Rectangles are emitted as their runs end. A void row closes the open ones, and a run with a
    // new start or width closes the old one and opens another.
    const Case cases[] = {
        {"3 x 3 square", {"...", "...", "..."}, {{0, 0, 3, 3}}},
        {"different starts", {"... ", " ..."}, {{0, 0, 3, 1}, {1, 1, 3, 1}}},
        {"different widths", {"...", ".. "}, {{0, 0, 3, 1}, {0, 1, 2, 1}}},
        {"broken column", {". .", ". .", "   ", ". ."},
         {{0, 0, 1, 2}, {2, 0, 1, 2}, {0, 3, 1, 1}, {2, 3, 1, 1}}},
        {"grows, then a wider row starts anew", {" .", " .", "..", ".."},
         {{1, 0, 1, 2}, {0, 2, 2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(c.rows);
        // A key is a cell type together with a tile or group, and only cells matching both are
        // merged.
        const std::vector<FloorRect> rects = Rects(&board.level, {CellStone, 0});
        ASSERT_EQ(c.rects.size(), rects.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(c.rects[i].column, rects[i].column) << i;
            EXPECT_EQ(c.rects[i].row, rects[i].row) << i;
            EXPECT_EQ(c.rects[i].width, rects[i].width) << i;
            EXPECT_EQ(c.rects[i].depth, rects[i].depth) << i;
        }
    }
}

TEST(BoardFloors, KeysSeparateTilesAndGroups)
{
    TestBoard board({"%%%%",
                     "ddee",
                     "####"});
    // Setting the second field to 3 moves mud cells 2 and 3 to key {CellMud, 3}, leaving columns 0
    // and 1 as one rectangle under {CellMud, 0}.
    board.At(2, 0).walls = 3;
    board.At(3, 0).walls = 3;
    EXPECT_EQ(1u, Rects(&board.level, {CellMud, 0}).size());
    const std::vector<FloorRect> tile3 = Rects(&board.level, {CellMud, 3});
    ASSERT_EQ(1u, tile3.size());
    EXPECT_EQ(2, tile3[0].column);
    const std::vector<FloorRect> doors1 = Rects(&board.level, {CellDoor, 1});
    ASSERT_EQ(1u, doors1.size());
    EXPECT_EQ(2, doors1[0].column);
    EXPECT_EQ(2, doors1[0].width);
    // Walls merge whatever their side masks.
    board.At(1, 2).walls = 0;
    // Wall cells are merged under one key even when their masks differ.
    EXPECT_EQ(1u, Rects(&board.level, {CellWall, 0}).size());
}

TEST(BoardFloors, PlainIceIsOnlyInTheIceList)
{
    struct Case {
        LevelCell cell;
        bool iceList, boardList;
    };
    // Only ice or bonus ice with tile 0 counts as plain ice. Ice with another tile is drawn in the
    // board list like mud and stone, and walls are in neither list.
    const Case cases[] = {
        {{CellIce, 0, 0, 0}, true, false},
        {{CellBonusIce, 0, 0, 0}, true, false},
        {{CellIce, 3, 0, 0}, false, true},
        {{CellMud, 0, 0, 0}, false, true},
        {{CellStone, 0, 0, 0}, false, true},
        {{CellBonusStone, 0, 0, 0}, false, true},
        {{CellWall, 0, 0, 0}, false, false},
        // A tile index beyond the strip plays as stone and is drawn as stone.
        {{CellIce, 40, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.type) + "/" + std::to_string(c.cell.walls));
        EXPECT_EQ(c.iceList, IsPlainIce(c.cell));
        EXPECT_EQ(c.boardList, FloorInBoardList(c.cell));
    }
    EXPECT_EQ(CellStone, GeometryType({CellIce, 40, 0, 0}));
    TestBoard board({"~~", "~~"});
    // The one ice cell with tile 3 forms its own rectangle under {CellIce, 3}.
    board.At(1, 1).walls = 3;
    const std::vector<FloorRect> ice3 = Rects(&board.level, {CellIce, 3});
    ASSERT_EQ(1u, ice3.size());
    EXPECT_EQ(1, ice3[0].column);
    EXPECT_EQ(1, ice3[0].row);
}

TEST(BoardNearIce, TouchingIceIncludingDiagonals)
{
    TestBoard board({"~...o",
                     "...u.",
                     "..*@.",
                     "....."});
    struct Case {
        int column, row;
        bool nearIce;
    };
    // All eight neighbours count. A hollow, a pad or a start is never near ice, even beside it,
    // and cells off the board never are.
    const Case cases[] = {
        {0, 0, true},    // ice itself
        {1, 1, true},    // diagonal of (0, 0) and of the bonus ice (2, 2)
        {2, 0, false},   // two cells away
        {3, 3, true},    // diagonal of the bonus ice
        {3, 1, false},   // a hollow beside ice
        {3, 2, false},   // a pad beside ice
        {4, 0, false},   // a start, far from ice
        {-1, 0, false},  // off the board
        {0, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nearIce, NearIce(&board.level, c.column, c.row)) << c.column << "," << c.row;
}

TEST(BoardSlopes, FlanksFollowTheSideMask)
{
    struct Case {
        int type, walls, flanks;
    };
    // Slopes along y take their flanks from the x bits, and slopes along x from the y bits, so
    // WallLowY is ignored in the second case. Cells that are not slopes have no flanks.
    const Case cases[] = {
        {CellSlopePlusY, WallLowX, SlopeFlankLow},
        {CellSlopePlusY, WallHighX | WallLowY, SlopeFlankHigh},
        {CellSlopeMinusY, WallLowX | WallHighX, SlopeFlankLow | SlopeFlankHigh},
        {CellSlopeMinusX, WallHighY, SlopeFlankHigh},
        {CellSlopePlusX, WallLowY | WallLowX, SlopeFlankLow},
        {CellWall, 15, 0},
    };
    for (const Case& c : cases) {
        const LevelCell cell = {(uint8_t)c.type, (uint8_t)c.walls, 0, 0};
        EXPECT_EQ(c.flanks, SlopeFlanks(cell)) << c.type << " mask " << c.walls;
    }
}

TEST(BoardBadInput, OversizedBoardsGiveNothingAndTheLargestFits)
{
    // Beyond the merge buffers: nothing is collected.
    std::vector<LevelCell> cells(40 * 3, LevelCell{CellWall, 15, 0, 0});
    // Both boards share the same 120 cells: 40 columns or 40 rows is too many, while 32 fits, as
    // shown below.
    Level wide = {40, 3, 60, cells.data(), nullptr};
    Level tall = {3, 40, 60, cells.data(), nullptr};
    for (const Level* level : {&wide, &tall}) {
        EXPECT_FALSE(BoardFitsMergeBuffers(level));
        std::vector<BoardFace> faces;
        std::vector<FloorRect> rects;
        CollectSideFaces(level, CellWall, 0, true, faces);
        CollectEdgeFaces(level, faces);
        CollectFloorRects(level, {CellWall, 0}, rects);
        EXPECT_TRUE(faces.empty());
        EXPECT_TRUE(rects.empty());
    }
    Level empty = {0, 0, 60, nullptr, nullptr};
    EXPECT_FALSE(BoardFitsMergeBuffers(&empty));
    EXPECT_FALSE(BoardFitsMergeBuffers(nullptr));

    // A 32 x 32 checkerboard has the most runs a row can hold: every one is kept.
    std::vector<std::string> rows;
    for (int r = 0; r < 32; ++r) {
        std::string row;
        for (int c = 0; c < 32; ++c)
            row += (r + c) % 2 ? ' ' : '.';
        rows.push_back(row);
    }
    TestBoard board(rows);
    // No two stone cells touch, so each row holds 16 one-cell runs and none can merge down: 16 x
    // 32 = 512 rectangles.
    EXPECT_EQ(512u, Rects(&board.level, {CellStone, 0}).size());
}
