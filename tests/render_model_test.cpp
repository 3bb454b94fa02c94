// .3d loading: fitting codes, texture flip, normals, and files that lie.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "render/model3d.h"

namespace {

struct Vertex {
    float x, y, z, u, v;
};

// Bytes of a .3d file; the counts may be overridden to lie about the body.
std::vector<unsigned char> MakeModelBytes(const std::vector<Vertex>& vertices,
                                          const std::vector<int32_t>& indices,
                                          int32_t vertexCount, int32_t triangleCount)
{
    std::vector<unsigned char> out;
    auto put = [&out](const void* p) {
        const unsigned char* b = (const unsigned char*)p;
        out.insert(out.end(), b, b + 4);
    };
    put(&vertexCount);
    put(&triangleCount);
    for (const Vertex& v : vertices) {
        put(&v.x);
        put(&v.y);
        put(&v.z);
    }
    for (const Vertex& v : vertices) {
        put(&v.u);
        put(&v.v);
    }
    for (int32_t i : indices)
        put(&i);
    return out;
}

std::vector<unsigned char> MakeModelBytes(const std::vector<Vertex>& vertices,
                                          const std::vector<int32_t>& indices)
{
    return MakeModelBytes(vertices, indices, (int32_t)vertices.size(),
                          (int32_t)(indices.size() / 3));
}

std::string WriteModelFile(const char* name, const std::vector<unsigned char>& bytes)
{
    std::string path = std::string(KV_BUILD_DIR) + "/render_model_test_" + name + ".3d";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return path;
}

// One triangle spanning x [-3, 5], y [-2, 14], z [1, 2].
const std::vector<Vertex> kSpread = {
    {-3, -2, 1, 0.25f, 0.0f},
    {5, 14, 1, 0.5f, 1.0f},
    {0, 0, 2, 1.0f, 0.75f},
};

struct FitCase {
    const char* what;
    int centre, scale;
    float xMin, xMax;  // expected image of x -3 and x 5
};

TEST(ModelFit, CentreAndScaleCodesPlaceEachAxis)
{
    const FitCase cases[] = {
        {"midpoint, own range", 2, 1, 0.0f, 1.0f},
        {"maximum, own range", 1, 1, -0.5f, 0.5f},
        {"minimum, own range", -1, 1, 0.5f, 1.5f},
        {"maximum, unscaled", 1, 0, (-3 - 5 + 1) * 0.5f, 0.5f},
        {"zero, unscaled", 0, 0, (-3 + 1) * 0.5f, (5 + 1) * 0.5f},
        // overall minimum is -3 (x); the largest range is 17 (-3 .. 14)
        {"overall minimum, largest range", 7, 2, 0.5f, (8 * 2.0f / 17 + 1) * 0.5f},
    };
    for (const FitCase& c : cases) {
        Model3D m;
        std::string path = WriteModelFile("fit", MakeModelBytes(kSpread, {0, 1, 2}));
        ASSERT_EQ(1, LoadModel3D(path.c_str(), &m, c.centre, 2, 2, c.scale, 1, 1)) << c.what;
        EXPECT_NEAR(c.xMin, m.positions[0], 1e-5) << c.what;
        EXPECT_NEAR(c.xMax, m.positions[3], 1e-5) << c.what;
        FreeModel3D(&m);
    }
}

TEST(ModelFit, SharedScaleKeepsProportions)
{
    // y spans twice what x spans: the one factor puts y on [0, 1], x on [0.25, 0.75].
    const std::vector<Vertex> box = {{-1, -2, 0, 0, 0}, {1, 2, 0, 0, 0}, {0, 0, 0, 0, 0}};
    Model3D m;
    std::string path = WriteModelFile("shared", MakeModelBytes(box, {0, 1, 2}));
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &m, 2, 2, 2, 2, 2, 2));
    EXPECT_NEAR(0.25f, m.positions[0], 1e-6);
    EXPECT_NEAR(0.0f, m.positions[1], 1e-6);
    EXPECT_NEAR(0.75f, m.positions[3], 1e-6);
    EXPECT_NEAR(1.0f, m.positions[4], 1e-6);
    // z is flat: with its own range as scale it must not become NaN or infinite.
    FreeModel3D(&m);
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &m, 2, 2, 2, 1, 1, 1));
    for (int i = 0; i < 3; i++)
        EXPECT_FLOAT_EQ(0.5f, m.positions[i * 3 + 2]);
    FreeModel3D(&m);
}

