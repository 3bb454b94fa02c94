// The start-up logo apart from GL: the path table as read and cleaned, the
// swept tubes and their three group models, the glow pixels, and the frame
// bookkeeping of the sequence.
#include <math.h>
#include <string.h>

#include <vector>

#include <gtest/gtest.h>

#include "render/logo.h"

namespace {

// A triple that ends the current polyline; one more straight after it ends the whole table, so
// every table built here finishes with two of them.
const float END[3] = {0.0f, 0.0f, -1.0f};

// Flattens the triples into one float array laid out in rows of three, as ReadLogoPaths reads it,
// and returns the parsed paths as the single element of a vector.
std::vector<LogoPaths> ReadTable(const std::vector<std::vector<float>>& triples)
{
    std::vector<float> flat;
    for (const auto& t : triples)
        flat.insert(flat.end(), t.begin(), t.end());
    std::vector<LogoPaths> paths(1);
    ReadLogoPaths((const float(*)[3])flat.data(), &paths[0]);
    return paths;
}

TEST(LogoPathsTest, ShippedTableHasEightPolylinesInItsBoxWithOneClosed)
{
    LogoPaths paths;
    ReadLogoPaths(LogoPathTable, &paths);
    // The counts below are what must remain once near points are dropped, so a change to the drop
    // distance shows up here.
    ASSERT_EQ(paths.count, 8);
    const int counts[8] = {6, 19, 19, 19, 2, 60, 36, 18};
    for (int i = 0; i < 8; ++i) {
        const LogoPolyline& line = paths.lines[i];
        EXPECT_EQ(line.count, counts[i]) << "polyline " << i + 1 << " lost points in the clean-up";
        EXPECT_EQ(line.closed, i == 0 ? 1 : 0) << "polyline " << i + 1;
        for (int p = 0; p < line.count; ++p) {
            // Every point must lie in x [-0.78, 0.70] and y [-0.65, 0.65], and z must be exactly
            // 0, not merely near it.
            EXPECT_GE(line.points[p][0], -0.78f);
            EXPECT_LE(line.points[p][0], 0.70f);
            EXPECT_GE(line.points[p][1], -0.65f);
            EXPECT_LE(line.points[p][1], 0.65f);
            EXPECT_EQ(line.points[p][2], 0.0f);
        }
    }
}

TEST(LogoPathsTest, NearPointsAreDroppedAndNearEndsClose)
{
    // In the first polyline, (0.005, 0) is near enough to (0, 0) to be dropped. The last point,
    // (0.004, 0.003), lies sqrt(0.004² + 0.003²) = 0.005 from the start, so the line closes. The
    // second polyline ends 0.02 from its start and stays open, which puts the closing distance
    // between 0.005 and 0.02.
    auto paths = ReadTable({
        {0, 0, 0}, {0.005f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0.004f, 0.003f, 0}, {END[0], END[1], END[2]},
        {0, 0, 0}, {0.3f, 0, 0}, {0.3f, 0.3f, 0}, {0, 0.02f, 0}, {END[0], END[1], END[2]},
        {END[0], END[1], END[2]},
        {9, 9, 0},  // past the end of the table: never read
    });
    ASSERT_EQ(paths[0].count, 2);
    EXPECT_EQ(paths[0].lines[0].count, 4);  // the point 0.005 after the first is gone
    EXPECT_EQ(paths[0].lines[0].closed, 1);
    EXPECT_EQ(paths[0].lines[1].count, 4);
    EXPECT_EQ(paths[0].lines[1].closed, 0);  // 0.02 apart: open
}

// Table order numbers the polylines from 1: open ones below 6 take group 0,
// the others 2; closed ones take 1, 2, 3 ... in their order.
TEST(LogoTubesTest, GroupsFollowTheOrderAndKindOfPolylines)
{
    std::vector<std::vector<float>> t;
    // Each helper appends one polyline and its end triple. An open one is a two-point segment at
    // height y; a closed one is a right triangle whose last point repeats its first.
    auto open = [&](float y) { t.push_back({0, y, 0}); t.push_back({0.5f, y, 0}); t.push_back({0, 0, -1}); };
    auto closed = [&](float y) {
        t.insert(t.end(), {{0, y, 0}, {0.2f, y, 0}, {0.2f, y + 0.2f, 0}, {0, y, 0}, {0, 0, -1}});
    };
    closed(0.0f);                                   // 1: group 1
    open(0.1f); open(0.2f); open(0.3f); open(0.4f); // 2..5: group 0
    open(0.5f);                                     // 6: group 2
    closed(0.6f);                                   // 7: the second closed: group 2
    closed(0.9f);                                   // 8: the third closed: group 3, not drawn
    t.push_back({0, 0, -1});
    auto paths = ReadTable(t);
    ASSERT_EQ(paths[0].count, 8);
    std::vector<LogoMesh> mesh(1);
    // Eight sides and radius 0.05; a return of 1 means the mesh fitted.
    ASSERT_EQ(SweepLogoTubes(&paths[0], 8, 0.05f, &mesh[0]), 1);

    // Each polyline's triangles come in one run: read the group of each run.
    std::vector<int> groups;
    // Consecutive polylines in the same group merge into one run. Polylines 2 to 5 therefore give
    // a single 0, and polylines 6 and 7 a single 2.
    for (int i = 0; i < mesh[0].triangleCount; ++i) {
        int g = mesh[0].triangles[i].group;
        if (i == 0 || g != mesh[0].triangles[i - 1].group)
            groups.push_back(g);
    }
    EXPECT_EQ(groups, (std::vector<int>{1, 0, 2, 3}));

    // A closed triangle loop of three rings: 3 x 2 x 8 triangles, no caps.
    int closedTriangles = 0;
    for (int i = 0; i < mesh[0].triangleCount; ++i)
        closedTriangles += mesh[0].triangles[i].group == 1;
    EXPECT_EQ(closedTriangles, 48);
}

float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Distance vector from the nearest point of the polylines (y negated, as in
// the models) to p.
void AwayFromPaths(const LogoPaths& paths, const float* p, float* away)
{
    // Holds the smallest squared distance found so far.
    float best = 1e9f;
    away[0] = away[1] = away[2] = 0.0f;
    for (int i = 0; i < paths.count; ++i) {
        const LogoPolyline& line = paths.lines[i];
        for (int k = 0; k + 1 < line.count; ++k) {
            // Path points get y negated and z 0 so they sit in the same space as the model
            // positions.
            float a[3] = {line.points[k][0], -line.points[k][1], 0};
            float b[3] = {line.points[k + 1][0], -line.points[k + 1][1], 0};
            float ab[3] = {b[0] - a[0], b[1] - a[1], 0}, ap[3] = {p[0] - a[0], p[1] - a[1], p[2]};
            // Projects p onto the segment's line. Clamping to [0, 1] keeps the nearest point on
            // the segment, so past an end the distance is measured to that end point.
            float t = Dot(ap, ab) / Dot(ab, ab);
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            // d runs from the nearest path point to p, so it points away from the tube's axis. Its
            // z is p's own, since the paths lie at z = 0.
            float d[3] = {ap[0] - ab[0] * t, ap[1] - ab[1] * t, ap[2]};
            if (Dot(d, d) < best) {
                best = Dot(d, d);
                memcpy(away, d, sizeof d);
            }
        }
    }
}

// The game culls back faces with clockwise front faces: seen from outside,
// every tube triangle of the models must wind clockwise, so its
// counter-clockwise normal points into the tube.
// An open polyline with a right-angle corner and a closed triangle, apart.
TEST(LogoTubesTest, ModelsFaceOutwardsClockwise)
{
    auto table = ReadTable({
        {-0.6f, -0.5f, 0}, {-0.2f, -0.5f, 0}, {-0.2f, 0.2f, 0}, {0, 0, -1},
        {0.2f, 0.0f, 0}, {0.6f, 0.0f, 0}, {0.4f, 0.4f, 0}, {0.2f, 0.0f, 0}, {0, 0, -1},
        {0, 0, -1},
    });
    const LogoPaths& paths = table[0];
    std::vector<LogoMesh> meshes(1);
    LogoMesh* mesh = &meshes[0];
    ASSERT_EQ(SweepLogoTubes(&paths, LOGO_SIDES, LOGO_TUBE_RADIUS, mesh), 1);
    int total = 0, inward = 0;
    for (int g = 0; g < LOGO_GROUPS; ++g) {
        Model3D model;
        ASSERT_EQ(LogoGroupModel(mesh, g, &model), 1);
        for (int t = 0; t < model.triangleCount; ++t) {
            const int* v = model.triangles + 3 * t;
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE(v[k] >= 0 && v[k] < model.vertexCount);
            const float* a = model.positions + 3 * v[0];
            const float* b = model.positions + 3 * v[1];
            const float* c = model.positions + 3 * v[2];
            float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            // n = e1 × e2 is the counter-clockwise normal of corners a, b, c.
            float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
            float centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
            float away[3];
            AwayFromPaths(paths, centre, away);
            // A squared normal length under 1e-14 marks a near-degenerate triangle, whose side
            // cannot be told.
            if (Dot(n, n) < 1e-14f)
                continue;  // a sliver has no side
            ++total;
            // n · away < 0 means the counter-clockwise normal points towards the path, so the
            // triangle winds clockwise when seen from outside.
            inward += Dot(n, away) < 0;
        }
        FreeModel3D(&model);
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(inward, total);
}

TEST(LogoTubesTest, ShippedLogoFitsTheMeshAndSplitsIntoThreeModels)
{
    // The mesh is allocated from the shipped table and released with delete at the end.
    LogoMesh* mesh = BuildLogoTubes(LOGO_SIDES, LOGO_TUBE_RADIUS);
    ASSERT_NE(mesh, nullptr);
    int perGroup[LOGO_GROUPS] = {};
    for (int t = 0; t < mesh->triangleCount; ++t) {
        ASSERT_TRUE(mesh->triangles[t].group >= 0 && mesh->triangles[t].group < LOGO_GROUPS);
        ++perGroup[mesh->triangles[t].group];
    }
    for (int g = 0; g < LOGO_GROUPS; ++g) {
        Model3D model;
        ASSERT_EQ(LogoGroupModel(mesh, g, &model), 1);
        // Every group model carries the whole vertex array and splits only the triangles. The
        // triangle counts therefore add up to the mesh's, while each vertex count equals it.
        EXPECT_EQ(model.vertexCount, mesh->vertexCount);
        EXPECT_EQ(model.triangleCount, perGroup[g]);
        EXPECT_GT(model.triangleCount, 0);
        EXPECT_EQ(model.positions[1], -mesh->vertices[0][1]);
        const LogoTriangle& first = mesh->triangles[0];
        if (first.group == g) {
            // Negating y mirrors the model, which reverses each triangle's winding. Swapping the
            // second and third corners restores it, so the model keeps the mesh's facing.
            EXPECT_EQ(model.triangles[1], first.v[2]);
            EXPECT_EQ(model.triangles[2], first.v[1]);
        }
        FreeModel3D(&model);
    }
    delete mesh;
}

TEST(LogoTubesTest, AMeshThatDoesNotFitIsReported)
{
    std::vector<std::vector<float>> t;
    for (int i = 0; i < 120; ++i)
        t.push_back({0.01f * i * 2, (i % 2) * 0.1f, 0});
    t.push_back({0, 0, -1});
    t.push_back({0, 0, -1});
    auto paths = ReadTable(t);
    std::vector<LogoMesh> mesh(1);
    // Sixty-four sides on 120 rings make 7,680 ring vertices, and the sweep must report 0 for a
    // mesh that does not fit.
    EXPECT_EQ(SweepLogoTubes(&paths[0], 64, 0.05f, &mesh[0]), 0);  // 64 sides x 120 rings
    // Even when the sweep refuses, the counts must stay within LOGO_MESH_MAX.
    EXPECT_LE(mesh[0].vertexCount, LOGO_MESH_MAX);
    EXPECT_LE(mesh[0].triangleCount, LOGO_MESH_MAX);
}

TEST(LogoGlowTest, WhiteHotCentreAndBlackRim)
{
    std::vector<unsigned char> rgb(LOGO_GLOW_SIZE * LOGO_GLOW_SIZE * 3);
    const float colours[][3] = {{1, 1, 1}, {0.2f, 0.5f, 1.0f}, {0, 0, 0}};
    for (const auto& c : colours) {
        LogoGlowPixels(c[0], c[1], c[2], rgb.data());
        const unsigned char* centre = &rgb[3 * (64 * LOGO_GLOW_SIZE + 64)];
        for (int k = 0; k < 3; ++k) {
            // The centre adds 240 to the truncated colour byte and saturates at 255. Blue 1.0
            // gives 255 + 240, clamped to 255; black gives 240.
            int expected = (int)(255 * c[k]) + 240;
            EXPECT_EQ(centre[k], expected > 255 ? 255 : expected) << k;
        }
        for (int y = -64; y < 64; ++y) {
            for (int x = -64; x < 64; ++x) {
                const unsigned char* p = &rgb[3 * ((y + 64) * LOGO_GLOW_SIZE + x + 64)];
                // Any pixel with x² + y² of at least 3060, about 55.3 pixels out, must be black in
                // every channel.
                if (x * x + y * y >= 3060) {
                    ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << x << "," << y;
                }
            }
        }
        // Just inside the rim: (55, 0) gives k = 252, i = 3.
        const unsigned char* edge = &rgb[3 * (64 * LOGO_GLOW_SIZE + 64 + 55)];
        // At (55, 0), 3025 < 3060, so the pixel lies just inside the rim. Its blue is trunc(3 ×
        // blue): 3 for full blue and 0 for black.
        EXPECT_EQ(edge[2], (unsigned char)(int)(3 * c[2]));
    }
}

TEST(LogoTexCoordsTest, TheGlowFollowsTheModelview)
{
    // The model borrows local arrays for its positions and texture coordinates, so it is never
    // passed to FreeModel3D.
    Model3D model = {};
    float positions[6] = {0, 0, 0, 0.5f, -0.5f, 0.25f};
    float uv[4] = {};
    model.vertexCount = 2;
    model.positions = positions;
    model.texCoords = uv;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The expected values fit u = 0.5 + x/2 and v = 0.5 − y/2 of the transformed point. The point
    // (0.5, −0.5) gives u 0.75 and v 0.75.
    LogoTexCoords(&model, identity);
    EXPECT_FLOAT_EQ(uv[0], 0.5f);
    EXPECT_FLOAT_EQ(uv[1], 0.5f);
    EXPECT_FLOAT_EQ(uv[2], 0.75f);
    EXPECT_FLOAT_EQ(uv[3], 0.75f);
    // A quarter turn about z: x goes to y.
    const double turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The turn maps (0.5, −0.5) to (0.5, 0.5), so u stays 0.75 and v drops to 0.25.
    LogoTexCoords(&model, turn);
    EXPECT_FLOAT_EQ(uv[2], 0.75f);  // u from -y
    EXPECT_FLOAT_EQ(uv[3], 0.25f);  // v from x
}

struct PhaseFrames {
    int spin, hold, fade;
    float finalDepth;
};

// Steps a fresh animation until it is done, counting each step under the phase it started in. The
// guard gives up after 10,000 steps so a sequence that never ends cannot hang the test.
PhaseFrames RunAnimation(float factor)
{
    LogoAnimation a;
    LogoAnimationStart(&a);
    PhaseFrames frames = {0, 0, 0, 0};
    for (int guard = 0; !a.done && guard < 10000; ++guard) {
        int phase = a.phase;
        float cover = LogoAnimationStep(&a, factor);
        // Phase 0 is the spin, and finalDepth keeps the depth after its last step. After the spin,
        // a negative cover marks the hold and a non-negative one the fade.
        if (phase == 0) {
            ++frames.spin;
            frames.finalDepth = a.depth;
        } else if (cover < 0.0f)
            ++frames.hold;
        else
            ++frames.fade;
    }
    return frames;
}

TEST(LogoAnimationTest, SpinHoldAndFadeLastTheirFramesAtEachRate)
{
    PhaseFrames at60 = RunAnimation(1.0f);
    // Factor 1 is one 60 Hz frame per step; the hold and fade counts may be off by one frame.
    EXPECT_EQ(at60.spin, 144);
    EXPECT_NEAR(at60.hold, 200, 1);
    EXPECT_NEAR(at60.fade, 100, 1);
    EXPECT_NEAR(at60.finalDepth, 0.0f, 1e-3f);  // from 1 to 3 units away

    // Factor 2 is one 30 Hz frame per step, so each phase takes half as many steps.
    PhaseFrames at30 = RunAnimation(2.0f);
    EXPECT_EQ(at30.spin, 72);
    EXPECT_NEAR(at30.hold, 100, 1);
    EXPECT_NEAR(at30.fade, 50, 1);
}

TEST(LogoAnimationTest, TheFadeCoverGrowsToOpaque)
{
    LogoAnimation a;
    LogoAnimationStart(&a);
    float last = -1.0f, first = -1.0f;
    while (!a.done) {
        // Only non-negative covers belong to the fade, and each must be at least the one before
        // it.
        float cover = LogoAnimationStep(&a, 1.0f);
        if (cover >= 0.0f && first < 0.0f)
            first = cover;
        if (cover >= 0.0f) {
            EXPECT_GE(cover, last);
            last = cover;
        }
    }
    // A first cover of 0.01 reaches 1 after about 100 fade frames at factor 1, which matches the
    // fade count above.
    EXPECT_NEAR(first, 0.01f, 1e-4f);
    EXPECT_GE(last, 1.0f - 1e-4f);
}

}  // namespace
