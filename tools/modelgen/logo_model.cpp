// The 3D title: KRAVELON in bevelled block letters. Each letter is a few
// convex strokes; each stroke is extruded on its own into a closed prism with
// a chamfered front, and overlapping strokes merge on screen because their
// front faces lie in one plane with one colour.
#include "tools/modelgen/models.h"

#include <cmath>
#include <vector>

namespace {

struct Point {
    float x, y;
};
using Stroke = std::vector<Point>;  // convex, counter-clockwise

struct Letter {
    float width;
    std::vector<Stroke> strokes;
};

const float kDepth = 2.4f;     // extrusion, in the letters' units (cap height 10)
const float kChamfer = 0.45f;  // bevel width and depth on the front
const float kGap = 1.3f;       // between letters

Stroke Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The lower-left corner of the O, mirrored to the other corners.
Stroke RoundCorner(float cx, float cy, bool flipX, bool flipY)
{
    // Reaches past the bars so that no edge is shorter than its bevels, and
    // cuts the inner corner of the counter too.
    Stroke s = {{0, 1.8f}, {1.8f, 0}, {3.0f, 0}, {3.0f, 2.4f}, {2.4f, 3.0f}, {0, 3.0f}};
    for (Point& p : s) {
        if (flipX)
            p.x = 2 * cx - p.x;
        if (flipY)
            p.y = 2 * cy - p.y;
    }
    if (flipX != flipY) {
        // A single mirror turns the outline clockwise.
        std::vector<Point> reversed(s.rbegin(), s.rend());
        s = reversed;
    }
    return s;
}

// Strokes overlap where they join rather than merely touch: a bevel along a
// joint would otherwise show as a groove across the letter. Each joint is
// covered by the front face of the other stroke.
std::vector<Letter> Letters()
{
    Letter k = {8.0f, {Box(0, 0, 2.2f, 10), {{2.2f, 4.0f}, {4.9f, 4.0f}, {8.0f, 10}, {5.3f, 10}},
                       {{5.3f, 0}, {8.0f, 0}, {4.9f, 5.6f}, {2.2f, 5.6f}},
                       Box(1.2f, 4.05f, 2.9f, 5.55f)}};  // fills the crotch where arm and leg meet the stem
    Letter r = {8.0f, {Box(0, 0, 2.2f, 10), Box(1.4f, 7.8f, 6.2f, 10), Box(1.4f, 4.2f, 6.2f, 6.4f),
                       {{5.4f, 4.2f}, {6.6f, 4.2f}, {8, 5.6f}, {8, 8.6f}, {6.6f, 10}, {5.4f, 10}},
                       {{5.6f, 0}, {8, 0}, {5.8f, 4.6f}, {3.4f, 4.6f}}}};
    Letter a = {9.0f, {{{0, 0}, {2.4f, 0}, {5.7f, 10}, {3.3f, 10}}, {{6.6f, 0}, {9, 0}, {5.7f, 10}, {3.3f, 10}},
                       Box(1.8f, 2.6f, 7.2f, 4.6f)}};
    Letter v = {9.0f, {{{3.3f, 0}, {5.7f, 0}, {2.4f, 10}, {0, 10}}, {{3.3f, 0}, {5.7f, 0}, {9, 10}, {6.6f, 10}}}};
    Letter e = {7.0f, {Box(0, 0, 2.2f, 10), Box(1.4f, 7.8f, 7, 10), Box(1.4f, 3.9f, 6, 6.1f), Box(1.4f, 0, 7, 2.2f)}};
    Letter l = {7.0f, {Box(0, 0, 2.2f, 10), Box(1.4f, 0, 7, 2.2f)}};
    Letter o = {9.0f, {Box(0, 1.8f, 2.4f, 8.2f), Box(6.6f, 1.8f, 9, 8.2f), Box(1.8f, 7.6f, 7.2f, 10),
                       Box(1.8f, 0, 7.2f, 2.4f), RoundCorner(4.5f, 5, false, false), RoundCorner(4.5f, 5, true, false),
                       RoundCorner(4.5f, 5, false, true), RoundCorner(4.5f, 5, true, true)}};
    Letter n = {9.0f, {Box(0, 0, 2.2f, 10), Box(6.8f, 0, 9, 10), {{6.0f, 0}, {8.4f, 0}, {3.0f, 10}, {0.6f, 10}}}};
    return {k, r, a, v, e, l, o, n};
}

// The polygon moved inwards by d along every edge (convex, counter-clockwise).
Stroke Inset(const Stroke& s, float d)
{
    int n = (int)s.size();
    Stroke out;
    for (int i = 0; i < n; i++) {
        const Point& prev = s[(i + n - 1) % n];
        const Point& cur = s[i];
        const Point& next = s[(i + 1) % n];
        float e1x = cur.x - prev.x, e1y = cur.y - prev.y;
        float e2x = next.x - cur.x, e2y = next.y - cur.y;
        float l1 = std::hypot(e1x, e1y), l2 = std::hypot(e2x, e2y);
        // Inward normals of a counter-clockwise outline point left of each edge.
        float n1x = -e1y / l1, n1y = e1x / l1;
        float n2x = -e2y / l2, n2y = e2x / l2;
        float bx = n1x + n2x, by = n1y + n2y;
        float scale = d / (1 + n1x * n2x + n1y * n2y);
        out.push_back({cur.x + bx * scale, cur.y + by * scale});
    }
    return out;
}

void ExtrudeStroke(Mesh3D& mesh, const Stroke& outline, float x0, float width, float height)
{
    int first = mesh.TriangleCount();
    int n = (int)outline.size();
    Stroke front = Inset(outline, kChamfer);
    // Texture: u runs right to left and v up the letters, the way the title's
    // drawing reads them back.
    auto vertex = [&](const Point& p, float z) {
        float x = x0 + p.x;
        return mesh.AddVertex(x, p.y, z, 1.0f - x / width, p.y / height);
    };
    int back = mesh.VertexCount();
    for (const Point& p : outline)
        vertex(p, 0);
    int side = mesh.VertexCount();
    for (const Point& p : outline)
        vertex(p, kDepth - kChamfer);
    int cap = mesh.VertexCount();
    for (const Point& p : front)
        vertex(p, kDepth);
    for (int i = 1; i + 1 < n; i++) {
        mesh.AddTriangle(back, back + i, back + i + 1);
        mesh.AddTriangle(cap, cap + i, cap + i + 1);
    }
    for (int i = 0; i < n; i++) {
        int j = (i + 1) % n;
        mesh.AddTriangle(back + i, back + j, side + j);
        mesh.AddTriangle(back + i, side + j, side + i);
        mesh.AddTriangle(side + i, side + j, cap + j);
        mesh.AddTriangle(side + i, cap + j, cap + i);
    }
    float cx = 0, cy = 0;
    for (const Point& p : outline) {
        cx += x0 + p.x;
        cy += p.y;
    }
    cx /= n;
    cy /= n;
    WindFrontClockwise(mesh, first, [cx, cy](const float* p, float* out) {
        out[0] = p[0] - cx;
        out[1] = p[1] - cy;
        out[2] = p[2] - kDepth * 0.5f;
    });
}

}  // namespace

Mesh3D MakeLogo()
{
    std::vector<Letter> letters = Letters();
    float width = -kGap;
    for (const Letter& letter : letters)
        width += letter.width + kGap;
    Mesh3D mesh;
    float x = 0;
    for (const Letter& letter : letters) {
        for (const Stroke& stroke : letter.strokes)
            ExtrudeStroke(mesh, stroke, x, width, 10.0f);
        x += letter.width + kGap;
    }
    return mesh;
}
