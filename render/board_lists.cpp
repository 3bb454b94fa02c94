/*
 * Compiles the current level's board into OpenGL display lists and manages the names of those
 * lists. BuildBoardLists stores the board's scale in the globals CellSize, WallHeight, CrackMargin
 * and BoardOffset. Each Compile step then opens a list and calls the static emitters, which read
 * that scale and turn the face runs, floor rectangles and single cells from board_geometry into
 * textured primitives. GenerateBoardListNames or CreateBoardLists must run first, because a build
 * does nothing while boardLists.created is unset. DeleteBoardLists releases the names and resets
 * the record.
 */
#include "render/board_lists.h"

#include <math.h>

#include "render/model3d.h"
#include "render/pair_marks.h"
#include "render/theme.h"

BoardLists boardLists;
// Holds 0.5 until the first successful build replaces it with S / 2 of the level.
float WallHeight = 0.5f;
float CrackMargin = 0.0f;
BoardShift BoardOffset = {0.0f, 0.0f};

// ---------------------------------------------------------------------------
// Primitive emitters. Every face is wound clockwise seen from outside, the
// game's front-face convention.
// ---------------------------------------------------------------------------

// Scene position of the left (-x) or far (-z) edge of column or row `cell`.
static float Edge(float cell)
{
    // Applies no BoardOffset, so every list is built in a frame where the longer side runs from
    // -0.5 to 0.5. With 20 columns S is 0.05, so Edge(0) is -0.5 and Edge(20) is 0.5.
    return CellSize * cell - 0.5f;
}

// A vertical face of f.length cells from height H k up to H (k + 1); the
// texture's v runs from 0 at the top edge to 1 at the bottom edge.
static void EmitFace(const BoardFace& f, int k)
{
    // k picks the band: k = 0 spans floor to wall top, and k = -1 spans from -H up to the floor,
    // which the skirt uses.
    const float top = WallHeight * (k + 1), bottom = WallHeight * k;
    const float n = (float)f.length;
    float x0, z0, x1, z1;  // first and second end of the run
    switch (f.side) {
    case FaceMinusZ:
        glNormal3f(0, 0, -1);
        // The two ends are swapped per side so that the strip order top0, top1, bottom0, bottom1
        // stays clockwise seen from outside.
        x0 = Edge(f.column + n), x1 = Edge(f.column), z0 = z1 = Edge(f.row);
        break;
    case FacePlusZ:
        glNormal3f(0, 0, 1);
        x0 = Edge(f.column), x1 = Edge(f.column + n), z0 = z1 = Edge(f.row + 1);
        break;
    case FaceMinusX:
        glNormal3f(-1, 0, 0);
        // Here f.row is the row after the run. With row 5 and length 3, z runs from Edge(2) to
        // Edge(5).
        x0 = x1 = Edge(f.column), z0 = Edge(f.row - n), z1 = Edge(f.row);
        break;
    default:
        glNormal3f(1, 0, 0);
        x0 = x1 = Edge(f.column + 1), z0 = Edge(f.row), z1 = Edge(f.row - n);
        break;
    }
    glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0); glVertex3f(x0, top, z0);
        // u runs to n, so a repeating side texture tiles once per cell along the run.
        glTexCoord2f(n, 0); glVertex3f(x1, top, z1);
        glTexCoord2f(0, 1); glVertex3f(x0, bottom, z0);
        glTexCoord2f(n, 1); glVertex3f(x1, bottom, z1);
    glEnd();
}

// A horizontal rectangle of w x d cells at height y, widened by the crack
// margin; the texture repeats once per cell.
static void EmitFlat(int column, int row, int w, int d, float y)
{
    const float e = CrackMargin;
    // Each side grows by e, so neighbouring rectangles overlap by 2e instead of meeting edge to
    // edge.
    const float x0 = Edge(column) - e, x1 = Edge(column + w) + e;
    const float z0 = Edge(row) - e, z1 = Edge(row + d) + e;
    glNormal3f(0, 1, 0);
    glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0); glVertex3f(x0, y, z0);
        glTexCoord2f((float)w, 0); glVertex3f(x1, y, z0);
        glTexCoord2f(0, (float)d); glVertex3f(x0, y, z1);
        glTexCoord2f((float)w, (float)d); glVertex3f(x1, y, z1);
    glEnd();
}