TEST(ModelFit, TextureRowsCountFromTheTop)
{
    Model3D m;
    std::string path = WriteModelFile("uv", MakeModelBytes(kSpread, {0, 1, 2}));
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &m, 2, 2, 2, 1, 1, 1));
    EXPECT_FLOAT_EQ(0.25f, m.texCoords[0]);
    EXPECT_FLOAT_EQ(1.0f, m.texCoords[1]);
    EXPECT_FLOAT_EQ(0.0f, m.texCoords[3]);
    EXPECT_FLOAT_EQ(0.25f, m.texCoords[5]);
    FreeModel3D(&m);
}

TEST(ModelNormals, SeamVerticesShareOneSmoothNormal)
{
    // Two triangles meeting along the edge (1,0,0)-(0,1,0); the second one
    // repeats that edge's vertices (3 and 4) as a texture seam would.
    const std::vector<Vertex> roof = {
        {0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1},
        {1, 0, 0, 0.5f, 0}, {0, 1, 0, 0.5f, 1}, {1, 1, 1, 1, 1},
    };
    Model3D m;
    std::string path = WriteModelFile("seam", MakeModelBytes(roof, {0, 1, 2, 3, 4, 5}));
    // Centre 0 with no scaling halves every axis alike, which keeps directions.
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &m, 0, 0, 0, 0, 0, 0));
    ComputeVertexNormals(&m);
    ComputeFaceNormals(&m);
    const float* n = m.vertexNormals;
    const float r = 1 / sqrtf(2);
    for (int v : {1, 3, 2, 4}) {
        EXPECT_NEAR(r, n[v * 3 + 0], 1e-5) << "vertex " << v;
        EXPECT_NEAR(r, n[v * 3 + 1], 1e-5) << "vertex " << v;
        EXPECT_NEAR(0, n[v * 3 + 2], 1e-5) << "vertex " << v;
    }
    // A corner that only the first triangle touches keeps that face's normal.
    EXPECT_NEAR(1, n[2], 1e-6);
    EXPECT_NEAR(1, m.faceNormals[2], 1e-6);
    const float s = 1 / sqrtf(3);
    EXPECT_NEAR(s, m.faceNormals[3], 1e-6);
    EXPECT_NEAR(-s, m.faceNormals[5], 1e-6);
    FreeModel3D(&m);
    FreeModel3D(&m);  // a second free is harmless
    EXPECT_EQ(nullptr, m.positions);
    FreeModel3D(nullptr);
}

TEST(ModelNormals, DegenerateTriangleGivesNullNormalNotNaN)
{
    const std::vector<Vertex> line = {{0, 0, 0, 0, 0}, {1, 1, 1, 0, 0}, {2, 2, 2, 0, 0}};
    Model3D m;
    std::string path = WriteModelFile("line", MakeModelBytes(line, {0, 1, 2}));
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &m, 2, 2, 2, 1, 1, 1));
    ComputeFaceNormals(&m);
    ComputeVertexNormals(&m);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(0.0f, m.faceNormals[i]);
        EXPECT_EQ(0.0f, m.vertexNormals[i]);
    }
    FreeModel3D(&m);
}

// What a smooth normal means, written the slow way: every triangle with a
// corner within 1e-7 of the vertex on each axis, summed in triangle order.
std::vector<float> BruteForceNormals(const Model3D& m)
{
    std::vector<float> out((size_t)m.vertexCount * 3, 0.0f);
    auto same = [](const float* a, const float* b) {
        return fabsf(a[0] - b[0]) < 1e-7f && fabsf(a[1] - b[1]) < 1e-7f && fabsf(a[2] - b[2]) < 1e-7f;
    };
    for (int i = 0; i < m.vertexCount; i++) {
        const float* p = &m.positions[i * 3];
        float n[3] = {0, 0, 0};
        int count = 0;
        for (int t = 0; t < m.triangleCount; t++) {
            const int* tri = &m.triangles[t * 3];
            if (!same(&m.positions[tri[0] * 3], p) && !same(&m.positions[tri[1] * 3], p) &&
                !same(&m.positions[tri[2] * 3], p))
                continue;
            const float* a = &m.positions[tri[0] * 3];
            const float* b = &m.positions[tri[1] * 3];
            const float* c = &m.positions[tri[2] * 3];
            float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            n[0] += u[1] * v[2] - u[2] * v[1];
            n[1] += u[2] * v[0] - u[0] * v[2];
            n[2] += u[0] * v[1] - u[1] * v[0];
            count++;
        }
        if (count > 0) {
            for (float& x : n)
                x /= count;
            float length = sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (length > 0)
                for (float& x : n)
                    x /= length;
        }
        for (int a = 0; a < 3; a++)
            out[i * 3 + a] = n[a];
    }
    return out;
}

