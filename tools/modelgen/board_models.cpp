// The board objects, the marble and the bonus.
#include "tools/modelgen/models.h"

#include <algorithm>
#include <cmath>
#include <utility>

static const float kPi = 3.14159265f;
static const int kSegments = 32;  // round outlines; a multiple of 4 so the cell corners are hit

void WindFrontClockwise(Mesh3D& mesh, int firstTriangle, const FrontDirection& front)
{
    for (int t = firstTriangle; t < mesh.TriangleCount(); t++) {
        int* tri = &mesh.triangles[t * 3];
        const float* a = &mesh.positions[tri[0] * 3];
        const float* b = &mesh.positions[tri[1] * 3];
        const float* c = &mesh.positions[tri[2] * 3];
        float ab[3], ac[3], n[3], centroid[3], dir[3];
        for (int k = 0; k < 3; k++) {
            ab[k] = b[k] - a[k];
            ac[k] = c[k] - a[k];
            centroid[k] = (a[k] + b[k] + c[k]) / 3.0f;
        }
        n[0] = ab[1] * ac[2] - ab[2] * ac[1];
        n[1] = ab[2] * ac[0] - ab[0] * ac[2];
        n[2] = ab[0] * ac[1] - ab[1] * ac[0];
        front(centroid, dir);
        if (n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2] > 0)
            std::swap(tri[1], tri[2]);
    }
}

static void FrontUp(const float*, float* out)
{
    out[0] = 0;
    out[1] = 1;
    out[2] = 0;
}

