// Where the model emitters put their triangles, read back through OpenGL's
// feedback mode with identity matrices.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "render/model3d.h"
#include "tests/support/display.h"

namespace {

struct Bounds {
    // The bounds start inverted, so the first vertex sets both ends.
    float lo[3] = {1e9f, 1e9f, 1e9f};
    float hi[3] = {-1e9f, -1e9f, -1e9f};
    int triangles = 0;
};

// Runs `emit` in feedback mode; the 2 x 2 viewport and identity matrices
// make window x = scene x + 1 and y = scene y + 1, window z = (z + 1) / 2.
template <class F> Bounds Feedback(F emit)
{
    std::vector<GLfloat> buffer(1 << 16);
    // GL_3D writes x, y and z for each vertex; 65536 floats is room for many polygons.
    glFeedbackBuffer((GLsizei)buffer.size(), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    emit();
    int n = glRenderMode(GL_RENDER);
    Bounds b;
    for (int i = 0; i < n;) {
        // Each record is a token, a vertex count, then 3 floats for each vertex; i moves past the
        // whole record.
        EXPECT_EQ(GL_POLYGON_TOKEN, (int)buffer[i]);
        int count = (int)buffer[i + 1];
        b.triangles++;
        for (int k = 0; k < count; k++) {
            const GLfloat* v = &buffer[i + 2 + k * 3];
            float p[3] = {v[0] - 1, v[1] - 1, v[2] * 2 - 1};
            for (int a = 0; a < 3; a++) {
                b.lo[a] = std::min(b.lo[a], p[a]);
                b.hi[a] = std::max(b.hi[a], p[a]);
            }
        }
        i += 2 + count * 3;
    }
    return b;
}

std::string WriteTriangle(float ySpan)
{
    // x spans [-3, 5], y [0, ySpan], z [0, 2].
    const float pos[9] = {-3, 0, 0, 5, ySpan, 1, 0, ySpan / 2, 2};
    const float uv[6] = {0, 0, 1, 0, 0, 1};
    const int32_t idx[3] = {0, 1, 2};
    // The header gives 3 vertices and 1 triangle, in the layout that LoadModel3D reads.
    const int32_t counts[2] = {3, 1};
    // Each call overwrites the same file, so a test loads its models before writing another.
    std::string path = std::string(KV_BUILD_DIR) + "/render_emit_xtest.3d";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(counts, 4, 2, f);
    fwrite(pos, 4, 9, f);
    fwrite(uv, 4, 6, f);
    fwrite(idx, 4, 3, f);
    fclose(f);
    return path;
}

class EmitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(OpenTestWindow(64, 64)) << SDL_GetError();
        glViewport(0, 0, 2, 2);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        // Set once for the whole suite; the expected bounds below are multiples of S = 0.1.
        CellSize = 0.1f;
    }
    static void TearDownTestSuite()
    {
        // Frees the models that the tests loaded into boardObjects.
        FreeBoardObjects();
        SDL_Quit();
    }
};

TEST_F(EmitTest, HollowSinksIntoItsCellAndBumpRisesFromIt)
{
    std::string path = WriteTriangle(4);
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &boardObjects.hollow, 2, 1, 2, 1, 1, 1));
    // The same triangle is loaded twice with only the fourth argument changed; the test expects
    // the hollow to end below y = 0 and the bump above it.
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &boardObjects.bump, 2, -1, 2, 1, 1, 1));
    ComputeVertexNormals(&boardObjects.hollow);
    ComputeVertexNormals(&boardObjects.bump);
    const float S = CellSize;
    struct {
        const char* what;
        void (*emit)(int, int);
        float yLo, yHi;
    } cases[] = {
        {"hollow", EmitHollow, -0.1f * S, 0},
        {"bump", EmitBump, 0, 0.1f * S},
    };
    for (const auto& c : cases) {
        Bounds b = Feedback([&] { c.emit(2, 3); });
        EXPECT_EQ(1, b.triangles) << c.what;
        // Column 2 and row 3 of a board whose corner is at -0.5.
        EXPECT_NEAR(2 * S - 0.5f, b.lo[0], 1e-5) << c.what;
        EXPECT_NEAR(3 * S - 0.5f, b.hi[0], 1e-5) << c.what;
        EXPECT_NEAR(3 * S - 0.5f, b.lo[2], 1e-5) << c.what;
        EXPECT_NEAR(4 * S - 0.5f, b.hi[2], 1e-5) << c.what;
        EXPECT_NEAR(c.yLo, b.lo[1], 1e-5) << c.what;
        EXPECT_NEAR(c.yHi, b.hi[1], 1e-5) << c.what;
    }
}

TEST_F(EmitTest, MarbleAndBonusAreCentredOnTheOrigin)
{
    std::string path = WriteTriangle(8);
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &boardObjects.marble, 2, 2, 2, 1, 1, 1));
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &boardObjects.bonus, 2, 2, 2, 1, 1, 1));
    ComputeVertexNormals(&boardObjects.marble);
    ComputeVertexNormals(&boardObjects.bonus);
    const float S = CellSize;
    // The marble is expected to span 0.75 of a cell, that is 0.375 * S on each side of the origin,
    // and the bonus 0.6 of a cell.
    Bounds marble = Feedback([] { EmitLevelMarble(0.75f); });
    Bounds bonus = Feedback([] { EmitBonus(); });
    for (int a = 0; a < 3; a++) {
        EXPECT_NEAR(-0.375f * S, marble.lo[a], 1e-5) << a;
        EXPECT_NEAR(0.375f * S, marble.hi[a], 1e-5) << a;
        EXPECT_NEAR(-0.3f * S, bonus.lo[a], 1e-5) << a;
        EXPECT_NEAR(0.3f * S, bonus.hi[a], 1e-5) << a;
    }
}

TEST_F(EmitTest, EmptyModelEmitsNothing)
{
    const int32_t counts[2] = {0, 0};
    std::string path = std::string(KV_BUILD_DIR) + "/render_emit_xtest_empty.3d";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(counts, 4, 2, f);
    fclose(f);
    ASSERT_EQ(1, LoadModel3D(path.c_str(), &boardObjects.hole2, 2, 1, 2, 1, 0, 1));
    ComputeFaceNormals(&boardObjects.hole2);
    // A model with no vertices must load, emit no polygons and leave no GL error.
    Bounds b = Feedback([] { EmitHole2(0, 0); });
    EXPECT_EQ(0, b.triangles);
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

}  // namespace
