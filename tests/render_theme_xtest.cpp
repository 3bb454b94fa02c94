// Theme loading from a directory tree standing in for data.pak, the lights it
// reads from theme.ini, and the light and camera helpers.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/state.h"
#include "render/theme.h"
#include "tests/support/display.h"

namespace {

// Builds a throwaway data tree under the build directory, copying fixture images under the file
// names the theme loader opens and writing a partial theme.ini, then changes into it so that
// LoadTheme and FreeTheme run against it. Copy and WriteText fill the tree. The suite's setup
// creates it once, and its teardown frees the theme, closes SDL, steps back out and deletes the
// tree. The tests then read lights back from GL and themeLights, parse light triples, and check
// the lighting and camera helpers through GL state.
void Copy(const char* fixture, const std::string& to)
{
    std::string from = std::string(KV_SOURCE_DIR) + "/tests/fixtures/gfx/" + fixture;
    std::string command = "cp '" + from + "' '" + to + "'";
    ASSERT_EQ(0, system(command.c_str())) << command;
}

void WriteText(const std::string& path, const char* text)
{
    FILE* f = fopen(path.c_str(), "w");
    fputs(text, f);
    fclose(f);
}

class ThemeTest : public ::testing::Test {
protected:
    // Holds the temporary directory's path; mkdtemp rewrites its trailing XXXXXX in place.
    static std::string root;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(OpenTestWindow(64, 64)) << SDL_GetError();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        root = std::string(KV_BUILD_DIR) + "/render_theme_xtest.XXXXXX";
        // &root[0] gives mkdtemp the writable characters of the string.
        ASSERT_NE(nullptr, mkdtemp(&root[0]));
        for (const char* dir : {"/data", "/data/gfx", "/data/gfx/theme1", "/data/gfx/billes"})
            mkdir((root + dir).c_str(), 0755);
        const std::string theme = root + "/data/gfx/theme1/";
        for (const char* name :
             {"plateau_bord.png", "mur_cote.png", "porte_cote.png", "mur_dessus.png",
              "porte_dessus.png", "solpierre.png", "balle_depart.png", "balle_arrivee1.png",
              "balle_arrivee2.png", "balle_arrivee3.png", "balle_arrivee4.png",
              "balle_arrivee5.png", "balle_arrivee6.png", "bouton_off.png", "bouton_on.png",
              "teleporteur_depart.png", "teleporteur_arrivee.png", "pente.png",
              "objet_bosse.png", "objet_creux.png"})
            Copy("red.png", theme + name);
        // The same strip image stands in for both floor sets; the first test expects an ice tile
        // at index 14.
        Copy("strip15.png", theme + "solsbouepierre.png");
        Copy("strip15.png", theme + "solsglacepierre.png");
        const std::string billes = root + "/data/gfx/billes/";
        for (const char* name : {"bille1.png", "bille2.png", "bille3.png", "bille4.png",
                                 "bille5.png", "bille6.png", "bonus.png", "shadowbonus.png",
                                 "shadow.png"})
            Copy("blue.png", billes + name);
        // Only some keys, one of them short of its third number.
        WriteText(theme + "theme.ini", "Light0_Diffuse=0.5,0.25,1\nLight1_Position=1,2\n");
        // The data tree is reached from the working directory, so everything after setup runs from
        // root.
        ASSERT_EQ(0, chdir(root.c_str()));
    }

    static void TearDownTestSuite()
    {
        FreeTheme();
        SDL_Quit();
        // Steps out of the tree before deleting it.
        ASSERT_EQ(0, chdir(KV_BUILD_DIR));
        system(("rm -rf '" + root + "'").c_str());
    }
};

std::string ThemeTest::root;

void ExpectColour(GLenum light, GLenum which, float r, float g, float b, float a)
{
    float v[4];
    glGetLightfv(light, which, v);
    EXPECT_NEAR(r, v[0], 1e-6);
    EXPECT_NEAR(g, v[1], 1e-6);
    EXPECT_NEAR(b, v[2], 1e-6);
    EXPECT_NEAR(a, v[3], 1e-6);
}

