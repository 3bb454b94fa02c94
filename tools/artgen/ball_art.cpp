// Marble, bonus and shadow images of data/gfx/billes/.
#include "tools/artgen/art.h"

#include <cmath>
#include <cstdio>

// The marble texture wraps twice around the sphere (u) from pole to pole
// (v). A glassy body with soft swirls, and an equator band with as many
// dots per half turn as the marble's number, the same count as on its pad,
// so the pairs match without relying on colour alone.
static Color Marble(int index, float u, float v)
{
    Color base = MarbleColour(index);
    Color accent = MarbleAccent(index);
    float swirl = PeriodicFbm(u * 2 + 0.4f * std::sin(kTwoPi * v * 2), v * 2, 2, 4, 100 + index);
    Color c = Scale(base, 0.80f + 0.40f * swirl);
    float vein = std::pow(0.5f + 0.5f * std::sin(kTwoPi * (u + 2 * swirl)), 16.0f);
    c = Mix(c, accent, 0.35f * vein);

    float band = SmoothStep(0.035f, 0.025f, std::fabs(v - 0.5f));
    c = Mix(c, accent, 0.85f * band);
    int dots = index + 1;
    float cellU = Fract(u * dots) - 0.5f;
    float dot = SmoothStep(0.045f, 0.035f, std::hypot(cellU / dots, v - 0.5f));
    return Mix(c, Scale(base, 0.55f), dot);
}

static Color Bonus(float u, float v)
{
    float n = PeriodicFbm(u * 4, v * 4, 4, 4, 120);
    Color c = Mix(Rgb(0.85f, 0.55f, 0.08f), Rgb(1.0f, 0.85f, 0.30f), n);
    float glint = std::pow(0.5f + 0.5f * std::sin(kTwoPi * (u * 3 + v * 2) + n * 4), 12.0f);
    return Mix(c, Rgb(1.0f, 0.98f, 0.85f), 0.6f * glint);
}

// Shadows are light images with a dark soft blot: the game turns brightness
// into transparency. The edge stays pure white so nothing shows at the quad's
// border.
static Color SoftShadow(float u, float v, float radius, float darkness)
{
    float r = CentreDistance(u, v) / radius;
    float blot = darkness * SmoothStep(1.0f, 0.15f, r);
    return Rgb(1 - blot, 1 - blot, 1 - blot);
}

void AddBallArt(ArtList& list)
{
    for (int i = 0; i < 6; i++) {
        char member[64];
        snprintf(member, sizeof member, "data/gfx/billes/bille%d.png", i + 1);
        list.push_back({member, 128, 128, 3, [i](float u, float v) { return Marble(i, u, v); }});
    }
    list.push_back({"data/gfx/billes/bonus.png", 128, 128, 3, Bonus});
    list.push_back({"data/gfx/billes/shadow.png", 64, 64, 3,
                    [](float u, float v) { return SoftShadow(u, v, 0.48f, 0.62f); }});
    list.push_back({"data/gfx/billes/shadowbonus.png", 64, 64, 3,
                    [](float u, float v) { return SoftShadow(u, v, 0.42f, 0.45f); }});
}
