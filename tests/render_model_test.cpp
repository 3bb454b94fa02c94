// .3d loading: fitting codes, texture flip, normals, and files that lie.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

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
