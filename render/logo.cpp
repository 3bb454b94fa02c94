/*
 * Builds and plays the opening logo. The line drawing in LogoPathTable is read into polylines, and
 * each polyline is swept into a tube of rings with rounded caps. The tubes are split by colour
 * group into Model3D meshes and drawn with glow textures whose coordinates are recomputed from a
 * rotated view each frame. BuildLogo runs the reading, sweeping and splitting once through a
 * temporary LogoMesh; the group models and textures then stay in file-level arrays until FreeLogo.
 * PlayLogoSequence advances a LogoAnimation by the frame clock's factor: a spin that recedes, a
 * hold, then a black fade drawn over the models. A key release ends it early.
 */
#include "render/logo.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <new>

#include <SDL.h>

#include "core/frame_clock.h"
#include "core/frame_pace.h"
#include "render/logo_colors.h"
#include "core/state.h"
#include "render/draw2d.h"

// An entry with z = -1 ends a polyline, and two in a row end the table. Every other point lies at
// z = 0.
#define END {0.0f, 0.0f, -1.0f}

// "KRAVELON" in two rows inside a frame. The frame is the one closed
// polyline; the top row's strokes come before number 6, so they share the
// first colour, the bottom row's after it share the third.
const float LogoPathTable[][3] = {
    // 1
    {-0.0400f, -0.6500f, 0.0f}, {0.7000f, -0.6500f, 0.0f}, {0.7000f, 0.6500f, 0.0f},
    {-0.7800f, 0.6500f, 0.0f}, {-0.7800f, -0.6500f, 0.0f}, {-0.0400f, -0.6500f, 0.0f},
    END,
    // 2
    {-0.4000f, -0.5000f, 0.0f}, {-0.6200f, -0.2900f, 0.0f}, {-0.4000f, -0.0800f, 0.0f},
    {-0.3200f, -0.0800f, 0.0f}, {-0.3200f, -0.5000f, 0.0f}, {-0.1600f, -0.5000f, 0.0f},
    {-0.1075f, -0.4859f, 0.0f}, {-0.0691f, -0.4475f, 0.0f}, {-0.0550f, -0.3950f, 0.0f},
    {-0.0691f, -0.3425f, 0.0f}, {-0.1075f, -0.3041f, 0.0f}, {-0.1600f, -0.2900f, 0.0f},
    {-0.3000f, -0.2900f, 0.0f}, {-0.0800f, -0.0800f, 0.0f}, {0.0000f, -0.0800f, 0.0f},
    {0.0600f, -0.2900f, 0.0f}, {0.1200f, -0.5000f, 0.0f}, {0.1800f, -0.2900f, 0.0f},
    {0.2400f, -0.0800f, 0.0f},
    END,
    // 3
    {0.3200f, -0.5000f, 0.0f}, {0.3333f, -0.4533f, 0.0f}, {0.3467f, -0.4067f, 0.0f},
    {0.3600f, -0.3600f, 0.0f}, {0.3733f, -0.3133f, 0.0f}, {0.3867f, -0.2667f, 0.0f},
    {0.4000f, -0.2200f, 0.0f}, {0.4133f, -0.1733f, 0.0f}, {0.4267f, -0.1267f, 0.0f},
    {0.4400f, -0.0800f, 0.0f}, {0.4533f, -0.1267f, 0.0f}, {0.4667f, -0.1733f, 0.0f},
    {0.4800f, -0.2200f, 0.0f}, {0.4933f, -0.2667f, 0.0f}, {0.5067f, -0.3133f, 0.0f},
    {0.5200f, -0.3600f, 0.0f}, {0.5333f, -0.4067f, 0.0f}, {0.5467f, -0.4533f, 0.0f},
    {0.5600f, -0.5000f, 0.0f},
    END,
    // 4
    {-0.6400f, -0.0800f, 0.0f}, {-0.6400f, -0.1033f, 0.0f}, {-0.6400f, -0.1267f, 0.0f},
    {-0.6400f, -0.1500f, 0.0f}, {-0.6400f, -0.1733f, 0.0f}, {-0.6400f, -0.1967f, 0.0f},
    {-0.6400f, -0.2200f, 0.0f}, {-0.6400f, -0.2433f, 0.0f}, {-0.6400f, -0.2667f, 0.0f},
    {-0.6400f, -0.2900f, 0.0f}, {-0.6400f, -0.3133f, 0.0f}, {-0.6400f, -0.3367f, 0.0f},
    {-0.6400f, -0.3600f, 0.0f}, {-0.6400f, -0.3833f, 0.0f}, {-0.6400f, -0.4067f, 0.0f},
    {-0.6400f, -0.4300f, 0.0f}, {-0.6400f, -0.4533f, 0.0f}, {-0.6400f, -0.4767f, 0.0f},
    {-0.6400f, -0.5000f, 0.0f},
    END,
    // 5
    {0.0480f, -0.2480f, 0.0f}, {0.1920f, -0.2480f, 0.0f},
    END,
    // 6
    {-0.3200f, 0.0800f, 0.0f}, {-0.3200f, 0.1640f, 0.0f}, {-0.3200f, 0.2480f, 0.0f},
    {-0.3200f, 0.3320f, 0.0f}, {-0.3200f, 0.4160f, 0.0f}, {-0.3200f, 0.5000f, 0.0f},
    {-0.2400f, 0.5000f, 0.0f}, {-0.1600f, 0.5000f, 0.0f}, {-0.0800f, 0.5000f, 0.0f},
    {0.0200f, 0.5000f, 0.0f}, {0.1200f, 0.5000f, 0.0f}, {0.1434f, 0.4960f, 0.0f},
    {0.1659f, 0.4840f, 0.0f}, {0.1867f, 0.4646f, 0.0f}, {0.2049f, 0.4385f, 0.0f},
    {0.2198f, 0.4067f, 0.0f}, {0.2309f, 0.3704f, 0.0f}, {0.2377f, 0.3310f, 0.0f},
    {0.2400f, 0.2900f, 0.0f}, {0.2377f, 0.2490f, 0.0f}, {0.2309f, 0.2096f, 0.0f},
    {0.2198f, 0.1733f, 0.0f}, {0.2049f, 0.1415f, 0.0f}, {0.1867f, 0.1154f, 0.0f},
    {0.1659f, 0.0960f, 0.0f}, {0.1434f, 0.0840f, 0.0f}, {0.1200f, 0.0800f, 0.0f},
    {0.0966f, 0.0840f, 0.0f}, {0.0741f, 0.0960f, 0.0f}, {0.0533f, 0.1154f, 0.0f},
    {0.0351f, 0.1415f, 0.0f}, {0.0202f, 0.1733f, 0.0f}, {0.0091f, 0.2096f, 0.0f},
    {0.0023f, 0.2490f, 0.0f}, {0.0000f, 0.2900f, 0.0f}, {0.0023f, 0.3310f, 0.0f},
    {0.0091f, 0.3704f, 0.0f}, {0.0202f, 0.4067f, 0.0f}, {0.0351f, 0.4385f, 0.0f},
    {0.0533f, 0.4646f, 0.0f}, {0.0741f, 0.4840f, 0.0f}, {0.0966f, 0.4960f, 0.0f},
    {0.1200f, 0.5000f, 0.0f}, {0.2200f, 0.5000f, 0.0f}, {0.3200f, 0.5000f, 0.0f},
    {0.3200f, 0.4160f, 0.0f}, {0.3200f, 0.3320f, 0.0f}, {0.3200f, 0.2480f, 0.0f},
    {0.3200f, 0.1640f, 0.0f}, {0.3200f, 0.0800f, 0.0f}, {0.3680f, 0.1640f, 0.0f},
    {0.4160f, 0.2480f, 0.0f}, {0.4640f, 0.3320f, 0.0f}, {0.5120f, 0.4160f, 0.0f},
    {0.5600f, 0.5000f, 0.0f}, {0.5600f, 0.4160f, 0.0f}, {0.5600f, 0.3320f, 0.0f},
    {0.5600f, 0.2480f, 0.0f}, {0.5600f, 0.1640f, 0.0f}, {0.5600f, 0.0800f, 0.0f},
    END,
    // 7
    {-0.4000f, 0.0800f, 0.0f}, {-0.4240f, 0.0800f, 0.0f}, {-0.4480f, 0.0800f, 0.0f},
    {-0.4720f, 0.0800f, 0.0f}, {-0.4960f, 0.0800f, 0.0f}, {-0.5200f, 0.0800f, 0.0f},
    {-0.5440f, 0.0800f, 0.0f}, {-0.5680f, 0.0800f, 0.0f}, {-0.5920f, 0.0800f, 0.0f},
    {-0.6160f, 0.0800f, 0.0f}, {-0.6400f, 0.0800f, 0.0f}, {-0.6400f, 0.1062f, 0.0f},
    {-0.6400f, 0.1325f, 0.0f}, {-0.6400f, 0.1588f, 0.0f}, {-0.6400f, 0.1850f, 0.0f},
    {-0.6400f, 0.2112f, 0.0f}, {-0.6400f, 0.2375f, 0.0f}, {-0.6400f, 0.2637f, 0.0f},
    {-0.6400f, 0.2900f, 0.0f}, {-0.6400f, 0.3162f, 0.0f}, {-0.6400f, 0.3425f, 0.0f},
    {-0.6400f, 0.3688f, 0.0f}, {-0.6400f, 0.3950f, 0.0f}, {-0.6400f, 0.4213f, 0.0f},
    {-0.6400f, 0.4475f, 0.0f}, {-0.6400f, 0.4738f, 0.0f}, {-0.6400f, 0.5000f, 0.0f},
    {-0.6133f, 0.5000f, 0.0f}, {-0.5867f, 0.5000f, 0.0f}, {-0.5600f, 0.5000f, 0.0f},
    {-0.5333f, 0.5000f, 0.0f}, {-0.5067f, 0.5000f, 0.0f}, {-0.4800f, 0.5000f, 0.0f},
    {-0.4533f, 0.5000f, 0.0f}, {-0.4267f, 0.5000f, 0.0f}, {-0.4000f, 0.5000f, 0.0f},
    END,
    // 8
    {-0.6400f, 0.2900f, 0.0f}, {-0.6271f, 0.2900f, 0.0f}, {-0.6141f, 0.2900f, 0.0f},
    {-0.6012f, 0.2900f, 0.0f}, {-0.5882f, 0.2900f, 0.0f}, {-0.5753f, 0.2900f, 0.0f},
    {-0.5624f, 0.2900f, 0.0f}, {-0.5494f, 0.2900f, 0.0f}, {-0.5365f, 0.2900f, 0.0f},
    {-0.5235f, 0.2900f, 0.0f}, {-0.5106f, 0.2900f, 0.0f}, {-0.4976f, 0.2900f, 0.0f},
    {-0.4847f, 0.2900f, 0.0f}, {-0.4718f, 0.2900f, 0.0f}, {-0.4588f, 0.2900f, 0.0f},
    {-0.4459f, 0.2900f, 0.0f}, {-0.4329f, 0.2900f, 0.0f}, {-0.4200f, 0.2900f, 0.0f},
    END,
    END,
};