static void EmitFloor(int column, int row, int w, int d)
{
    EmitFlat(column, row, w, d, 0.0f);
}

static void EmitTop(int column, int row, int w, int d)
{
    EmitFlat(column, row, w, d, WallHeight);
}

struct SlopeCorners {
    float x0, x1, z0, z1, h;
};

static SlopeCorners CornersOf(int column, int row)
{
    // h is half the wall height, the height of every slope's high edge.
    return {Edge(column), Edge(column + 1), Edge(row), Edge(row + 1), WallHeight * 0.5f};
}

// The inclined quad, high edge at H / 2, inside a GL_QUADS pair.
static void EmitSlopeSurface(int type, int column, int row)
{
    const SlopeCorners c = CornersOf(column, row);
    // This is 1/sqrt(1 + 0.25), which scales a normal of components (0, 1, 1/2) to unit length.
    const float n = 1.0f / sqrtf(1.25f);
    struct V { float x, y, z, u, v; };
    V q[4];
    switch (type) {
    case CellSlopePlusY:
        glNormal3f(0, n, n / 2);
        q[0] = {c.x0, c.h, c.z0, 0, 0}; q[1] = {c.x1, c.h, c.z0, 1, 0};
        q[2] = {c.x1, 0, c.z1, 1, 1}; q[3] = {c.x0, 0, c.z1, 0, 1};
        break;
    case CellSlopeMinusX:
        glNormal3f(-n / 2, n, 0);
        q[0] = {c.x0, 0, c.z0, 0, 1}; q[1] = {c.x1, c.h, c.z0, 0, 0};
        q[2] = {c.x1, c.h, c.z1, 1, 0}; q[3] = {c.x0, 0, c.z1, 1, 1};
        break;
    case CellSlopeMinusY:
        glNormal3f(0, n, -n / 2);
        q[0] = {c.x0, 0, c.z0, 1, 1}; q[1] = {c.x1, 0, c.z0, 0, 1};
        q[2] = {c.x1, c.h, c.z1, 0, 0}; q[3] = {c.x0, c.h, c.z1, 1, 0};
        break;
    // The default case covers any type not named above; it draws the slope whose high edge lies at
    // -x.
    default:
        glNormal3f(n / 2, n, 0);
        q[0] = {c.x0, c.h, c.z0, 1, 0}; q[1] = {c.x1, 0, c.z0, 1, 1};
        q[2] = {c.x1, 0, c.z1, 0, 1}; q[3] = {c.x0, c.h, c.z1, 0, 0};
        break;
    }
    // Emits four corners into the caller's open GL_QUADS, without a glBegin of its own.
    for (const V& p : q) {
        glTexCoord2f(p.u, p.v);
        glVertex3f(p.x, p.y, p.z);
    }
}

struct Point {
    float x, y, z, u, v;
};

// Sends a polygon wound clockwise seen from the side its normal points to,
// whatever order its corners are given in.
static void EmitFacing(const Point* p, int count, float nx, float ny, float nz)
{
    const float ax = p[1].x - p[0].x, ay = p[1].y - p[0].y, az = p[1].z - p[0].z;
    const float bx = p[2].x - p[0].x, by = p[2].y - p[0].y, bz = p[2].z - p[0].z;
    const float cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    // The cross product of the first two edges points along the normal when the corners run
    // counter-clockwise seen from that side, and then they are sent reversed. For the +y back
    // quad, a = (-S, 0, 0) and b = (-S, -h, 0) give c = (0, 0, S h). Against the normal (0, 0, -1)
    // the dot product is negative, so the order is kept. Only the first three corners decide, so
    // the polygon must be planar.
    const bool reverse = cx * nx + cy * ny + cz * nz > 0;
    glNormal3f(nx, ny, nz);
    for (int i = 0; i < count; ++i) {
        const Point& q = p[reverse ? count - 1 - i : i];
        glTexCoord2f(q.u, q.v);
        glVertex3f(q.x, q.y, q.z);
    }
}

