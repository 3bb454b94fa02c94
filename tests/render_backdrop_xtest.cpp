// One menu screen drawn for real: the backdrop sphere, marbles and logo, a
// highlighted menu entry, the footer line and the pointer, checked in the
// frame buffer. The frame is also written to render_backdrop_xtest.bmp in the
// build directory for a person to look at.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/state.h"
#include "render/menu_objects.h"
#include "render/draw2d.h"
#include "render/menu_text.h"
#include "render/text.h"
#include "tests/support/display.h"

namespace {

// The expected regions below are worked out from this 640 x 480 size, so changing it means redoing
// them.
const int W = 640, H = 480;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    // An ASSERT inside a helper returns only from the helper, so the test carries on with the file
    // missing.
    ASSERT_NE(nullptr, f) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

void CopyFixture(const char* name, const std::string& to)
{
    std::string from = std::string(KV_SOURCE_DIR) + "/tests/fixtures/gfx/" + name;
    FILE* f = fopen(from.c_str(), "rb");
    ASSERT_NE(nullptr, f) << from;
    // At most 4096 bytes are read, so the fixtures are expected to be no larger than that.
    std::vector<unsigned char> bytes(4096);
    bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
    fclose(f);
    WriteFile(to, bytes);
}

struct MeshBuilder {
    std::vector<float> positions, uvs;
    std::vector<int32_t> indices;