#undef END

namespace {

struct Vec3 {
    float x, y, z;
};

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Scale(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// Near-zero vectors return the fallback, so a repeated point or a U-turn never divides by zero.
Vec3 Normalised(Vec3 a, Vec3 fallback)
{
    float length = sqrtf(a.x * a.x + a.y * a.y + a.z * a.z);
    if (length < 1e-6f)
        return fallback;
    return Scale(a, 1.0f / length);
}

Vec3 PointOf(const LogoPolyline& line, int i)
{
    return {line.points[i][0], line.points[i][1], line.points[i][2]};
}

float SquaredDistance(const float* a, const float* b)
{
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// Points closer than 0.01 count as the same point. This drops repeats and detects a polyline that
// returns to its start.
const float kNear = 0.0001f;  // 0.01 squared

// The sweeper's output with its capacity checked at every step.
struct Sweep {
    LogoMesh* mesh;
    // Vertices per ring; ring + k addresses the k-th vertex of a ring.
    int sides;
    // Set once anything fails to fit, and never cleared during a sweep.
    int overflow;
};

// Returns the new vertex's index, or -1 with overflow set once LOGO_MESH_MAX vertices are stored.
// That -1 travels on through ring indices.
int AddVertex(Sweep* s, Vec3 p)
{
    LogoMesh* m = s->mesh;
    if (m->vertexCount >= LOGO_MESH_MAX) {
        s->overflow = 1;
        return -1;
    }
    float* v = m->vertices[m->vertexCount];
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
    return m->vertexCount++;
}

void AddTriangle(Sweep* s, int group, int a, int b, int c)
{
    LogoMesh* m = s->mesh;
    // A -1 corner means a vertex was refused, so the triangle is dropped.
    if (a < 0 || b < 0 || c < 0 || m->triangleCount >= LOGO_MESH_MAX) {
        s->overflow = 1;
        return;
    }
    m->triangles[m->triangleCount++] = LogoTriangle{group, {a, b, c}};
}

// A ring around centre in the plane perpendicular to n; its first vertex.
int AddRing(Sweep* s, Vec3 centre, Vec3 n, float radius)
{
    // axis1 is n turned 90 degrees in the xy plane, with x as the fallback. axis2 is fixed along
    // z, which is perpendicular to n because every point in the table has z = 0.
    Vec3 axis1 = Normalised(Vec3{-n.y, n.x, 0.0f}, Vec3{1.0f, 0.0f, 0.0f});
    Vec3 axis2 = {0.0f, 0.0f, 1.0f};
    int first = -1;
    for (int k = 0; k < s->sides; ++k) {
        // Example: with 8 sides, vertex k sits at k times 45 degrees around the ring.
        float angle = 2.0f * (float)M_PI * k / s->sides;
        Vec3 offset = Add(Scale(axis1, cosf(angle) * radius), Scale(axis2, sinf(angle) * radius));
        int v = AddVertex(s, Add(centre, offset));
        if (k == 0)
            first = v;
    }
    return first;
}

// Two rings, b further along the sweep than a. With (axis1, axis2, n)
// right-handed, these triangles face inwards counter-clockwise, which is
// outwards clockwise: the front faces of the game's GL_CW convention.
void JoinRings(Sweep* s, int group, int a, int b)
{
    if (a < 0 || b < 0)
        return;
    for (int k = 0; k < s->sides; ++k) {
        // next wraps to 0, so the last quad closes the ring.
        int next = (k + 1) % s->sides;
        // Each quad between rings a and b becomes two triangles that share the diagonal from a + k
        // to b + next.
        AddTriangle(s, group, a + k, b + k, b + next);
        AddTriangle(s, group, a + k, b + next, a + next);
    }
}

// Ring direction at point i: the end segments at the ends, the mean of the
// two segments inside (the incoming one where they cancel out).
Vec3 RingDirection(const LogoPolyline& line, int count, int i, int cyclic)
{
    Vec3 fallback = {1.0f, 0.0f, 0.0f};
    int prev = i - 1, next = i + 1;
    if (cyclic) {
        // Cyclic lines wrap both neighbours. For count 5, point 0 gets prev 4 and point 4 gets
        // next 0.
        prev = (i + count - 1) % count;
        next = (i + 1) % count;
    }
    // prev is negative only at point 0 of an open line, which takes the direction of the first
    // segment.
    if (prev < 0)
        return Normalised(Sub(PointOf(line, 1), PointOf(line, 0)), fallback);
    Vec3 in = Normalised(Sub(PointOf(line, i), PointOf(line, prev)), fallback);
    if (next >= count)
        return in;
    Vec3 out = Normalised(Sub(PointOf(line, next), PointOf(line, i)), in);
    // The sum of the unit vectors in and out bisects the corner. On a U-turn they cancel, and
    // Normalised falls back to in.
    return Normalised(Add(in, out), in);
}

void SweepOpen(Sweep* s, const LogoPolyline& line, int group, float r)
{
    int n = line.count;
    Vec3 p0 = PointOf(line, 0), pn = PointOf(line, n - 1);
    Vec3 d0 = RingDirection(line, n, 0, 0), dn = RingDirection(line, n, n - 1, 0);
    // Steps of pi/16 up to k = 7 reach 78.75 degrees, so each cap stays short of a full
    // hemisphere.
    const float step = (float)M_PI / 16.0f;

    // Start cap: a fan closes the ring nearest the tip.
    int previous = -1;
    for (int k = 7; k >= 1; --k) {
        // Each cap ring lies on the sphere of radius r around p0: its centre is r·sin back along
        // d0 and its radius is r·cos. At k = 7 that is about 0.98r back with a radius of about
        // 0.2r, and the ring's own centre closes it as a flat fan.
        Vec3 centre = Sub(p0, Scale(d0, r * sinf(k * step)));
        int ring = AddRing(s, centre, d0, r * cosf(k * step));
        if (k == 7) {
            int middle = AddVertex(s, centre);
            for (int j = 0; j < s->sides && ring >= 0; ++j)
                AddTriangle(s, group, middle, ring + j, ring + (j + 1) % s->sides);
        } else {
            JoinRings(s, group, previous, ring);
        }
        previous = ring;
    }
    // Body rings come one per point at full radius, joined on from the k = 1 cap ring.
    for (int i = 0; i < n; ++i) {
        int ring = AddRing(s, PointOf(line, i), RingDirection(line, n, i, 0), r);
        JoinRings(s, group, previous, ring);
        previous = ring;
    }
    // End cap: shrinking rings, then a tip.
    for (int k = 1; k <= 7; ++k) {
        // This mirrors the start cap beyond pn, with rings shrinking from k = 1 to 7.
        int ring = AddRing(s, Add(pn, Scale(dn, r * sinf(k * step))), dn, r * cosf(k * step));
        JoinRings(s, group, previous, ring);
        previous = ring;
    }
    // This cap closes on a tip a full r ahead of pn. Its fan lists j + 1 before j, the reverse of
    // the start fan, because it faces the other way along the sweep.
    int tip = AddVertex(s, Add(pn, Scale(dn, r)));
    for (int j = 0; j < s->sides && previous >= 0; ++j)
        AddTriangle(s, group, tip, previous + (j + 1) % s->sides, previous + j);
}

void SweepClosed(Sweep* s, const LogoPolyline& line, int group, float r)
{
    // A closed line repeats its first point at the end, so n counts the distinct points; a loop
    // needs at least 2.
    int n = line.count - 1;  // the repeated last point is dropped
    if (n < 2)
        return;
    int first = -1, previous = -1;
    for (int i = 0; i < n; ++i) {
        int ring = AddRing(s, PointOf(line, i), RingDirection(line, n, i, 1), r);
        if (i == 0)
            first = ring;
        else
            JoinRings(s, group, previous, ring);
        previous = ring;
    }
    // Joining the last ring to the first closes the loop; cyclic directions bisect the corner at
    // point 0 as well.
    JoinRings(s, group, previous, first);
}

}  // namespace

void ReadLogoPaths(const float (*table)[3], LogoPaths* paths)
{
    paths->count = 0;
    LogoPolyline* line = nullptr;
    for (int i = 0;; ++i) {
        const float* p = table[i];
        // At an END entry, the polyline just finished is marked closed when its ends meet within
        // kNear.
        if (p[2] < -0.5f) {
            if (line && line->count > 1)
                line->closed = SquaredDistance(line->points[0], line->points[line->count - 1]) < kNear;
            line = nullptr;
            // This reads the entry after END, so the table must finish with two ENDs for the loop
            // to stop.
            if (table[i + 1][2] < -0.5f)
                return;
            continue;
        }
        if (!line) {
            // Beyond LOGO_POLYLINES_MAX, line stays null, so each point is skipped until the next
            // END.
            if (paths->count >= LOGO_POLYLINES_MAX)
                continue;
            line = &paths->lines[paths->count++];
            line->count = 0;
            line->closed = 0;
        }
        if (line->count > 0 && SquaredDistance(p, line->points[line->count - 1]) < kNear)
            continue;
        // Points beyond LOGO_POINTS_MAX are dropped; the polyline keeps the points that fit.
        if (line->count < LOGO_POINTS_MAX)
            memcpy(line->points[line->count++], p, sizeof line->points[0]);
    }
}

int SweepLogoTubes(const LogoPaths* paths, int sides, float radius, LogoMesh* mesh)
{
    Sweep s = {mesh, sides, 0};
    // Both counts are reset, so each call rebuilds the mesh from empty.
    mesh->vertexCount = mesh->triangleCount = 0;
    int closedCount = 0;
    // Sweeping stops at the first overflow; the mesh keeps what was built and the return value is
    // 0.
    for (int i = 0; i < paths->count && !s.overflow; ++i) {
        const LogoPolyline& line = paths->lines[i];
        if (line.count < 2)
            continue;
        if (line.closed) {
            ++closedCount;
            // Closed lines take groups 1, 2 and so on in order. The first is swept at half the
            // radius and any later ones at 0.7 of it.
            SweepClosed(&s, line, closedCount, closedCount == 1 ? 0.5f * radius : 0.7f * radius);
        }
        else
            SweepOpen(&s, line, i + 1 < 6 ? 0 : 2, radius);
    }
    return !s.overflow;
}

LogoMesh* BuildLogoTubes(int sides, float radius)
{
    // With std::nothrow, a failed allocation gives null instead of throwing.
    LogoPaths* paths = new (std::nothrow) LogoPaths;
    LogoMesh* mesh = new (std::nothrow) LogoMesh;
    if (paths && mesh) {
        ReadLogoPaths(LogoPathTable, paths);
        // The result of SweepLogoTubes is not checked here, so a mesh that overflowed is returned
        // holding what fit.
        SweepLogoTubes(paths, sides, radius, mesh);
    }
    // If either allocation failed the result is null; delete on a null pointer does nothing.
    if (!paths || !mesh) {
        delete mesh;
        mesh = nullptr;
    }
    delete paths;
    return mesh;
}

int LogoGroupModel(const LogoMesh* mesh, int group, Model3D* model)
{
    // Zeroing first means FreeModel3D on the failure path sees null in every pointer not allocated
    // here.
    memset(model, 0, sizeof *model);
    int count = 0;
    for (int t = 0; t < mesh->triangleCount; ++t)
        count += mesh->triangles[t].group == group;
    // Every allocation asks for at least one element, so an empty mesh or group never requests
    // zero bytes.
    int vertices = mesh->vertexCount > 0 ? mesh->vertexCount : 1;
    model->positions = (float*)malloc(sizeof(float) * 3 * vertices);
    model->texCoords = (float*)calloc((size_t)2 * vertices, sizeof(float));
    model->triangles = (int*)malloc(sizeof(int) * 3 * (count > 0 ? count : 1));
    if (!model->positions || !model->texCoords || !model->triangles) {
        FreeModel3D(model);
        return 0;
    }
    // Each group's model copies all of the mesh's vertices, because its triangles use the mesh's
    // shared numbering.
    model->vertexCount = mesh->vertexCount;
    for (int v = 0; v < mesh->vertexCount; ++v) {
        model->positions[3 * v] = mesh->vertices[v][0];
        // Table y grows downwards, with the top row at negative y, so y is negated for GL's upward
        // y.
        model->positions[3 * v + 1] = -mesh->vertices[v][1];
        model->positions[3 * v + 2] = mesh->vertices[v][2];
    }
    for (int t = 0; t < mesh->triangleCount; ++t) {
        const LogoTriangle& tri = mesh->triangles[t];
        if (tri.group != group)
            continue;
        // Negating y mirrors the mesh; swapping two corners keeps its winding.
        int* out = model->triangles + 3 * model->triangleCount++;
        out[0] = tri.v[0];
        out[1] = tri.v[2];
        out[2] = tri.v[1];
    }
    return 1;
}

// Projects each vertex through the x and y rows of m, which GL returns in column-major order, and
// maps -1..1 to 0..1 with v flipped. The translation m[12] and m[13] is left out, so only
// orientation matters. Example: a vertex that projects to (0, 0) reads texel (0.5, 0.5).
void LogoTexCoords(Model3D* model, const double m[16])
{
    for (int v = 0; v < model->vertexCount; ++v) {
        const float* p = model->positions + 3 * v;
        double x = p[0], y = p[1], z = p[2];
        model->texCoords[2 * v] = (float)(((x * m[0] + y * m[4] + z * m[8]) + 1.0) * 0.5);
        model->texCoords[2 * v + 1] = (float)(0.5 - (x * m[1] + y * m[5] + z * m[9]) * 0.5);
    }
}

void LogoGlowPixels(float red, float green, float blue, unsigned char* rgb)
{
    const float colour[3] = {red, green, blue};
    for (int y = -64; y < 64; ++y) {
        for (int x = -64; x < 64; ++x) {
            // k grows with the squared distance from the centre and reaches 255 at about 55 pixels
            // (255 × 12 = 3060). i therefore falls from 255 to 0.
            int k = (x * x + y * y) / 12;
            int i = 255 - (k > 255 ? 255 : k);
            // i^16 brought back to 8 bits by squaring four times.
            int w = i;
            for (int n = 0; n < 4; ++n)
                w = (w * w) >> 8;
            unsigned char* out = rgb + 3 * ((y + 64) * LOGO_GLOW_SIZE + (x + 64));
            for (int c = 0; c < 3; ++c) {
                // This is the colour scaled by i plus the sharper w, which pushes the centre
                // towards white. At the centre w is 240 (255 → 254 → 252 → 248 → 240), so each
                // channel is 255 × colour + 240, clamped to 255.
                int value = (int)(i * colour[c]) + w;
                out[c] = (unsigned char)(value > 255 ? 255 : value < 0 ? 0 : value);
            }
        }
    }
}

GLuint LogoGlowTexture(float red, float green, float blue)
{
    // The buffer is static, so every call reuses it; the pixels last only until glTexImage2D
    // copies them.
    static unsigned char pixels[LOGO_GLOW_SIZE * LOGO_GLOW_SIZE * 3];
    LogoGlowPixels(red, green, blue, pixels);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Tightly packed rows; the alignment the video set-up chose is put back,
    // or every later RGB texture of an odd width would load skewed.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, LOGO_GLOW_SIZE, LOGO_GLOW_SIZE, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return texture;
}

// The animation starts at 720 degrees (two turns) with depth 2, which places the model at z = -1
// after the -3 translation.
void LogoAnimationStart(LogoAnimation* a)
{
    *a = LogoAnimation{720.0f, 2.0f, 0, 0};
}

float LogoAnimationStep(LogoAnimation* a, float factor)
{
    if (a->phase == 0) {
        // At factor 1 per frame, 720 / 5 = 144 frames, and depth falls by 144 × 5 / 360 = 2 to 0.
        a->angle -= 5.0f * factor;
        a->depth -= 5.0f * factor / 360.0f;
        if (a->angle <= 0.0f) {
            // angle is reused as the hold timer from 1: at 0.005 per unit of factor that is 200
            // frames at factor 1.
            a->angle = 1.0f;
            a->phase = 1;
        }
        // -1 tells the caller to draw no fade this frame.
        return -1.0f;
    }
    if (a->phase == 1) {
        a->angle -= 0.005f * factor;
        if (a->angle > 0.0f)
            return -1.0f;
        // The fade starts on this very frame.
        a->angle = 1.0f;
        a->phase = 2;
    }
    // During the fade angle falls by 0.01 per unit of factor (100 frames at factor 1), and the
    // returned cover rises from 0 to 1.
    a->angle -= 0.01f * factor;
    if (a->angle <= 0.0f)
        a->done = 1;
    return 1.0f - a->angle;
}

// ---------------------------------------------------------------------------
// The sequence.

namespace {

Model3D logoModels[LOGO_GROUPS];
GLuint logoTextures[LOGO_GROUPS];

void DrawLogoModels(const LogoAnimation* a)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -3.0f);
    glTranslatef(0.0f, 0.0f, a->depth);
    // The models turn only while spinning and face the viewer afterwards.
    if (a->phase == 0)
        glRotatef(a->angle, 0.0f, 1.0f, 0.0f);

    double m[16];
    // m takes two extra 30-degree turns inside a push and pop, so the glow is looked up from a
    // tilted view while the geometry itself stays unrotated.
    glPushMatrix();
        glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
        glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glPopMatrix();
    for (int g = 0; g < LOGO_GROUPS; ++g)
        LogoTexCoords(&logoModels[g], m);

    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        for (int g = 0; g < LOGO_GROUPS; ++g) {
            const Model3D& model = logoModels[g];
            // Groups that failed to build or have no triangles are skipped.
            if (!model.positions || model.triangleCount == 0)
                continue;
            glBindTexture(GL_TEXTURE_2D, logoTextures[g]);
            glVertexPointer(3, GL_FLOAT, 0, model.positions);
            glTexCoordPointer(2, GL_FLOAT, 0, model.texCoords);
            glDrawElements(GL_TRIANGLES, 3 * model.triangleCount, GL_UNSIGNED_INT, model.triangles);
        }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

int KeyReleased()
{
    int released = 0;
    SDL_Event event;
    // This drains the whole event queue on each call, so every other event is discarded; any key
    // release counts.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYUP)
            released = 1;
    }
    return released;
}

}  // namespace