// The vertical quad under the high edge, inside a GL_QUADS pair; the lower
// half of the wall side texture.
static void EmitSlopeBack(int type, int column, int row)
{
    const SlopeCorners c = CornersOf(column, row);
    Point q[4];
    switch (type) {
    case CellSlopePlusY:  // high edge at -z
        // v starts at 0.5 because the back is H / 2 tall, half a wall side.
        q[0] = {c.x1, c.h, c.z0, 0, 0.5f}; q[1] = {c.x0, c.h, c.z0, 1, 0.5f};
        q[2] = {c.x0, 0, c.z0, 1, 1}; q[3] = {c.x1, 0, c.z0, 0, 1};
        EmitFacing(q, 4, 0, 0, -1);
        break;
    case CellSlopeMinusY:  // high edge at +z
        q[0] = {c.x0, c.h, c.z1, 0, 0.5f}; q[1] = {c.x1, c.h, c.z1, 1, 0.5f};
        q[2] = {c.x1, 0, c.z1, 1, 1}; q[3] = {c.x0, 0, c.z1, 0, 1};
        EmitFacing(q, 4, 0, 0, 1);
        break;
    case CellSlopeMinusX:  // high edge at +x
        q[0] = {c.x1, c.h, c.z1, 0, 0.5f}; q[1] = {c.x1, c.h, c.z0, 1, 0.5f};
        q[2] = {c.x1, 0, c.z0, 1, 1}; q[3] = {c.x1, 0, c.z1, 0, 1};
        EmitFacing(q, 4, 1, 0, 0);
        break;
    default:  // high edge at -x
        q[0] = {c.x0, c.h, c.z0, 0, 0.5f}; q[1] = {c.x0, c.h, c.z1, 1, 0.5f};
        q[2] = {c.x0, 0, c.z1, 1, 1}; q[3] = {c.x0, 0, c.z0, 0, 1};
        EmitFacing(q, 4, -1, 0, 0);
        break;
    }
}

// One flank triangle, inside a GL_TRIANGLES pair: the high corner at the high
// edge, two low corners on the floor. `atHigh` picks the flank with the
// larger coordinate.
static void EmitSlopeFlank(int type, int column, int row, bool atHigh)
{
    const SlopeCorners c = CornersOf(column, row);
    Point t[3];
    // The flank stands in a plane of constant x for slopes running along z, and of constant z for
    // the others.
    if (type == CellSlopePlusY || type == CellSlopeMinusY) {
        const float x = atHigh ? c.x1 : c.x0;
        const float zHigh = type == CellSlopePlusY ? c.z0 : c.z1;
        const float zLow = type == CellSlopePlusY ? c.z1 : c.z0;
        t[0] = {x, c.h, zHigh, 0, 0.5f}; t[1] = {x, 0, zHigh, 0, 1}; t[2] = {x, 0, zLow, 1, 1};
        EmitFacing(t, 3, atHigh ? 1.0f : -1.0f, 0, 0);
    } else {
        const float z = atHigh ? c.z1 : c.z0;
        const float xHigh = type == CellSlopeMinusX ? c.x1 : c.x0;
        const float xLow = type == CellSlopeMinusX ? c.x0 : c.x1;
        t[0] = {xHigh, c.h, z, 0, 0.5f}; t[1] = {xHigh, 0, z, 0, 1}; t[2] = {xLow, 0, z, 1, 1};
        EmitFacing(t, 3, 0, 0, atHigh ? 1.0f : -1.0f);
    }
}

// ---------------------------------------------------------------------------
// Groups of cells
// ---------------------------------------------------------------------------