static void FrontOutOfOrigin(const float* p, float* out)
{
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

// A vertex of a board object at cell position (x, z), mapped like the floor.
static int CellVertex(Mesh3D& mesh, float x, float y, float z)
{
    return mesh.AddVertex(x, y, z, x, 1.0f - z);
}

// Joins two rings of kSegments vertices starting at ringA and ringB.
static void JoinRings(Mesh3D& mesh, int ringA, int ringB, int count, bool closed)
{
    int quads = closed ? count : count - 1;
    for (int j = 0; j < quads; j++) {
        int j1 = (j + 1) % count;
        mesh.AddTriangle(ringA + j, ringA + j1, ringB + j1);
        mesh.AddTriangle(ringA + j, ringB + j1, ringB + j);
    }
}

// Joins a ring of `count` vertices to one of twice as many outside it, each
// inner vertex facing every second outer one.
static void JoinToFinerRing(Mesh3D& mesh, int inner, int outer, int count)
{
    for (int j = 0; j < count; j++) {
        int j1 = (j + 1) % count, o = 2 * j, o1 = 2 * j + 1, o2 = (2 * j + 2) % (2 * count);
        mesh.AddTriangle(inner + j, outer + o, outer + o1);
        mesh.AddTriangle(inner + j, outer + o1, inner + j1);
        mesh.AddTriangle(inner + j1, outer + o1, outer + o2);
    }
}

// A round shape of radius `radius` in the middle of the cell, its height
// given by `height(r / radius)`, surrounded by a flat margin out to the cell's
// square border at height 0. The shape has `segments` round, kSegments or
// half as many; the border always has kSegments, so that every patch meets
// the floor beside it at the same points and no crack opens between them.
static Mesh3D RadialPatch(float radius, int rings, float (*height)(float), int segments)
{
    Mesh3D mesh;
    int centre = CellVertex(mesh, 0.5f, height(0), 0.5f);
    int previous = -1;
    for (int k = 1; k <= rings + 1; k++) {
        const bool border = k == rings + 1;
        const int count = border ? kSegments : segments;
        int ring = mesh.VertexCount();
        for (int j = 0; j < count; j++) {
            float a = 2 * kPi * j / count;
            float c = std::cos(a), s = std::sin(a);
            float r = radius * k / rings;
            float y = height((float)k / rings);
            if (border) {
                // Out to the square border of the cell.
                r = 0.5f / std::max(std::fabs(c), std::fabs(s));
                y = 0;
            }
            CellVertex(mesh, 0.5f + r * c, y, 0.5f + r * s);
        }
        if (previous < 0) {
            for (int j = 0; j < count; j++)
                mesh.AddTriangle(centre, ring + j, ring + (j + 1) % count);
        } else if (count == segments) {
            JoinRings(mesh, previous, ring, count, true);
        } else {
            JoinToFinerRing(mesh, previous, ring, segments);
        }
        previous = ring;
    }
    WindFrontClockwise(mesh, 0, FrontUp);
    return mesh;
}

// Smooth at the centre and flat where it meets the rim, so the welded
// normals show no crease.
static float Dish(float t) { return t >= 1 ? 0.0f : -(0.5f + 0.5f * std::cos(kPi * t)); }
static float Dome(float t) { return -Dish(t); }

// Hollows and the start and arrival pads share this dish, up to a dozen on a
// board, each a couple of dozen pixels across in play: at 32 segments most
// of its triangles were smaller than a pixel, and the software renderer pays
// for each triangle it sets up. Half as many keep the rings' profile and the
// cell's border, and change the shading by a few levels.
Mesh3D MakeHollow() { return RadialPatch(0.46f, 10, Dish, 16); }
// The dome stands up from the floor, so its outline shows round segments.
Mesh3D MakeBump() { return RadialPatch(0.44f, 10, Dome, kSegments); }

// The hole's wall: a funnel from the round opening (touching the cell's
// sides) down to a narrower floor one unit below. Texture u runs four times
// round, v from the top (0) to the bottom (1) of the board-edge image, which
// darkens with depth.
Mesh3D MakeHoleWall()
{
    const int levels = 6;
    const float bottomRadius = 0.34f;
    // The bottom takes the darkest row of the image, kept off its very edge
    // so that neither wrapping nor a clamp border can bleed into it.
    const float floorV = 0.04f;
    Mesh3D mesh;
    int previous = -1;
    for (int i = 0; i <= levels; i++) {
        float t = (float)i / levels;
        float r = 0.5f + (bottomRadius - 0.5f) * std::sqrt(t);
        int ring = mesh.VertexCount();
        for (int j = 0; j <= kSegments; j++) {
            float a = 2 * kPi * (j % kSegments) / kSegments;  // the seam repeats j = 0 exactly
            mesh.AddVertex(0.5f + r * std::cos(a), -t, 0.5f + r * std::sin(a), 4.0f * j / kSegments,
                           1.0f - (1.0f - floorV) * t);
        }
        if (previous >= 0)
            JoinRings(mesh, previous, ring, kSegments + 1, false);
        previous = ring;
    }
    int centre = mesh.AddVertex(0.5f, -1, 0.5f, 0.5f, floorV);
    int rim = mesh.VertexCount();
    for (int j = 0; j < kSegments; j++) {
        float a = 2 * kPi * j / kSegments;
        mesh.AddVertex(0.5f + bottomRadius * std::cos(a), -1, 0.5f + bottomRadius * std::sin(a), 0.5f, floorV);
    }
    for (int j = 0; j < kSegments; j++)
        mesh.AddTriangle(centre, rim + j, rim + (j + 1) % kSegments);
    WindFrontClockwise(mesh, 0, [](const float* p, float* out) {
        out[0] = 0.5f - p[0];
        out[1] = 0.3f;
        out[2] = 0.5f - p[2];
    });
    return mesh;
}

// The flat stone round the opening: four corner pieces, each a fan from the
// cell corner to a quarter of the opening's circle (the same kSegments points
// as the top ring of the wall, so the two meet without a gap).
Mesh3D MakeHoleTop()
{
    Mesh3D mesh;
    const float corners[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    const int perQuarter = kSegments / 4;
    for (int q = 0; q < 4; q++) {
        int corner = CellVertex(mesh, corners[q][0], 0, corners[q][1]);
        int arc = mesh.VertexCount();
        for (int j = 0; j <= perQuarter; j++) {
            float a = 2 * kPi * ((q * perQuarter + j) % kSegments) / kSegments;
            CellVertex(mesh, 0.5f + 0.5f * std::cos(a), 0, 0.5f + 0.5f * std::sin(a));
        }
        for (int j = 0; j < perQuarter; j++)
            mesh.AddTriangle(corner, arc + j, arc + j + 1);
    }
    WindFrontClockwise(mesh, 0, FrontUp);
    return mesh;
}

// A unit sphere with a texture seam: u runs once round (the game doubles
// it), v from the north pole (top row of the image) to the south pole.
Mesh3D MakeSphere(int segments, int rings)
{
    Mesh3D mesh;
    for (int i = 0; i <= rings; i++) {
        // Seam and pole vertices must repeat their twins' positions exactly:
        // the game welds normals only within 1e-7, and sin(pi) is not 0 in floats.
        float theta = kPi * i / rings;
        float ringRadius = (i == 0 || i == rings) ? 0.0f : std::sin(theta);
        float y = i == 0 ? 1.0f : i == rings ? -1.0f : std::cos(theta);
        for (int j = 0; j <= segments; j++) {
            float phi = 2 * kPi * (j % segments) / segments;
            mesh.AddVertex(ringRadius * std::cos(phi), y, -ringRadius * std::sin(phi),
                           (float)j / segments, 1.0f - (float)i / rings);
        }
    }
    int row = segments + 1;
    for (int i = 0; i < rings; i++) {
        for (int j = 0; j < segments; j++) {
            int a = i * row + j, b = a + 1, c = a + row + 1, d = a + row;
            if (i > 0)
                mesh.AddTriangle(a, b, c);  // not at the north pole, where a and b meet
            if (i < rings - 1)
                mesh.AddTriangle(a, c, d);  // not at the south pole, where c and d meet
        }
    }
    WindFrontClockwise(mesh, 0, FrontOutOfOrigin);
    return mesh;
}

// A puffy five-pointed star standing in the x-y plane, so that it shows its
// face and then its edge as it turns about y.
Mesh3D MakeBonusStar()
{
    const int points = 10;
    const int rings = 4;
    const float thickness = 0.34f;
    Mesh3D mesh;
    float outline[points][2];
    for (int i = 0; i < points; i++) {
        float a = kPi / 2 + 2 * kPi * i / points;
        float r = (i % 2 == 0) ? 1.0f : 0.42f;
        outline[i][0] = r * std::cos(a);
        outline[i][1] = r * std::sin(a);
    }
    auto vertex = [&mesh](float x, float y, float z) {
        return mesh.AddVertex(x, y, z, (x + 1) * 0.5f, (y + 1) * 0.5f);
    };
    int rim = mesh.VertexCount();
    for (int i = 0; i < points; i++)
        vertex(outline[i][0], outline[i][1], 0);
    for (float side : {1.0f, -1.0f}) {
        int apex = vertex(0, 0, side * thickness);
        int previous = -1;
        for (int k = 1; k <= rings; k++) {
            int ring = rim;
            if (k < rings) {
                float t = (float)k / rings;
                ring = mesh.VertexCount();
                for (int i = 0; i < points; i++)
                    vertex(outline[i][0] * t, outline[i][1] * t, side * thickness * (1 - t * t));
            }
            if (previous < 0) {
                for (int i = 0; i < points; i++)
                    mesh.AddTriangle(apex, ring + i, ring + (i + 1) % points);
            } else {
                JoinRings(mesh, previous, ring, points, true);
            }
            previous = ring;
        }
    }
    WindFrontClockwise(mesh, 0, FrontOutOfOrigin);
    return mesh;
}
