// Texture loaders read back from OpenGL: the strip cut, the alpha rule and
// images of the other depth.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "render/texture.h"
#include "tests/support/display.h"

namespace {

// Loads fixture images through the texture loaders into fresh GL names and reads the results back
// with glGetTexImage, checking sizes, texel bytes, alpha, filters and refusals. Fixture builds
// each path under the source tree, the suite opens one window for all its tests, and ReadTexture
// leaves the texture it read bound, which later reads of filter parameters rely on.
// gameState.mipmapping is set before loading where the minifying filter is checked against it. The
// last tests cover malformed PNG files under a timeout and the edge-clamp rewrite of the global
// wrap tables.
std::string Fixture(const char* name)
{
    return std::string(KV_SOURCE_DIR) + "/tests/fixtures/gfx/" + name;
}

class TextureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(OpenTestWindow(64, 64)) << SDL_GetError();
        // With an unpack alignment of 4, GL reads any row whose length is not a multiple of 4
        // bytes as padded to the next multiple.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // RGBA bytes of level 0 of the texture.
    static std::vector<unsigned char> ReadTexture(GLuint texture, int* width, int* height)
    {
        // Leaves the texture bound, so a following glGetTexParameteriv reads this texture.
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
        std::vector<unsigned char> pixels((size_t)*width * *height * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(TextureTest, StripIsCutIntoTilesFromTheLeft)
{
    // Both settings must cut the strip the same way; only the minifying filter is expected to
    // differ.
    for (int mipmapping : {0, 1}) {
        gameState.mipmapping = mipmapping;
        GLuint tiles[3];
        glGenTextures(3, tiles);
        TexParams params[3] = {TexParamsRepeat, TexParamsRepeat, TexParamsRepeat};
        ASSERT_EQ(1, InitTextureListGL(Fixture("strip.png").c_str(), tiles, 3, params));
        // From left to right the tiles are pure red, green and blue, each 2 by 2.
        const unsigned char expected[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        for (int i = 0; i < 3; i++) {
            int w, h;
            std::vector<unsigned char> p = ReadTexture(tiles[i], &w, &h);
            ASSERT_EQ(2, w);
            ASSERT_EQ(2, h);
            for (int k = 0; k < 4; k++)
                for (int c = 0; c < 3; c++)
                    EXPECT_EQ(expected[i][c], p[k * 4 + c])
                        << "tile " << i << " texel " << k << " mipmapping " << mipmapping;
        }
        GLint minFilter;
        // Reads the filter of tiles[2], the texture that ReadTexture bound last.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(mipmapping ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, minFilter);
        glDeleteTextures(3, tiles);
    }
    GLuint tile;
    glGenTextures(1, &tile);
    // A count of 7 and a count of 0 must both return 0.
    EXPECT_EQ(0, InitTextureListGL(Fixture("strip.png").c_str(), &tile, 7, &TexParamsRepeat));
    EXPECT_EQ(0, InitTextureListGL(Fixture("strip.png").c_str(), &tile, 0, &TexParamsRepeat));
    glDeleteTextures(1, &tile);
}

TEST_F(TextureTest, AlphaComesFromInverseBrightnessRowByRow)
{
    // 5 pixels wide: its rows are padded, so each row must be found by pitch.
    GLuint texture;
    glGenTextures(1, &texture);
    ASSERT_EQ(1, InitTextureAlphaGL(Fixture("alpha.png").c_str(), texture, &TexParamsRepeat));
    int w, h;
    std::vector<unsigned char> p = ReadTexture(texture, &w, &h);
    ASSERT_EQ(5, w);
    ASSERT_EQ(2, h);
    // Alpha is 255 minus the pixel's brightness, so brightness 120 gives 135; the second row holds
    // the first reversed.
    const unsigned char alpha[2][5] = {
        {0, 255, 255 - 120, 255 - 85, 255 - 30},
        {255 - 30, 255 - 85, 255 - 120, 255, 0},
    };
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 5; x++) {
            const unsigned char* t = &p[(y * 5 + x) * 4];
            // The colour channels come out as 0; only alpha carries the image.
            EXPECT_EQ(0, t[0] | t[1] | t[2]) << x << "," << y;
            EXPECT_EQ(alpha[y][x], t[3]) << x << "," << y;
        }
    glDeleteTextures(1, &texture);
}

TEST_F(TextureTest, OtherDepthsAreConvertedOrRefused)
{
    gameState.mipmapping = 0;
    GLuint texture;
    glGenTextures(1, &texture);
    int w, h;
    // RGBA image through the opaque loader: colour kept, alpha dropped.
    ASSERT_EQ(1, LoadTextureRGB(Fixture("rgba.png").c_str(), texture, &TexParamsRepeat));
    std::vector<unsigned char> p = ReadTexture(texture, &w, &h);
    // The first texel's colour comes through as 255, 255, 0 and its alpha reads back as 255.
    EXPECT_EQ(255, p[0]);
    EXPECT_EQ(255, p[1]);
    EXPECT_EQ(0, p[2]);
    EXPECT_EQ(255, p[3]);
    // RGB image through the alpha loader: opaque.
    ASSERT_EQ(1, LoadTextureRGBA(Fixture("red.png").c_str(), texture, &TexParamsRepeat));
    p = ReadTexture(texture, &w, &h);
    // The first texel of red.png has a red of 230; with no alpha in the file, the RGBA loader
    // stores 255.
    EXPECT_EQ(230, p[0]);
    EXPECT_EQ(255, p[3]);
    // RGBA keeps its alpha.
    ASSERT_EQ(1, LoadTextureRGBA(Fixture("rgba.png").c_str(), texture, &TexParamsRepeat));
    p = ReadTexture(texture, &w, &h);
    // A tolerance of 1 admits 127 or 129.
    EXPECT_NEAR(128, p[3], 1);
    // A palette image and a missing file are refused by every loader.
    for (const char* name : {"palette.png", "missing.png"}) {
        std::string path = Fixture(name);
        EXPECT_EQ(0, LoadTextureRGB(path.c_str(), texture, &TexParamsRepeat)) << name;
        EXPECT_EQ(0, LoadTextureRGBA(path.c_str(), texture, &TexParamsRepeat)) << name;
        EXPECT_EQ(0, InitTextureAlphaGL(path.c_str(), texture, &TexParamsRepeat)) << name;
        EXPECT_EQ(0, InitTextureListGL(path.c_str(), &texture, 1, &TexParamsRepeat)) << name;
    }
    glDeleteTextures(1, &texture);
}

// The sky's loader stores an alpha of 1 so that the texture can replace the
// colour: every level must keep the colours the opaque loader gives, with
// and without mipmaps, and refuse what that loader refuses.
TEST_F(TextureTest, OpaqueAlphaLoaderKeepsTheOpaqueLoadersColours)
{
    for (int mipmapping : {0, 1}) {
        gameState.mipmapping = mipmapping;
        GLuint textures[2];
        glGenTextures(2, textures);
        ASSERT_EQ(1, LoadTextureRGB(Fixture("strip15.png").c_str(), textures[0], &TexParamsRepeat));
        ASSERT_EQ(1, LoadTextureRGBOpaqueAlpha(Fixture("strip15.png").c_str(), textures[1],
                                               &TexParamsRepeat));
        // Walks the levels until GL reports width 0 for an undefined level; both textures must end
        // at the same level.
        for (int level = 0;; ++level) {
            GLint width[2], height[2];
            for (int i = 0; i < 2; ++i) {
                glBindTexture(GL_TEXTURE_2D, textures[i]);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width[i]);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height[i]);
            }
            ASSERT_EQ(width[0], width[1]) << "level " << level;
            ASSERT_EQ(height[0], height[1]) << "level " << level;
            if (width[0] == 0)
                break;
            std::vector<unsigned char> texels[2];
            for (int i = 0; i < 2; ++i) {
                texels[i].resize((size_t)width[0] * height[0] * 4);
                glBindTexture(GL_TEXTURE_2D, textures[i]);
                glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels[i].data());
            }
            for (size_t k = 0; k < texels[0].size(); k += 4) {
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(texels[0][k + c], texels[1][k + c])
                        << "level " << level << " texel " << k / 4 << " mipmapping " << mipmapping;
                // The second texture's alpha must be 255 on every level compared.
                EXPECT_EQ(255, texels[1][k + 3]) << "level " << level << " texel " << k / 4;
            }
            // Without mipmapping, only level 0 is compared.
            if (!mipmapping)
                break;
        }
        GLint minFilter;
        // Reads the filter of textures[1], which the readback loop bound last.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(mipmapping ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, minFilter);
        glDeleteTextures(2, textures);
    }
    GLuint texture;
    glGenTextures(1, &texture);
    for (const char* name : {"palette.png", "missing.png"})
        EXPECT_EQ(0, LoadTextureRGBOpaqueAlpha(Fixture(name).c_str(), texture, &TexParamsRepeat))
            << name;
    glDeleteTextures(1, &texture);
}