// Binds a theme texture with the wraps its cells need (the same tile can be
// drawn clamped in one list and repeated in another).
static void BindTexture(GLuint texture, const TexParams& params)
{
    // Wrap modes belong to the texture object, so each bind re-sets them in the list; otherwise a
    // tile would keep the wrap of whichever list last touched it.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, params.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, params.wrapT);
}

static bool IsSlope(int type)
{
    // Relies on the four slope types lying in one consecutive range of values from CellSlopePlusY
    // to CellSlopePlusX.
    return type >= CellSlopePlusY && type <= CellSlopePlusX;
}

// Wall (type CellWall) or door (CellDoor of `group`) side faces.
static void EmitSideFaces(const Level* level, int type, int group, bool all)
{
    // Every face is drawn at k = 0, from the floor up to the wall height.
    BindTexture(type == CellWall ? theme.wallSide : theme.doorSide, TexParamsSide);
    std::vector<BoardFace> faces;
    CollectSideFaces(level, type, group, all, faces);
    for (const BoardFace& face : faces)
        EmitFace(face, 0);
}

// Rectangles of one floor key, as floor quads or, for walls and doors, tops.
static void EmitRects(const Level* level, const FloorKey& key, GLuint texture,
                      const TexParams& params)
{
    BindTexture(texture, params);
    std::vector<FloorRect> rects;
    CollectFloorRects(level, key, rects);
    // Walls and doors get their tops at WallHeight, and every other key gets floor quads at height
    // 0.
    const bool top = key.type == CellWall || key.type == CellDoor;
    for (const FloorRect& r : rects) {
        if (top)
            EmitTop(r.column, r.row, r.width, r.depth);
        else
            EmitFloor(r.column, r.row, r.width, r.depth);
    }
}

typedef bool (*CellTest)(const LevelCell& cell, int arg);
typedef void (*CellEmitter)(int column, int row);

static void ForEachCell(const Level* level, CellTest test, int arg, CellEmitter emit)
{
    // Walks rows then columns over the row-major cell array and passes arg through to the test, so
    // one test serves many types or colours.
    for (uint32_t row = 0; row < level->height; ++row)
        for (uint32_t column = 0; column < level->width; ++column)
            if (test(level->cells[row * level->width + column], arg))
                emit((int)column, (int)row);
}

static bool TypeIs(const LevelCell& cell, int type)
{
    return GeometryType(cell) == type;
}

static bool ArrivalOfColour(const LevelCell& cell, int colour)
{
    // Tests the raw cell type, not GeometryType, and matches the colour against param.
    return cell.type == CellArrival && cell.param == colour;
}

static bool NearIceSlope(const Level* level, int column, int row)
{
    return IsSlope(GeometryType(level->cells[row * level->width + column]))
        && NearIce(level, column, row);
}

static void EmitUnitFloor(int column, int row)
{
    EmitFloor(column, row, 1, 1);
}

// The back face of every slope, then its flank triangles by side mask.
static void EmitSlopeSides(const Level* level, bool nearIceOnly)
{
    BindTexture(theme.wallSide, TexParamsSide);
    glBegin(GL_QUADS);
        for (uint32_t row = 0; row < level->height; ++row)
            for (uint32_t column = 0; column < level->width; ++column) {
                const int type = GeometryType(level->cells[row * level->width + column]);
                if (IsSlope(type) && (!nearIceOnly || NearIceSlope(level, column, row)))
                    EmitSlopeBack(type, column, row);
            }
    glEnd();
    glBegin(GL_TRIANGLES);
        for (uint32_t row = 0; row < level->height; ++row)
            for (uint32_t column = 0; column < level->width; ++column) {
                const LevelCell& cell = level->cells[row * level->width + column];
                const int type = GeometryType(cell);
                if (!IsSlope(type) || (nearIceOnly && !NearIceSlope(level, column, row)))
                    continue;
                const int flanks = SlopeFlanks(cell);
                if (flanks & SlopeFlankLow)
                    EmitSlopeFlank(type, column, row, false);
                if (flanks & SlopeFlankHigh)
                    EmitSlopeFlank(type, column, row, true);
            }
    glEnd();
}

