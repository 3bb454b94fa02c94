// icongen: the desktop icon, a board of stone tiles seen from above with
// three marbles on it, drawn procedurally at every size of the hicolor
// theme. Each size is shaded from the same picture, so the small ones are
// true reductions and not separate drawings.
//
//   icongen OUTDIR    writes OUTDIR/<n>x<n>/apps/kravelon.png
#include "tools/artkit/image.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

struct Marble {
    float x, y, radius;
    Color color;
};

const Marble kMarbles[] = {
    {0.36f, 0.34f, 0.135f, Rgb(0.85f, 0.12f, 0.10f)},
    {0.67f, 0.46f, 0.125f, Rgb(0.15f, 0.35f, 0.90f)},
    {0.42f, 0.69f, 0.145f, Rgb(0.95f, 0.78f, 0.10f)},
};

const Color kRim = Rgb(0.20f, 0.17f, 0.14f);

// Signed distance to a rounded square centred in the unit square.
float RoundedSquare(float u, float v, float half, float corner)
{
    float dx = std::fabs(u - 0.5f) - (half - corner);
    float dy = std::fabs(v - 0.5f) - (half - corner);
    float ox = std::fmax(dx, 0.0f), oy = std::fmax(dy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(dx, dy), 0.0f) - corner;
}

// Stone tiles, four by four, with dark joints and a pad ringed in the
// yellow marble's colour under it.
Color Board(float u, float v)
{
    const float cells = 4.0f;
    float cu = Fract((u - 0.1f) / 0.8f * cells), cv = Fract((v - 0.1f) / 0.8f * cells);
    float joint = std::fmin(std::fmin(cu, 1.0f - cu), std::fmin(cv, 1.0f - cv));
    float grain = PeriodicFbm(u * 8.0f, v * 8.0f, 8, 3, 7);
    Color stone = Mix(Rgb(0.55f, 0.58f, 0.62f), Rgb(0.72f, 0.74f, 0.76f), grain);
    stone = Mix(Scale(stone, 0.45f), stone, SmoothStep(0.02f, 0.06f, joint));
    float pad = std::hypot(u - kMarbles[2].x, v - kMarbles[2].y);
    float ring = SmoothStep(0.012f, 0.0f, std::fabs(pad - 0.19f));
    return Mix(stone, Scale(kMarbles[2].color, 0.8f), ring);
}

// Soft shadows cast down and to the right, away from the light.
float Shadow(float u, float v)
{
    float dark = 0.0f;
    for (const Marble& m : kMarbles) {
        float d = std::hypot(u - m.x - 0.035f, v - m.y - 0.045f) / m.radius;
        dark = std::fmax(dark, 0.55f * SmoothStep(1.15f, 0.6f, d));
    }
    return dark;
}

// A lit sphere: diffuse and ambient from a light up and to the left, and a
// white highlight.
bool ShadeMarble(const Marble& m, float u, float v, Color* out)
{
    float x = (u - m.x) / m.radius, y = (v - m.y) / m.radius;
    float r2 = x * x + y * y;
    if (r2 > 1.0f)
        return false;
    float z = std::sqrt(1.0f - r2);
    const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
    float diffuse = std::fmax(0.0f, x * lx + y * ly + z * lz);
    float spec = std::pow(std::fmax(0.0f, 2.0f * z * (x * lx + y * ly + z * lz) - lz), 24.0f);
    Color c = Scale(m.color, 0.25f + 0.85f * diffuse);
    *out = Mix(c, Rgb(1.0f, 1.0f, 1.0f), Clamp01(spec));
    return true;
}

Color Icon(float u, float v)
{
    float outer = RoundedSquare(u, v, 0.47f, 0.12f);
    if (outer > 0.0f)
        return Rgba(kRim.r, kRim.g, kRim.b, 0.0f);  // rim colour, so edges do not darken
    for (const Marble& m : kMarbles) {
        Color c;
        if (ShadeMarble(m, u, v, &c))
            return c;
    }
    if (RoundedSquare(u, v, 0.41f, 0.07f) > 0.0f) {
        float bevel = Clamp01(0.5f + (0.5f - v) * 1.2f);  // lit from the top
        return Mix(kRim, Rgb(0.48f, 0.38f, 0.28f), bevel);
    }
    return Scale(Board(u, v), 1.0f - Shadow(u, v));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: icongen OUTDIR\n");
        return 2;
    }
    for (int size : kSizes) {
        Image image = MakeImage(size, size);
        Shade(image, size <= 64 ? 8 : 4, Icon);
        std::string path = std::string(argv[1]) + "/" + std::to_string(size) + "x" +
                           std::to_string(size) + "/apps/kravelon.png";
        if (!SaveImage(path, image, 4)) {
            fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