TEST_F(ThemeTest, ThemeZeroLoadsFromTheme1WithItsLights)
{
    // Theme 0 is read from the theme1 directory.
    ASSERT_EQ(1, LoadTheme(0));
    EXPECT_TRUE(glIsTexture(theme.wallSide));
    EXPECT_TRUE(glIsTexture(theme.iceTiles[14]));
    EXPECT_TRUE(glIsTexture(theme.marbleShadow));
    // Missing keys read as 0,0,0; alpha and w keep their 1 and 0.
    ExpectColour(GL_LIGHT0, GL_DIFFUSE, 0.5f, 0.25f, 1, 1);
    ExpectColour(GL_LIGHT0, GL_AMBIENT, 0, 0, 0, 1);
    ExpectColour(GL_LIGHT1, GL_DIFFUSE, 0, 0, 0, 1);
    // Light1_Position gives only two numbers, so the third and w stay 0.
    EXPECT_FLOAT_EQ(1, themeLights.light1Position[0]);
    EXPECT_FLOAT_EQ(2, themeLights.light1Position[1]);
    EXPECT_FLOAT_EQ(0, themeLights.light1Position[2]);
    EXPECT_FLOAT_EQ(0, themeLights.light1Position[3]);
    // Light0_Position is absent from the file, so it reads 0.
    EXPECT_FLOAT_EQ(0, themeLights.light0Position[0]);

    // One texture missing: the load fails, and freeing stays safe.
    std::string wall = root + "/data/gfx/theme1/mur_cote.png";
    // Moving one file aside makes LoadTheme return 0; the file is put back before the freeing
    // checks.
    ASSERT_EQ(0, rename(wall.c_str(), (wall + ".away").c_str()));
    EXPECT_EQ(0, LoadTheme(0));
    ASSERT_EQ(0, rename((wall + ".away").c_str(), wall.c_str()));
    FreeTheme();
    // Freeing twice must raise no GL error.
    FreeTheme();
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_F(ThemeTest, LightTripleKeepsWhatTheTextDoesNotGive)
{
    struct {
        const char* text;
        float expected[3];
    } cases[] = {
        {"1,2,3", {1, 2, 3}},
        {"-0.5, 4.25,1e1", {-0.5f, 4.25f, 10}},
        {"7", {7, 9, 9}},
        {"", {9, 9, 9}},
        {"x,1,2", {9, 9, 9}},
    };
    // Each case starts from 9, 9, 9, so any slot left untouched shows as 9: "7" sets only the
    // first slot, while "" and "x,1,2" set none.
    for (const auto& c : cases) {
        float out[3] = {9, 9, 9};
        ParseLightTriple(c.text, out);
        for (int i = 0; i < 3; i++)
            EXPECT_FLOAT_EQ(c.expected[i], out[i]) << "'" << c.text << "' " << i;
    }
}

TEST_F(ThemeTest, LightColourAndGameLighting)
{
    SetLight0Colour(1, 1, 1, 1);
    // With a white input, the ambient reads back as 0.8 and the diffuse as 1.
    ExpectColour(GL_LIGHT0, GL_AMBIENT, 0.8f, 0.8f, 0.8f, 1);
    ExpectColour(GL_LIGHT0, GL_DIFFUSE, 1, 1, 1, 1);

    // Set before the reset, so the floor tables get the edge-clamp wraps: tile 7's S wrap becomes
    // 0x812F while tile 0 keeps GL_REPEAT.
    edgeClampSupported = 1;
    ResetGameLighting(800, 600);
    EXPECT_EQ(800, gameState.screenWidth);
    EXPECT_EQ(600, gameState.screenHeight);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    EXPECT_EQ(0x812F, FloorTileParams[7].wrapS);
    EXPECT_EQ(GL_REPEAT, FloorTileParams[0].wrapS);
}

TEST_F(ThemeTest, CameraLooksDownTheBoardAtPitchMinus90)
{
    PlaceCamera(0, -90, 1.5f);
    float m[16];
    // The matrix is column-major: m[1], m[5], m[9], m[13] form the eye-space y row and m[2], m[6],
    // m[10], m[14] the z row.
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // A point on the board's far side (z = -0.5) shows above the centre, and
    // the board's up axis y points at the viewer (+z in eye space).
    float x = 0, y = 0, z = -0.5f;
    float ey = m[1] * x + m[5] * y + m[9] * z + m[13];
    float ez = m[2] * x + m[6] * y + m[10] * z + m[14];
    EXPECT_NEAR(0.5f, ey, 1e-5);
    EXPECT_NEAR(-1.5f, ez, 1e-5);
    // m[6] is the eye-space z component of the board's y axis; it is 1 when y points at the
    // viewer.
    EXPECT_NEAR(1, m[6], 1e-5);
}

}  // namespace