static void EmitSlopeSurfaces(const Level* level)
{
    // Draws the slope surfaces grouped by type in this order, all inside one GL_QUADS pair.
    static const int order[4] = {CellSlopePlusY, CellSlopeMinusY, CellSlopePlusX, CellSlopeMinusX};
    BindTexture(theme.slope, TexParamsRepeat);
    glBegin(GL_QUADS);
        for (int type : order)
            for (uint32_t row = 0; row < level->height; ++row)
                for (uint32_t column = 0; column < level->width; ++column)
                    if (GeometryType(level->cells[row * level->width + column]) == type)
                        EmitSlopeSurface(type, column, row);
    glEnd();
}

// Cells with a model or a quad of their own, with their texture bound.
static void EmitCells(const Level* level, GLuint texture, CellTest test, int arg,
                      CellEmitter emit, bool smooth)
{
    // Binds without setting wraps, unlike BindTexture.
    glBindTexture(GL_TEXTURE_2D, texture);
    if (smooth)
        glShadeModel(GL_SMOOTH);
    ForEachCell(level, test, arg, emit);
    // Flat shading is restored after every group whether or not smooth was asked for, so each
    // group starts from GL_FLAT.
    glShadeModel(GL_FLAT);
}


static bool FloorTileIs(const LevelCell& cell, int typeAndTile)
{
    // Packs type and tile into one int argument as type * 100 + tile, which holds while tiles stay
    // below 100. The tile is compared with the cell's walls field.
    return GeometryType(cell) == typeAndTile / 100 && cell.walls == typeAndTile % 100;
}

static void EmitFloorTiles(const Level* level, int type, const GLuint* tiles, bool merged,
                           bool skipTileZero)
{
    if (merged) {
        // Plain ice (tile 0) is skipped here when asked, because the ice list draws it alone.
        for (int tile : MergedTileOrder)
            if (!(skipTileZero && tile == 0))
                EmitRects(level, {type, tile}, tiles[tile], FloorTileParams[tile]);
        return;
    }
    // Draws one quad per cell for the tiles in CellTileOrder, each with its own texture and wraps.
    for (int tile : CellTileOrder) {
        BindTexture(tiles[tile], FloorTileParams[tile]);
        ForEachCell(level, FloorTileIs, type * 100 + tile, EmitUnitFloor);
    }
}

// ---------------------------------------------------------------------------
// The lists
// ---------------------------------------------------------------------------

static void CompileWallsNearIce(const Level* level)
{
    // Collects only the faces of wall cells next to ice and off the outer border, plus the sides
    // of slopes next to ice.
    glNewList(boardLists.wallsNearIce, GL_COMPILE);
        EmitSideFaces(level, CellWall, 0, false);
        EmitSlopeSides(level, true);
    glEndList();
}

static bool PlainIce(const LevelCell& cell, int)
{
    return IsPlainIce(cell);
}

static void CompileIce(const Level* level)
{
    glNewList(boardLists.ice, GL_COMPILE);
        // Ice is bound with FloorTileParams[0], the same wraps the merged tile 0 would use.
        BindTexture(theme.iceTiles[0], FloorTileParams[0]);
        ForEachCell(level, PlainIce, 0, EmitUnitFloor);
    glEndList();
}

static void CompileWalls(const Level* level)
{
    glNewList(boardLists.walls, GL_COMPILE);
        // Draws every wall side, then the merged tops, then the slope surfaces and their sides.
        EmitSideFaces(level, CellWall, 0, true);
        EmitRects(level, {CellWall, 0}, theme.wallTop, TexParamsRepeat);
        EmitSlopeSurfaces(level);
        EmitSlopeSides(level, false);
    glEndList();
}

