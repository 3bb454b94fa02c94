// The screen-space tests that decide how each triangle of the background
// sphere is drawn: a bound of texels per pixel too low would filter a
// shrunk texture without its mipmaps, and a triangle wrongly taken as hidden
// would leave a hole in the sky.
#include <gtest/gtest.h>

#include <math.h>

#include "render/sky_sphere.h"

namespace {

const float Side = 100;  // viewport width and height in pixels

struct Corner {
    float x, y, w;  // x, y in normalised device coordinates
    float u, v;     // texels
};

void ToClip(const Corner (&corners)[3], float clip[3][4], float texel[3][2])
{
    for (int k = 0; k < 3; ++k) {
        const Corner& c = corners[k];
        clip[k][0] = c.x * c.w, clip[k][1] = c.y * c.w, clip[k][2] = 0, clip[k][3] = c.w;
        texel[k][0] = c.u, texel[k][1] = c.v;
    }
}

// Texels per pixel measured on a grid inside the triangle: the projective
// map from pixels to texels, differenced over one pixel.
float MeasuredTexelsPerPixel(const Corner (&c)[3])
{
    float worst = 0;
    const int steps = 40;
    for (int i = 1; i < steps; ++i)
        for (int j = 1; i + j < steps; ++j) {
            // Barycentric weights on screen; the texture follows 1/w.
            auto at = [&](float dx, float dy, float* u, float* v) {
                const float b1 = (float)i / steps, b2 = (float)j / steps;
                const float sx = c[0].x + b1 * (c[1].x - c[0].x) + b2 * (c[2].x - c[0].x)
                    + dx * 2 / Side;
                const float sy = c[0].y + b1 * (c[1].y - c[0].y) + b2 * (c[2].y - c[0].y)
                    + dy * 2 / Side;
                // Solve the screen point's barycentric weights again.
                const float ax = c[1].x - c[0].x, ay = c[1].y - c[0].y;
                const float bx = c[2].x - c[0].x, by = c[2].y - c[0].y;
                const float det = ax * by - bx * ay;
                const float p1 = ((sx - c[0].x) * by - bx * (sy - c[0].y)) / det;
                const float p2 = (ax * (sy - c[0].y) - (sx - c[0].x) * ay) / det;
                const float p0 = 1 - p1 - p2;
                const float q = p0 / c[0].w + p1 / c[1].w + p2 / c[2].w;
                *u = (p0 * c[0].u / c[0].w + p1 * c[1].u / c[1].w + p2 * c[2].u / c[2].w) / q;
                *v = (p0 * c[0].v / c[0].w + p1 * c[1].v / c[1].w + p2 * c[2].v / c[2].w) / q;
            };
            float u0, v0, ux, vx, uy, vy;
            at(0, 0, &u0, &v0);
            at(1, 0, &ux, &vx);
            at(0, 1, &uy, &vy);
            worst = fmaxf(worst, fmaxf(hypotf(ux - u0, vx - v0), hypotf(uy - u0, vy - v0)));
        }
    return worst;
}

TEST(SkyTexelsPerPixel, BoundsWhatTheTriangleShowsAndStaysNearIt)
{
    const struct {
        const char* name;
        Corner corners[3];
        float flat;  // the exact answer without perspective, or 0
    } cases[] = {
        {"half a texel a pixel", {{-0.5f, -0.5f, 1, 0, 0}, {0.5f, -0.5f, 1, 25, 0}, {-0.5f, 0.5f, 1, 0, 25}}, 0.5f},
        {"two texels a pixel", {{-0.5f, -0.5f, 1, 0, 0}, {0.5f, -0.5f, 1, 100, 0}, {-0.5f, 0.5f, 1, 0, 100}}, 2.0f},
        {"turned and sheared", {{-0.2f, -0.6f, 1, 10, 40}, {0.7f, 0.1f, 1, 70, 20}, {-0.4f, 0.5f, 1, 5, 90}}, 0},
        {"receding", {{-0.5f, -0.5f, 1, 0, 0}, {0.5f, -0.5f, 2, 30, 0}, {-0.5f, 0.5f, 4, 0, 30}}, 0},
        {"steeply receding", {{-0.8f, -0.8f, 0.5f, 0, 0}, {0.8f, -0.8f, 6, 40, 0}, {0, 0.8f, 3, 20, 60}}, 0},
    };
    for (const auto& c : cases) {
        float clip[3][4], texel[3][2];
        ToClip(c.corners, clip, texel);
        const float bound = TriangleTexelsPerPixel(clip, texel, Side, Side);
        const float measured = MeasuredTexelsPerPixel(c.corners);
        EXPECT_GE(bound, measured * 0.999f) << c.name;
        EXPECT_LE(bound, measured * 6) << c.name << ": too loose to be of use";
        if (c.flat > 0) {
            EXPECT_NEAR(c.flat, bound, 1e-4f) << c.name;
        }
    }
}

TEST(SkyTexelsPerPixel, NoBoundBehindTheEyeOrWithoutArea)
{
    const Corner behind[3] = {{-0.5f, -0.5f, 1, 0, 0}, {0.5f, -0.5f, -1, 1, 0}, {-0.5f, 0.5f, 1, 0, 1}};
    const Corner atEye[3] = {{-0.5f, -0.5f, 0, 0, 0}, {0.5f, -0.5f, 1, 1, 0}, {-0.5f, 0.5f, 1, 0, 1}};
    const Corner line[3] = {{-0.5f, -0.5f, 1, 0, 0}, {0, 0, 1, 1, 0}, {0.5f, 0.5f, 1, 0, 1}};
    for (const auto* corners : {&behind, &atEye, &line}) {
        float clip[3][4], texel[3][2];
        ToClip(*corners, clip, texel);
        EXPECT_TRUE(isinf(TriangleTexelsPerPixel(clip, texel, Side, Side)));
    }
}

TEST(SkyTriangleMayShow, HidesOnlyWhatCannotGiveAPixel)
{
    // a, c, b winds clockwise on screen (y up), a, b, c counter-clockwise.
    const Corner a = {-0.5f, -0.5f, 1, 0, 0}, b = {0.5f, -0.5f, 1, 0, 0}, c = {-0.5f, 0.5f, 1, 0, 0};
    const struct {
        const char* name;
        Corner corners[3];
        GLenum cull;
        bool shows;
    } cases[] = {
        {"front face, back faces culled", {a, c, b}, GL_BACK, true},
        {"back face, back faces culled", {a, b, c}, GL_BACK, false},
        {"back face, no culling", {a, b, c}, 0, true},
        {"front face, front faces culled", {a, c, b}, GL_FRONT, false},
        {"back face, front faces culled", {a, b, c}, GL_FRONT, true},
        {"both sides culled", {a, c, b}, GL_FRONT_AND_BACK, false},
        {"right of the view", {{1.2f, 0, 1, 0, 0}, {1.5f, 0.4f, 1, 0, 0}, {1.1f, 0.9f, 1, 0, 0}}, 0, false},
        {"below the view", {{0, -1.5f, 2, 0, 0}, {0.4f, -1.1f, 1, 0, 0}, {-0.4f, -1.2f, 1, 0, 0}}, 0, false},
        {"across a corner", {{0.9f, 0.9f, 1, 0, 0}, {1.5f, 0.9f, 1, 0, 0}, {0.9f, 1.5f, 1, 0, 0}}, 0, true},
        {"back face cut by the eye's plane", {a, {0.5f, -0.5f, -1, 0, 0}, c}, GL_BACK, true},
        {"back-wound sliver", {{-0.9f, 0, 1, 0, 0}, {0.9f, 0.0001f, 1, 0, 0}, {0, 0.0003f, 1, 0, 0}}, GL_BACK, true},
    };
    for (const auto& t : cases) {
        float clip[3][4], texel[3][2];
        ToClip(t.corners, clip, texel);
        EXPECT_EQ(t.shows, TriangleMayShow(clip, Side, Side, t.cull)) << t.name;
    }
}

}  // namespace
