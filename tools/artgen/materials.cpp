#include "tools/artgen/art.h"

#include <algorithm>
#include <cmath>

float CentreDistance(float u, float v) { return std::hypot(u - 0.5f, v - 0.5f); }

// One flagstone per cell: calm warm grey with a fine grain, a narrow joint and
// a soft bevel lit from the top left, so the grid reads without shouting.
Color StoneFloor(float u, float v)
{
    float broad = PeriodicFbm(u * 3, v * 3, 3, 4, 11);
    float grain = PeriodicFbm(u * 24, v * 24, 24, 2, 12);
    const ThemePalette& p = CurrentPalette();
    Color c = Mix(p.floorDark, p.floorLight, broad);
    c = Scale(c, 0.93f + 0.12f * grain);

    float left = u, right = 1 - u, top = v, bottom = 1 - v;
    float edge = std::min(std::min(left, right), std::min(top, bottom));
    float bevel = 1.0f - SmoothStep(0.02f, 0.06f, edge);
    float lit = (edge == left || edge == top) ? 0.10f : -0.12f;
    c = Scale(c, 1.0f + lit * bevel);
    float joint = SmoothStep(0.004f, 0.018f, edge);
    return Scale(c, 0.62f + 0.38f * joint);
}

// Wet brown earth: darker clods, a few shiny puddles catching the light.
Color Mud(float u, float v)
{
    float broad = PeriodicFbm(u * 4, v * 4, 4, 5, 21);
    float clods = PeriodicFbm(u * 12, v * 12, 12, 3, 22);
    Color c = Mix(Rgb(0.25f, 0.16f, 0.09f), Rgb(0.44f, 0.30f, 0.17f), broad);
    c = Scale(c, 0.80f + 0.35f * clods);
    float wet = SmoothStep(0.60f, 0.70f, PeriodicFbm(u * 3 + 0.3f, v * 3 + 0.7f, 3, 4, 23));
    Color sheen = Mix(c, Rgb(0.50f, 0.42f, 0.34f), 0.55f);
    c = Mix(c, sheen, wet * 0.8f);
    float pebble = SmoothStep(0.06f, 0.02f, PeriodicCells(u * 10, v * 10, 10, 24));
    return Mix(c, Rgb(0.52f, 0.45f, 0.36f), pebble * 0.7f);
}

// Pale blue, glassy, with long straight light streaks (skate scratches) and
// faint cracks; it is drawn at 40 % over the mirrored marbles, so it stays
// light and low in contrast.
Color Ice(float u, float v)
{
    float broad = PeriodicFbm(u * 3, v * 3, 3, 4, 31);
    Color c = Mix(Rgb(0.64f, 0.80f, 0.92f), Rgb(0.82f, 0.92f, 0.99f), broad);
    float wobble = PeriodicFbm(u * 2, v * 2, 2, 2, 32) * 0.8f;
    float streak = std::pow(0.5f + 0.5f * std::sin(kTwoPi * (2 * u + 3 * v) + wobble), 24.0f);
    float scratch = std::pow(0.5f + 0.5f * std::sin(kTwoPi * (7 * u - 2 * v) + 3 * wobble), 60.0f);
    float patchy = SmoothStep(0.35f, 0.65f, PeriodicFbm(u * 4 + 0.5f, v * 4, 4, 3, 35));
    c = Mix(c, Rgb(0.97f, 0.99f, 1.0f), 0.55f * streak + 0.45f * scratch * patchy);
    float a = PeriodicCells(u * 5, v * 5, 5, 33);
    float b = PeriodicCells(u * 5 + 0.5f, v * 5 + 0.5f, 5, 34);
    float crack = SmoothStep(0.04f, 0.0f, std::fabs(a - b));
    return Mix(c, Rgb(0.93f, 0.97f, 1.0f), crack * 0.5f);
}

// Brushed metal with a little grain, tinted by the caller.
Color MetalPlate(float u, float v, int seed)
{
    float brush = PeriodicFbm(u * 2, v * 48, 2, 2, seed);
    float grain = PeriodicFbm(u * 16, v * 16, 16, 2, seed + 1);
    float k = 0.85f + 0.20f * brush + 0.08f * grain;
    return Rgb(k, k, k);
}

Color MarbleColour(int index)
{
    static const Color colours[6] = {
        Rgb(0.88f, 0.12f, 0.10f),  // red
        Rgb(0.16f, 0.34f, 0.95f),  // blue
        Rgb(1.00f, 0.86f, 0.12f),  // yellow
        Rgb(0.10f, 0.75f, 0.45f),  // green, leaning to teal so it stays apart from red for red-green blindness
        Rgb(0.95f, 0.95f, 0.92f),  // white
        Rgb(0.36f, 0.12f, 0.50f),  // purple, nearly black
    };
    return colours[((index % 6) + 6) % 6];
}

Color MarbleAccent(int index)
{
    static const Color accents[6] = {
        Rgb(1.00f, 0.90f, 0.85f),
        Rgb(0.90f, 0.95f, 1.00f),
        Rgb(0.55f, 0.30f, 0.05f),
        Rgb(0.90f, 1.00f, 0.85f),
        Rgb(0.20f, 0.25f, 0.40f),
        Rgb(0.95f, 0.85f, 1.00f),
    };
    return accents[((index % 6) + 6) % 6];
}