static void CompileBoard(const Level* level)
{
    glNewList(boardLists.board, GL_COMPILE);
        // Primitives land in the list in this order, so later groups draw over earlier ones where
        // they share a depth.
        EmitRects(level, {CellStone, 0}, theme.stoneFloor, TexParamsRepeat);
        EmitFloorTiles(level, CellMud, theme.mudTiles, true, false);
        EmitFloorTiles(level, CellIce, theme.iceTiles, true, true);
        // Each hole is emitted twice: EmitHole1 with the edge texture and smooth shading, then
        // EmitHole2 with the stone floor texture and flat shading.
        EmitCells(level, theme.boardEdge, TypeIs, CellHole, EmitHole1, true);
        EmitCells(level, theme.stoneFloor, TypeIs, CellHole, EmitHole2, false);
        EmitCells(level, theme.startPad, TypeIs, CellBallStart, EmitHollow, true);
        // Builds one group per arrival colour, since each colour has its own texture.
        for (int colour = 0; colour < ARRIVAL_COLOURS; ++colour)
            EmitCells(level, theme.arrival[colour], ArrivalOfColour, colour, EmitHollow, true);
        EmitCells(level, theme.teleporterEntry, TypeIs, CellTeleporter, EmitUnitFloor, false);
        EmitCells(level, theme.teleporterExit, TypeIs, CellTeleportArrival, EmitUnitFloor, false);
        EmitPairMarks(level);
        EmitCells(level, theme.hollow, TypeIs, CellHollow, EmitHollow, true);
        EmitCells(level, theme.bump, TypeIs, CellBump, EmitBump, true);
        // The per-cell mud and ice tiles come last, after the merged rectangles and the cell
        // models.
        EmitFloorTiles(level, CellMud, theme.mudTiles, false, false);
        EmitFloorTiles(level, CellIce, theme.iceTiles, false, false);
    glEndList();
}

static void CompileVoid(const Level* level)
{
    glNewList(boardLists.voidCells, GL_COMPILE);
        // Binds no texture, so the texture state in effect is whatever it is when the list is
        // called.
        ForEachCell(level, TypeIs, CellVoid, EmitUnitFloor);
    glEndList();
}

// The skirt reaches a little lower than the walls are high so that its
// lower edge never lines up with anything behind it.
static void CompileBoardEdge(const Level* level)
{
    const float height = WallHeight;
    // With k = -1 and H raised by 0.001, the skirt spans from -(H + 0.001) up to 0.
    WallHeight = height + 0.001f;
    glNewList(boardLists.boardEdge, GL_COMPILE);
        BindTexture(theme.boardEdge, TexParamsSide);
        std::vector<BoardFace> faces;
        CollectEdgeFaces(level, faces);
        for (const BoardFace& face : faces)
            EmitFace(face, -1);
    glEndList();
    // This restore matters: WallHeight is global, and the door lists compiled next read it for
    // their faces and tops.
    WallHeight = height;
}

static void CompileDoors(const Level* level, const PlayState& play)
{
    // Only groups whose button is active are compiled. The three lists of an inactive group are
    // not touched by this build and keep what they held.
    for (int g = 0; g < MaxGroups; ++g) {
        if (!play.buttons[g].active)
            continue;
        // glGenLists(MaxGroups) returns consecutive names, so base + g names group g's list.
        glNewList(boardLists.doorSides + g, GL_COMPILE);
            EmitSideFaces(level, CellDoor, g, true);
        glEndList();
        glNewList(boardLists.doorTops + g, GL_COMPILE);
            EmitRects(level, {CellDoor, g}, theme.doorTop, TexParamsRepeat);
        glEndList();
        glNewList(boardLists.doorSidesNearIce + g, GL_COMPILE);
            EmitSideFaces(level, CellDoor, g, false);
        glEndList();
    }
}