void BuildLogo()
{
    // Freeing first lets BuildLogo run again without keeping the old models or textures.
    FreeLogo();
    LogoMesh* mesh = BuildLogoTubes(LOGO_SIDES, LOGO_TUBE_RADIUS);
    if (mesh) {
        for (int g = 0; g < LOGO_GROUPS; ++g)
            LogoGroupModel(mesh, g, &logoModels[g]);
    }
    // The mesh is needed only to fill the group models, which hold their own arrays.
    delete mesh;
    for (int g = 0; g < LOGO_GROUPS; ++g)
        logoTextures[g] = LogoGlowTexture(logoColors[g][0], logoColors[g][1], logoColors[g][2]);
}

void PlayLogoSequence()
{
    LogoAnimation a;
    LogoAnimationStart(&a);
    FrameClockReset();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    int skipped = 0;
    while (!a.done && !skipped) {
        // A release is checked before drawing, but this frame is still drawn and shown; the loop
        // stops at its next test.
        skipped = KeyReleased();
        FrameClockTick();
        DrawLogoModels(&a);
        float cover = LogoAnimationStep(&a, frameClock.factor);
        // The fade quad is drawn only in the last phase, over the models.
        if (cover >= 0.0f)
            DrawFadeQuad(0.0f, 0.0f, 0.0f, cover);
        PaceFrame();
        SDL_GL_SwapBuffers();
    }
    glEnable(GL_TEXTURE_2D);
}

void FreeLogo()
{
    for (int g = 0; g < LOGO_GROUPS; ++g) {
        FreeModel3D(&logoModels[g]);
        // Names set to 0 are not deleted and every slot ends at 0, so FreeLogo can run twice.
        if (logoTextures[g])
            glDeleteTextures(1, &logoTextures[g]);
        logoTextures[g] = 0;
    }
}
