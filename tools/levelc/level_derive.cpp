// What a level designer does not type: which sides of walls, doors and slopes
// are solid (and drawn), and the mud and ice edge tiles on the stone around
// those floors (data/tiles.md).
#include "tools/levelc/level_source.h"

namespace {

// The four sides in the order of the walls bits, with the neighbour offset.
struct Side {
    int bit, dx, dy;
};
const Side kSides[4] = {{SideHighX, 1, 0}, {SideHighY, 0, 1}, {SideLowX, -1, 0}, {SideLowY, 0, -1}};

const SourceCell* CellAt(const SourceLevel& lv, int x, int y)
{
    if (x < 0 || y < 0 || x >= lv.width || y >= lv.height)
        return nullptr;
    return &lv.cells[(size_t)y * lv.width + x];
}

bool IsSlope(int type)
{
    return type >= SrcSlopePlusY && type <= SrcSlopePlusX;
}

// The side a slope rises to; its two flanks are the sides across it.
int SlopeHighSide(int type)
{
    switch (type) {
    case SrcSlopePlusY: return SideLowY;
    case SrcSlopeMinusX: return SideHighX;
    case SrcSlopeMinusY: return SideHighY;
    default: return SideLowX;
    }
}

bool IsFlank(int type, int bit)
{
    bool alongY = type == SrcSlopePlusY || type == SrcSlopeMinusY;
    return alongY ? (bit == SideHighX || bit == SideLowX) : (bit == SideHighY || bit == SideLowY);
}

// A side is solid where a marble could come at it from the neighbour. A wall
// or a closed door behind it hides it; the board's outer border is kept solid
// because it is seen when the camera circles the board. Doors of one group
// sink together, so the sides between them are never seen; side by side
// slopes of one direction make one wide ramp. A slope's low side stays open:
// marbles roll up it and, fast enough, over its top, but never in from the
// high side or the flanks.
int SolidSides(const SourceLevel& lv, int x, int y)
{
    const SourceCell& c = lv.cells[(size_t)y * lv.width + x];
    int walls = 0;
    for (const Side& s : kSides) {
        const SourceCell* n = CellAt(lv, x + s.dx, y + s.dy);
        bool hidden = n && n->type == SrcWall;
        if (c.type == SrcDoor)
            hidden = hidden || (n && n->type == SrcDoor && n->param == c.param);
        if (IsSlope(c.type)) {
            if (s.bit != SlopeHighSide(c.type) && !IsFlank(c.type, s.bit))
                hidden = true;
            if (IsFlank(c.type, s.bit) && n && n->type == c.type)
                hidden = true;
        }
        if (!hidden)
            walls |= s.bit;
    }
    return walls;
}

bool IsAreaOf(const SourceLevel& lv, int x, int y, int floorType)
{
    const SourceCell* c = CellAt(lv, x, y);
    if (!c || c->walls != 0)
        return false;
    return c->type == floorType || c->type == floorType + 20;
}

struct AreaAround {
    int mask = 0;      // EdgeTileFor's neighbour bits
    int reach[4] = {}; // area cells along each side: -y, +x, +y, -x
    int weight = 0;    // how much of the cell the area borders
};

AreaAround LookAround(const SourceLevel& lv, int x, int y, int floorType)
{
    static const int sideD[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static const int diagD[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    AreaAround a;
    for (int i = 0; i < 4; i++) {
        if (IsAreaOf(lv, x + sideD[i][0], y + sideD[i][1], floorType)) {
            a.mask |= 1 << i;
            a.weight += 4;
        }
        if (IsAreaOf(lv, x + diagD[i][0], y + diagD[i][1], floorType)) {
            a.mask |= 16 << i;
            a.weight += 1;
        }
    }
    for (int i = 0; i < 4; i++) {
        // Side i is flanked by the diagonals i and i + 1 (-y: -x-y and +x-y...).
        a.reach[i] = ((a.mask >> i) & 1) + ((a.mask >> (4 + i)) & 1) + ((a.mask >> (4 + (i + 1) % 4)) & 1);
    }
    return a;
}

int TwoSideTile(int sides)
{
    switch (sides) {
    case 1 | 2: return 9;
    case 2 | 4: return 10;
    case 4 | 8: return 11;
    case 8 | 1: return 12;
    case 1 | 4: return 13;
    case 2 | 8: return 14;
    default: return -1;
    }
}

void LayEdgeTiles(SourceLevel& lv)
{
    SourceLevel before = lv; // the areas as written, not the tiles being laid
    for (int y = 0; y < lv.height; y++) {
        for (int x = 0; x < lv.width; x++) {
            SourceCell& c = lv.cells[(size_t)y * lv.width + x];
            if (c.type != SrcStone && c.type != SrcBonusStone)
                continue;
            AreaAround mud = LookAround(before, x, y, SrcMud);
            AreaAround ice = LookAround(before, x, y, SrcIce);
            bool useIce = ice.weight > mud.weight;
            const AreaAround& a = useIce ? ice : mud;
            int tile = EdgeTileFor(a.mask, a.reach);
            if (tile < 0)
                continue;
            int floor = useIce ? SrcIce : SrcMud;
            c.type = (uint8_t)(c.type == SrcBonusStone ? floor + 20 : floor);
            c.walls = (uint8_t)tile;
        }
    }
}

} // namespace

int EdgeTileFor(int around, const int reach[4])
{
    int sides = around & 15;
    static const int bandTile[4] = {1, 2, 3, 4};
    int count = 0;
    for (int i = 0; i < 4; i++)
        count += (sides >> i) & 1;
    if (count == 0) {
        for (int i = 0; i < 4; i++)
            if (around & (16 << i))
                return 5 + i;
        return -1;
    }
    if (count == 1)
        for (int i = 0; i < 4; i++)
            if (sides & (1 << i))
                return bandTile[i];
    if (count == 2)
        return TwoSideTile(sides);
    // No tile shows three or four sides: keep the two along which the area
    // runs furthest; on a tie the first pair in side order wins.
    int best = -1, bestReach = -1;
    for (int i = 0; i < 4; i++) {
        for (int j = i + 1; j < 4; j++) {
            int pair = (1 << i) | (1 << j);
            if ((sides & pair) != pair)
                continue;
            int r = reach[i] + reach[j];
            if (r > bestReach) {
                bestReach = r;
                best = pair;
            }
        }
    }
    return TwoSideTile(best);
}

void DeriveLevelCells(SourceLevel& lv)
{
    for (int y = 0; y < lv.height; y++) {
        for (int x = 0; x < lv.width; x++) {
            SourceCell& c = lv.cells[(size_t)y * lv.width + x];
            if (c.type == SrcWall || c.type == SrcDoor || IsSlope(c.type))
                c.walls = (uint8_t)SolidSides(lv, x, y);
        }
    }
    LayEdgeTiles(lv);
}