    int Add(float x, float y, float z, float u, float v)
    {
        positions.insert(positions.end(), {x, y, z});
        uvs.insert(uvs.end(), {u, v});
        // Returns the index of the vertex just added, which Triangle takes as a, b or c.
        return (int)positions.size() / 3 - 1;
    }
    // Wound so that (b - a) x (c - a) points towards the centre, as the
    // game's meshes are.
    void Triangle(int a, int b, int c)
    {
        const float* p = positions.data();
        float u[3], w[3], n[3], m[3];
        for (int i = 0; i < 3; i++) {
            u[i] = p[b * 3 + i] - p[a * 3 + i];
            w[i] = p[c * 3 + i] - p[a * 3 + i];
            m[i] = (p[a * 3 + i] + p[b * 3 + i] + p[c * 3 + i]) / 3;
        }
        // n = u x w is the triangle's normal, and m is its centroid, used as the direction from
        // the origin. This relies on the mesh being centred on the origin.
        n[0] = u[1] * w[2] - u[2] * w[1];
        n[1] = u[2] * w[0] - u[0] * w[2];
        n[2] = u[0] * w[1] - u[1] * w[0];
        // A positive n · m means the normal points outward, so swapping b and c turns it inward.
        if (n[0] * m[0] + n[1] * m[1] + n[2] * m[2] > 0)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    std::vector<unsigned char> Bytes() const
    {
        std::vector<unsigned char> out;
        // Appends the value's 4 bytes in host byte order.
        auto put = [&out](const void* q) {
            const unsigned char* b = (const unsigned char*)q;
            out.insert(out.end(), b, b + 4);
        };
        // The layout is the vertex count, the triangle count, then every position xyz, every uv
        // and every index, the same as the file written by render_emit_xtest's WriteTriangle.
        int32_t vc = (int32_t)positions.size() / 3, tc = (int32_t)indices.size() / 3;
        put(&vc);
        put(&tc);
        for (float f : positions) put(&f);
        for (float f : uvs) put(&f);
        for (int32_t i : indices) put(&i);
        return out;
    }
};

// A UV sphere with a texture seam at u = 0 / 1.
std::vector<unsigned char> SphereModel()
{
    MeshBuilder m;
    const int rings = 12, segments = 16;
    // Builds 13 rings of 17 vertices. The 17th vertex of each ring sits where the first does but
    // with u = 1, which makes the seam.
    for (int r = 0; r <= rings; r++)
        for (int s = 0; s <= segments; s++) {
            // Ring 0 lies at the top pole (y = 1, v = 1) and ring 12 at the bottom pole.
            float t = (float)M_PI * r / rings, a = 2 * (float)M_PI * s / segments;
            m.Add(sinf(t) * cosf(a), cosf(t), sinf(t) * sinf(a), (float)s / segments,
                  1 - (float)r / rings);
        }
    for (int r = 0; r < rings; r++)
        for (int s = 0; s < segments; s++) {
            // a and b lie on ring r, and c and d on ring r + 1.
            int a = r * (segments + 1) + s, b = a + 1, c = a + segments + 1, d = c + 1;
            // On ring 0, a and b are the same pole point and on the last ring c and d are, so
            // skipping those triangles drops the degenerate ones and leaves 16 x 22 = 352
            // triangles.
            if (r > 0) m.Triangle(a, b, c);
            if (r < rings - 1) m.Triangle(b, d, c);
        }
    return m.Bytes();
}

// A flat slab standing for the logo.
std::vector<unsigned char> SlabModel()
{
    MeshBuilder m;
    // The half-extents are 2 by 0.5 by 0.2. In the loop, bits 0, 1 and 2 of i choose the sign of
    // x, y and z, and u and v follow the x and y bits.
    const float x = 2, y = 0.5f, z = 0.2f;
    int v[8];
    for (int i = 0; i < 8; i++)
        v[i] = m.Add(i & 1 ? x : -x, i & 2 ? y : -y, i & 4 ? z : -z, i & 1 ? 1.f : 0.f,
                     i & 2 ? 1.f : 0.f);
    // Each row lists one face's four corners in order around the face. Each face is split into two
    // triangles, and Triangle sets their winding.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        m.Triangle(v[f[0]], v[f[1]], v[f[2]]);
        m.Triangle(v[f[0]], v[f[2]], v[f[3]]);
    }
    return m.Bytes();
}

// The files the backdrop and the pointer read, as loose files that take the
// place of data.pak's members.
void MakeDataTree(const std::string& root)
{
    // Parents come before children, so each mkdir finds its parent; errors such as an existing
    // directory are ignored.
    for (const char* dir : {"/data", "/data/gfx", "/data/gfx/objets3d", "/data/gfx/2d",
                            "/data/gfx/billes"})
        mkdir((root + dir).c_str(), 0755);
    WriteFile(root + "/data/gfx/objets3d/boule80.3d", SphereModel());
    WriteFile(root + "/data/gfx/objets3d/logo.3d", SlabModel());
    CopyFixture("blue.png", root + "/data/gfx/2d/fondmenu.png");
    CopyFixture("red.png", root + "/data/gfx/2d/kravelon.png");
    CopyFixture("yellow_rgba.png", root + "/data/gfx/2d/selection.png");
    CopyFixture("green_rgba.png", root + "/data/gfx/2d/pointeur.png");
    // bille1.png to bille6.png are all copies of the same red image.
    for (int i = 1; i <= 6; i++)
        CopyFixture("red.png", root + "/data/gfx/billes/bille" + std::to_string(i) + ".png");
}

void SetDisplayState()
{
    SetTestPerspective(W, H, 10.0);
    glClearColor(0, 0, 0, 1);
    glDepthFunc(GL_LEQUAL);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A pack alignment of 1 keeps the rows returned by glReadPixels packed at exactly W * 3 bytes,
    // which ReadFrame copies row by row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

struct Frame {
    std::vector<unsigned char> rgb;  // top row first
    const unsigned char* At(int x, int y) const { return &rgb[(y * W + x) * 3]; }
    // Pixels of the rectangle that pass the test.
    template <class F> int Count(int x0, int y0, int x1, int y1, F test) const
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

Frame ReadFrame()
{
    Frame f;
    std::vector<unsigned char> up(W * H * 3);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, up.data());
    f.rgb.resize(up.size());
    for (int y = 0; y < H; y++)
        memcpy(&f.rgb[y * W * 3], &up[(H - 1 - y) * W * 3], W * 3);
    return f;
}

void SaveFrame(const Frame& f, const std::string& path)
{
    // The surface wraps the frame's bytes without copying them. The masks read each pixel's bytes
    // as red, green, blue in memory order on a little-endian host.
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom((void*)f.rgb.data(), W, H, 24, W * 3, 0x0000FF,
                                              0x00FF00, 0xFF0000, 0);
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

TEST(MenuScreen, BackdropEntryFooterAndPointerAreDrawn)
{
    std::string root = std::string(KV_BUILD_DIR) + "/render_backdrop_xtest.XXXXXX";
    // mkdtemp replaces the XXXXXX in the string's own buffer, so root then holds the real
    // directory name.
    ASSERT_NE(nullptr, mkdtemp(&root[0]));
    MakeDataTree(root);
    ASSERT_TRUE(OpenTestWindow(W, H)) << SDL_GetError();
    // The data files are read through relative data/ paths, so the working directory must be the
    // new tree before anything is loaded.
    ASSERT_EQ(0, chdir(root.c_str()));
    ASSERT_EQ(1, InitTextSystem());
    SetDisplayState();
    // These flags are set before any texture is loaded below.
    gameState.mipmapping = 1;
    edgeClampSupported = 1;
    Set2DScreenSize(W, H);

    snprintf(fontCopyright.path, sizeof fontCopyright.path, "%s", kFont);
    fontCopyright.size = 14;
    for (int i = 0; i < 3; i++)
        fontCopyright.colorTop[i] = fontCopyright.colorBottom[i] = 1;
    textTable.Copyright.AssignAnsi("Kravelon footer line");

    TextFont menuFont = {};
    ASSERT_EQ(1, OpenFont(&menuFont, kFont, 24));
    FontSettings orange = {};
    // Red 1 and green 0.4 (about 102 of 255), with blue left at zero, is the colour the orangeText
    // check looks for.
    orange.colorTop[0] = orange.colorBottom[0] = 1;
    orange.colorTop[1] = orange.colorBottom[1] = 0.4f;
    ApplyFontSettings(&menuFont, &orange);
    const Uint16 play[] = {'P', 'l', 'a', 'y', 0};
    int label = RenderText(&menuFont, play);
    ASSERT_GE(label, 0);
    // Called after the label is rendered, so the page holding it is part of what is uploaded.
    UploadPages(&menuFont);

    SetMenuGLState(W, H);
    StartMenuMarbles();
    ASSERT_EQ(1, LoadMenuObjects());
    ASSERT_EQ(1, LoadPointerTextures());

    const float entryY = 200;
    const int pointerX = 100, pointerY = 100;
    for (int i = 0; i < 60; i++) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawMenuBackdrop(1.0f);
        DrawMenuEntry(&menuFont, 0, 4, label, -1, 1, entryY);
        DrawFooterLine();
        DrawPointer((float)pointerX, (float)pointerY, 8);
        // The last frame is not swapped, so it stays in the back buffer that ReadFrame reads.
        if (i < 59)
            SDL_GL_SwapBuffers();
    }
    Frame f = ReadFrame();
    SaveFrame(f, std::string(KV_BUILD_DIR) + "/render_backdrop_xtest.bmp");
    EXPECT_EQ(GL_NO_ERROR, glGetError());

    // Each check takes the bytes R, G, B in that order.
    auto blue = [](const unsigned char* p) { return p[2] > 120 && p[2] > p[0] + 60; };
    auto green = [](const unsigned char* p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; };
    auto yellow = [](const unsigned char* p) { return p[0] > 200 && p[1] > 190 && p[2] < 60; };
    auto orangeText = [](const unsigned char* p) {
        return p[0] > 200 && p[1] > 60 && p[1] < 170 && p[2] < 60;
    };
    auto white = [](const unsigned char* p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; };

    // The sky of the sphere fills the corners.
    EXPECT_GT(f.Count(0, 0, 80, 80, blue), 80 * 80 * 9 / 10) << "no backdrop sphere";
    // The selection bar spans (640 - 4 x 24) / 2 - 12 = 260 to 380, 188 to 236.
    EXPECT_GT(f.Count(262, 190, 275, 234, yellow), 13 * 44 * 9 / 10) << "no selection bar";
    // Columns 240 to 254 lie left of the bar's start at 260; a few stray pixels are allowed.
    EXPECT_LT(f.Count(240, 190, 255, 234, yellow), 10) << "selection bar too wide";
    // The label, centred on the entry's 24-pixel line.
    EXPECT_GT(f.Count(275, 200, 380, 224, orangeText), 150) << "no menu label";
    // The footer line in the bottom 24 pixels.
    EXPECT_GT(f.Count(200, H - 24, 440, H, white), 100) << "no footer line";
    // The pointer's 16 x 16 square with its top-left corner on the hot spot.
    EXPECT_GT(f.Count(pointerX + 1, pointerY + 1, pointerX + 15, pointerY + 15, green), 180)
        << "no pointer";
    // The area above and left of the hot spot has no green, so the square is not centred on the
    // hot spot.
    EXPECT_EQ(0, f.Count(pointerX - 8, pointerY - 8, pointerX - 1, pointerY - 1, green));

    FreePointerTextures();
    FreeMenuObjects();
    // Called a second time to check that freeing objects already freed does no harm.
    FreeMenuObjects();
    CloseFont(&menuFont);
    QuitTextSystem();
    SDL_Quit();
    // Removes the temporary tree; the single quotes keep the path as one shell word.
    system(("rm -rf '" + root + "'").c_str());
}

}  // namespace
