// The mud and ice strips: 15 square tiles side by side. Tile 0 is a whole
// mud or ice cell; tiles 1 to 14 are stone cells with the area creeping in
// from the sides listed in kTileSides (the board's floor maps u to +x and
// the first image row to the cell's -y side).
#include "tools/artgen/art.h"

#include <algorithm>
#include <cmath>

enum Side { TOP = 1, RIGHT = 2, BOTTOM = 4, LEFT = 8 };  // -y, +x, +y, -x
enum Corner { TL = 16, TR = 32, BR = 64, BL = 128 };

static const int kTileSides[15] = {
    0,               // 0: whole cell (not used for the mask)
    TOP, RIGHT, BOTTOM, LEFT,
    TL, TR, BR, BL,
    TOP | RIGHT, RIGHT | BOTTOM, BOTTOM | LEFT, LEFT | TOP,
    TOP | BOTTOM, LEFT | RIGHT,
};

static const int kTileSize = 128;
static const float kDepth = 0.25f;

// Depth of a band along its side, t running 0..1 along it. The wobble is a
// sum of whole sine periods, so it is 0 at both ends: every band and corner
// patch meets its neighbours at exactly kDepth, and a band tiles with itself.
static float BandDepth(float t, float phase)
{
    return kDepth + 0.022f * std::sin(kTwoPi * 2 * t) * phase + 0.012f * std::sin(kTwoPi * 3 * t) +
           0.005f * std::sin(kTwoPi * 5 * t) * phase;
}

// Distance from a corner, against a radius that is kDepth on both edges.
static float CornerReach(float du, float dv)
{
    float angle = std::atan2(dv, du);  // 0..pi/2 inside the cell
    float reach = kDepth + 0.02f * std::sin(4 * angle);
    return reach - std::hypot(du, dv);
}

// Signed reach of the area at (u, v): positive inside it.
static float AreaReach(int sides, float u, float v)
{
    float best = -1.0f;
    if (sides & TOP)
        best = std::max(best, BandDepth(u, 1) - v);
    if (sides & BOTTOM)
        best = std::max(best, BandDepth(u, -1) - (1 - v));
    if (sides & LEFT)
        best = std::max(best, BandDepth(v, -1) - u);
    if (sides & RIGHT)
        best = std::max(best, BandDepth(v, 1) - (1 - u));
    if (sides & TL)
        best = std::max(best, CornerReach(u, v));
    if (sides & TR)
        best = std::max(best, CornerReach(1 - u, v));
    if (sides & BR)
        best = std::max(best, CornerReach(1 - u, 1 - v));
    if (sides & BL)
        best = std::max(best, CornerReach(u, 1 - v));
    return best;
}

static Color MudEdge(int tile, float u, float v)
{
    if (tile == 0)
        return Mud(u, v);
    float reach = AreaReach(kTileSides[tile], u, v);
    float cover = SmoothStep(-0.012f, 0.012f, reach);
    // A darker wet rim just outside the mud.
    float rim = SmoothStep(-0.05f, 0.0f, reach) * (1 - cover);
    Color stone = Scale(StoneFloor(u, v), 1.0f - 0.30f * rim);
    return Mix(stone, Mud(u, v), cover);
}

static Color IceEdge(int tile, float u, float v)
{
    if (tile == 0)
        return Ice(u, v);
    float reach = AreaReach(kTileSides[tile], u, v);
    float cover = SmoothStep(-0.010f, 0.010f, reach);
    // Frost on the stone just outside the ice, a white lip just inside.
    float frost = SmoothStep(-0.06f, 0.0f, reach) * (1 - cover);
    float lip = SmoothStep(0.03f, 0.0f, reach) * cover;
    Color stone = Mix(StoneFloor(u, v), Rgb(0.88f, 0.93f, 0.97f), 0.55f * frost);
    Color ice = Mix(Ice(u, v), Rgb(0.95f, 0.98f, 1.0f), 0.6f * lip);
    return Mix(stone, ice, cover);
}

static ArtImage Strip(int theme, const char* name, Color (*tileShader)(int, float, float))
{
    return {ThemeDir(theme) + name, kTileSize * 15, kTileSize, 3, InTheme(theme, [tileShader](float u, float v) {
                float x = u * 15;
                int tile = std::min(14, (int)x);
                return tileShader(tile, x - tile, v);
            })};
}

void AddFloorStrips(ArtList& list)
{
    for (int t = 0; t < kThemeCount; ++t) {
        list.push_back(Strip(t, "solsbouepierre.png", MudEdge));
        list.push_back(Strip(t, "solsglacepierre.png", IceEdge));
    }
}