// A loose pointer image of 51 bytes, its second chunk claiming 134 MB, hung
// the game at full processor time: the PNG reader looped past the end. Every
// loader now refuses it (and a cut-off copy of a good image) at once.
TEST_F(TextureTest, ImagesWithChunksPastTheirEndAreRefused)
{
    FILE* in = fopen(Fixture("red.png").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string good(4096, '\0');
    // good is cut to the bytes actually read, at most 4096.
    good.resize(fread(&good[0], 1, good.size(), in));
    fclose(in);
    std::string hang = good.substr(0, 33) + std::string("\x07\xFC\xA0\x80tEXt", 8) + std::string(10, '\0');
    // 33 kept bytes, 8 literal bytes and 10 zeros make up the 51.
    ASSERT_EQ(hang.size(), 51u);
    // The second file is the good image less its last 20 bytes.
    const std::string files[] = {hang, good.substr(0, good.size() - 20)};
    std::string path = std::string(KV_BUILD_DIR) + "/render_texture_xtest_bad.png";
    GLuint texture;
    glGenTextures(1, &texture);
    alarm(20);  // a hang fails the test instead of the whole run
    for (const std::string& bytes : files) {
        // Both files are written in turn to the same path, each one overwriting the last.
        FILE* out = fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
        // The image reader and both loaders must refuse each file.
        EXPECT_EQ(nullptr, LoadImageSurface(path.c_str()));
        EXPECT_EQ(0, LoadTextureRGB(path.c_str(), texture, &TexParamsRepeat));
        EXPECT_EQ(0, LoadTextureRGBA(path.c_str(), texture, &TexParamsRepeat));
    }
    // Cancels the pending alarm once both files have been refused.
    alarm(0);
    glDeleteTextures(1, &texture);
}

TEST_F(TextureTest, EdgeClampRewritesOnlyClampedWraps)
{
    // Called twice; the values below must hold after the repeated call.
    UseEdgeClampInTexParams();
    UseEdgeClampInTexParams();
    // E is the wrap value that the rewrite is expected to store.
    const GLint E = 0x812F;
    // TexParamsSide has only its T wrap rewritten and keeps GL_REPEAT for S.
    EXPECT_EQ(GL_REPEAT, TexParamsSide.wrapS);
    EXPECT_EQ(E, TexParamsSide.wrapT);
    // Floor tile 0 keeps both repeats, tile 1 has only T rewritten and tile 2 only S; from tile 5
    // on, both are rewritten.
    EXPECT_EQ(GL_REPEAT, FloorTileParams[0].wrapS);
    EXPECT_EQ(GL_REPEAT, FloorTileParams[0].wrapT);
    EXPECT_EQ(GL_REPEAT, FloorTileParams[1].wrapS);
    EXPECT_EQ(E, FloorTileParams[1].wrapT);
    EXPECT_EQ(E, FloorTileParams[2].wrapS);
    EXPECT_EQ(GL_REPEAT, FloorTileParams[2].wrapT);
    for (int i = 5; i < FLOOR_TILE_COUNT; i++) {
        EXPECT_EQ(E, FloorTileParams[i].wrapS) << i;
        EXPECT_EQ(E, FloorTileParams[i].wrapT) << i;
    }
    // The tables are globals, so the rewrite lasts for the rest of the process; TexParamsRepeat
    // stays at GL_REPEAT.
    EXPECT_EQ(GL_REPEAT, TexParamsRepeat.wrapS);
}

}  // namespace