// A bumpy grid of side x side cells with every vertex repeated once (a seam
// everywhere), a few vertices nudged by less than the weld distance and a
// few by more, and some that are not numbers at all.
Model3D BumpyGrid(int side)
{
    std::vector<Vertex> vertices;
    std::vector<int32_t> indices;
    const float step = 1.0f / side;
    for (int copy = 0; copy < 2; copy++)
        for (int y = 0; y <= side; y++)
            for (int x = 0; x <= side; x++) {
                float z = 0.1f * sinf(x * 0.7f) * cosf(y * 0.3f);
                vertices.push_back({x * step, y * step, z, 0, 0});
            }
    const int row = side + 1, half = row * row;
    vertices[5].x = nextafterf(vertices[5].x, 1.0f);                     // welded
    vertices[half + 7].y += 4e-8f;                                       // welded
    vertices[half + 9].z += 3e-7f;                                       // apart
    vertices[half + 11].x = NAN;                                         // never welded
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            int base = ((x + y) & 1) * half;  // alternate cells use the copies
            int a = base + y * row + x, b = a + 1, c = a + row, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    std::vector<unsigned char> bytes = MakeModelBytes(vertices, indices);
    Model3D m;
    FitCodes keep = {{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(1, ParseModel3D(bytes.data(), bytes.size(), "grid", &m, &keep));
    return m;
}

TEST(ModelNormals, WeldedNormalsMatchTheirDefinition)
{
    Model3D m = BumpyGrid(12);
    ComputeVertexNormals(&m);
    std::vector<float> expected = BruteForceNormals(m);
    // Bit for bit: the same sums in the same order (a triangle with the
    // corner that is not a number gives NaN in both).
    for (int i = 0; i < m.vertexCount * 3; i++)
        EXPECT_EQ(0, memcmp(&expected[i], &m.vertexNormals[i], sizeof(float)))
            << "vertex " << i / 3 << " axis " << i % 3 << ": " << expected[i] << " " << m.vertexNormals[i];
    FreeModel3D(&m);
}

TEST(ModelNormals, LargeModelsTakeLinearTime)
{
    // 125,000 vertices and 250,000 triangles: the vertex-by-triangle search
    // took minutes here; a linear one takes a fraction of a second.
    Model3D m = BumpyGrid(249);
    clock_t start = clock();
    ComputeVertexNormals(&m);
    double seconds = (double)(clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, 10.0);
    // The seam copies agree.
    const int half = 250 * 250;
    EXPECT_EQ(m.vertexNormals[(half + 300) * 3 + 2], m.vertexNormals[300 * 3 + 2]);
    FreeModel3D(&m);
}

TEST(ModelFile, EmptyModelLoads)
{
    Model3D m;
    std::string path = WriteModelFile("empty", MakeModelBytes({}, {}));
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &m, 2, 2, 2, 1, 1, 1));
    EXPECT_EQ(0, m.vertexCount);
    EXPECT_EQ(0, m.triangleCount);
    ComputeVertexNormals(&m);
    ComputeFaceNormals(&m);
    FreeModel3D(&m);
}

struct BadFile {
    const char* what;
    std::vector<unsigned char> bytes;
};

TEST(ModelFile, MalformedFilesAreRefusedWithoutReadingPastThem)
{
    std::vector<unsigned char> good = MakeModelBytes(kSpread, {0, 1, 2});
    std::vector<unsigned char> shortByOne(good.begin(), good.end() - 1);
    const BadFile cases[] = {
        {"header cut", {3, 0, 0, 0}},
        {"negative vertex count", MakeModelBytes(kSpread, {0, 1, 2}, -3, 1)},
        {"negative triangle count", MakeModelBytes(kSpread, {0, 1, 2}, 3, -1)},
        {"vertex count beyond the file", MakeModelBytes(kSpread, {0, 1, 2}, 0x7FFFFFFF, 1)},
        {"triangle count beyond the file", MakeModelBytes(kSpread, {0, 1, 2}, 3, 0x20000000)},
        {"last index cut", shortByOne},
        {"index equal to vertexCount", MakeModelBytes(kSpread, {0, 1, 3})},
        {"negative index", MakeModelBytes(kSpread, {0, -1, 2})},
        {"triangles without vertices", MakeModelBytes({}, {0, 0, 0})},
    };
    for (const BadFile& c : cases) {
        Model3D m;
        std::string path = WriteModelFile("bad", c.bytes);
        EXPECT_EQ(0, LoadModel3D(path.c_str(), &m, 2, 2, 2, 1, 1, 1)) << c.what;
        EXPECT_EQ(nullptr, m.positions) << c.what;
        EXPECT_EQ(nullptr, m.triangles) << c.what;
        FreeModel3D(&m);
    }
    Model3D m;
    EXPECT_EQ(0, LoadModel3D("no/such/model.3d", &m, 2, 2, 2, 1, 1, 1));
}

}  // namespace