static void CompileButtons(const Level* level, const PlayState& play)
{
    for (int b = 0; b < MaxGroups; ++b) {
        const Button& button = play.buttons[b];
        if (!button.active)
            continue;
        glNewList(boardLists.buttons + b, GL_COMPILE);
            // Uses button.x as the column and button.y as the row. The list is left empty when
            // LevelCellAt yields nothing for that position.
            if (LevelCellAt(level, button.x, button.y))
                EmitUnitFloor(button.x, button.y);
        glEndList();
    }
}

static void CompileObjects()
{
    // The marble and bonus lists do not depend on the level, but they are rebuilt on every build.
    glNewList(boardLists.marble, GL_COMPILE);
        EmitLevelMarble(0.75f);
    glEndList();
    glNewList(boardLists.bonus, GL_COMPILE);
        EmitBonus();
    glEndList();
}

int BuildBoardLists(const PlayState& play)
{
    const Level* level = play.level;
    // Returns before touching any global, so a refused level leaves the previous scale and lists
    // in place.
    if (!boardLists.created || !BoardFitsMergeBuffers(level))
        return 0;
    const BoardMetrics m = ComputeBoardMetrics(level->width, level->height);
    // The globals are set before any compile because every emitter reads them rather than taking
    // them as arguments.
    CellSize = m.cellSize;
    WallHeight = m.wallHeight;
    BoardOffset = {m.offsetX, m.offsetZ};
    CrackMargin = m.crackMargin;
    CompileWallsNearIce(level);
    // CrackMargin is restored at once after the ice list, so every later list again uses the
    // widened quads.
    CrackMargin = 0.0f;  // plain ice is blended over its reflection: no overlap
    CompileIce(level);
    CrackMargin = m.crackMargin;
    CompileWalls(level);
    CompileBoard(level);
    CompileVoid(level);
    CompileBoardEdge(level);
    CompileDoors(level, play);
    CompileButtons(level, play);
    CompileObjects();
    return 1;
}

// ---------------------------------------------------------------------------
// Life of the lists
// ---------------------------------------------------------------------------

void GenerateBoardListNames()
{
    // Returns early once the names exist, so a second call neither generates new names nor changes
    // the existing ones.
    if (boardLists.created)
        return;
    boardLists.board = glGenLists(1);
    boardLists.walls = glGenLists(1);
    boardLists.wallsNearIce = glGenLists(1);
    boardLists.ice = glGenLists(1);
    boardLists.voidCells = glGenLists(1);
    boardLists.boardEdge = glGenLists(1);
    boardLists.doorSides = glGenLists(MaxGroups);
    boardLists.doorTops = glGenLists(MaxGroups);
    boardLists.doorSidesNearIce = glGenLists(MaxGroups);
    boardLists.buttons = glGenLists(MaxGroups);
    boardLists.marble = glGenLists(1);
    boardLists.bonus = glGenLists(1);
    // created is set even though a later LoadBoardObjects in CreateBoardLists may fail.
    boardLists.created = 1;
}

int CreateBoardLists()
{
    GenerateBoardListNames();
    // The result reflects only the model load; the names exist either way.
    return LoadBoardObjects();
}

void DeleteBoardLists()
{
    // Lists are deleted only while created is set, so a second call deletes nothing.
    if (boardLists.created) {
        glDeleteLists(boardLists.board, 1);
        glDeleteLists(boardLists.walls, 1);
        glDeleteLists(boardLists.wallsNearIce, 1);
        glDeleteLists(boardLists.ice, 1);
        glDeleteLists(boardLists.voidCells, 1);
        glDeleteLists(boardLists.boardEdge, 1);
        glDeleteLists(boardLists.doorSides, MaxGroups);
        glDeleteLists(boardLists.doorTops, MaxGroups);
        glDeleteLists(boardLists.doorSidesNearIce, MaxGroups);
        glDeleteLists(boardLists.buttons, MaxGroups);
        glDeleteLists(boardLists.marble, 1);
        glDeleteLists(boardLists.bonus, 1);
    }
    // Value-initialising zeroes every name and clears created; FreeBoardObjects still runs whether
    // or not lists existed.
    boardLists = BoardLists();
    FreeBoardObjects();
}
