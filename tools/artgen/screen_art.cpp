// The 2D images of data/gfx/2d/: the logo's surface, the menu sky, the menu
// selection bar and the mouse pointer.
#include "tools/artgen/art.h"

#include <algorithm>
#include <cmath>

// Surface of the 3D logo letters, mapped across the word (u) and from the
// top of the letters (v = 0) to their foot: polished gold with a bright
// horizon line, like chrome lettering.
static Color LogoSurface(float u, float v)
{
    Color top = Rgb(1.0f, 0.93f, 0.55f);
    Color mid = Rgb(0.95f, 0.62f, 0.12f);
    Color foot = Rgb(0.55f, 0.22f, 0.05f);
    Color c = v < 0.5f ? Mix(top, mid, v * 2) : Mix(mid, foot, (v - 0.5f) * 2);
    float horizon = SmoothStep(0.06f, 0.0f, std::fabs(v - 0.45f));
    c = Mix(c, Rgb(1.0f, 1.0f, 0.9f), horizon * 0.8f);
    float brush = PeriodicFbm(u * 2, v * 40, 2, 2, 201);
    return Scale(c, 0.88f + 0.20f * brush);
}

// The inside of the background sphere, tiled 6 x 3 times: a deep blue night
// with slow clouds and a few stars. Dark enough that the board and the menu
// texts stand out in front of it.
static Color MenuSky(float u, float v)
{
    float clouds = PeriodicFbm(u * 3, v * 3, 3, 6, 211);
    float wisps = PeriodicFbm(u * 6 + clouds * 2, v * 6, 6, 4, 212);
    Color c = Mix(Rgb(0.02f, 0.03f, 0.10f), Rgb(0.10f, 0.14f, 0.34f), clouds);
    c = Mix(c, Rgb(0.30f, 0.18f, 0.45f), SmoothStep(0.55f, 0.80f, wisps) * 0.6f);
    float cell = PeriodicCells(u * 24, v * 24, 24, 213);
    float star = SmoothStep(0.07f, 0.0f, cell) * (Hash01((int)(u * 24), (int)(v * 24), 214) > 0.7f ? 1.0f : 0.0f);
    return Mix(c, Rgb(0.95f, 0.95f, 1.0f), star);
}

// Menu highlight bar, stretched over an entry: a deep amber glow that fades
// out towards both ends, dark enough for the white menu text to stand out,
// between two thin golden rules.
static Color SelectionBar(float u, float v)
{
    float across = SmoothStep(0.0f, 0.18f, u) * SmoothStep(1.0f, 0.82f, u);
    float body = std::exp(-std::pow((v - 0.5f) / 0.30f, 2.0f));
    float rules = SmoothStep(0.035f, 0.0f, std::fabs(v - 0.10f)) + SmoothStep(0.035f, 0.0f, std::fabs(v - 0.90f));
    Color c = Mix(Rgb(0.55f, 0.22f, 0.02f), Rgb(0.90f, 0.50f, 0.10f), body);
    c = Mix(c, Rgb(1.0f, 0.85f, 0.45f), Clamp01(rules));
    c.a = Clamp01(across * (0.60f * body + 0.85f * rules));
    return c;
}

static float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    float dx = bx - ax, dy = by - ay;
    float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Arrow with its tip on the top-left pixel, the hot spot the game uses.
static const float kArrow[][2] = {{1, 1}, {1, 25}, {7, 19}, {11.5f, 29}, {16, 27}, {11.5f, 18}, {20, 18}};
static const int kArrowPoints = 7;

static bool InArrow(float x, float y)
{
    bool inside = false;
    for (int i = 0, j = kArrowPoints - 1; i < kArrowPoints; j = i++) {
        float xi = kArrow[i][0], yi = kArrow[i][1], xj = kArrow[j][0], yj = kArrow[j][1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

static float ArrowEdgeDistance(float x, float y)
{
    float best = 1e9f;
    for (int i = 0, j = kArrowPoints - 1; i < kArrowPoints; j = i++)
        best = std::min(best, SegmentDistance(x, y, kArrow[j][0], kArrow[j][1], kArrow[i][0], kArrow[i][1]));
    return best;
}

static Color Pointer(float u, float v)
{
    float x = u * 32, y = v * 32;
    bool inside = InArrow(x, y);
    float edge = ArrowEdgeDistance(x, y);
    if (inside && edge > 1.2f) {
        float shade = 1.0f - 0.25f * (y / 32);
        return Rgba(shade, shade, shade * 0.95f, 1);
    }
    if (inside || edge < 1.2f)
        return Rgba(0.05f, 0.05f, 0.08f, 1);
    // A soft drop shadow down and to the right.
    bool shadow = InArrow(x - 1.5f, y - 1.5f);
    return Rgba(0, 0, 0, shadow ? 0.35f : 0.0f);
}

void AddScreenArt(ArtList& list)
{
    list.push_back({"data/gfx/2d/kravelon.png", 256, 256, 3, LogoSurface});
    list.push_back({"data/gfx/2d/fondmenu.png", 512, 512, 3, MenuSky});
    list.push_back({"data/gfx/2d/selection.png", 256, 64, 4, SelectionBar});
    list.push_back({"data/gfx/2d/pointeur.png", 32, 32, 4, Pointer});
}
