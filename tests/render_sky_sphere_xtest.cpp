// The background sphere drawn by the game against the plain way of drawing
// it: every triangle in the model's order, modulated by the light, with the
// texture's mipmapped filter. The texture's base level has no green and its
// smaller levels have, so a shrunk triangle drawn without mipmaps shows; the
// sphere is turned through poses with the texture both magnified and shrunk.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <vector>

#include <SDL.h>
#include <GL/gl.h>

#include "render/menu_objects.h"
#include "render/sky_sphere.h"
#include "tests/support/display.h"
#include "tests/support/test_sphere.h"

namespace {

// Draws the textured backdrop sphere twice per pose, once through the game's DrawBackgroundSphere
// and once by hand from skyMesh with fixed-function state, and requires the two back-buffer
// readbacks to match byte for byte. LevelTexture gives the sphere a mipmapped texture whose levels
// differ in green. Turn and the menuObjects angles pose both drawings alike, and Capture reads
// each frame before any swap. The test also tallies red and green pixels, so a pass shows that
// both magnified and shrunk sampling were exercised.
const int Width = 320, Height = 240, TextureSide = 256;

// Speckled red on the base level, a flat green-bearing colour below it.
GLuint LevelTexture()
{
    GLuint name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    std::vector<unsigned char> pixels(TextureSide * TextureSide * 3);
    unsigned seed = 7;
    // Levels run from 256 down to 1, nine in all, so the chain is complete for the mipmapped
    // minifying filter; each smaller level reuses the front of the base-sized buffer.
    for (int level = 0, side = TextureSide; side >= 1; ++level, side /= 2) {
        for (int i = 0; i < side * side; ++i) {
            // A fixed seed makes the speckle the same on every run; (seed >> 16) % 216 + 40 keeps
            // the base red between 40 and 255, never 0.
            seed = seed * 1103515245u + 12345u;
            pixels[i * 3] = level == 0 ? (unsigned char)(40 + (seed >> 16) % 216) : 128;
            pixels[i * 3 + 1] = level == 0 ? 0 : 200;
            pixels[i * 3 + 2] = 64;
        }
        // The RGB data goes into an RGBA8 texture, so every texel's alpha is 1.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, side, side, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return name;
}

std::vector<unsigned char> Capture()
{
    std::vector<unsigned char> pixels(Width * Height * 3);
    // Rows are packed with no padding, so the buffer holds exactly Width * Height * 3 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The sphere's pose for the turn angle t, as the backdrop turns it.
void Turn(float t)
{
    // Each angle is (cos or sin + 1) * 180 degrees, within 0 to 360: at t = 0 the turns are 360
    // about x, 180 about y and 360 about z. The x and y terms repeat every 64 units of t and the z
    // term every 128.
    glRotatef((cosf(t * (float)M_PI / 32) + 1) * 180, 1, 0, 0);
    glRotatef((sinf(t * (float)M_PI / 32) + 1) * 180, 0, 1, 0);
    glRotatef((cosf(-t * (float)M_PI / 64) + 1) * 180, 0, 0, 1);
}

std::vector<unsigned char> PlainSphere(float t, const float* light)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor4f(light[0], light[1], light[2], 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Front faces are the clockwise ones, so when culling is on with GL_BACK the counter-clockwise
    // triangles are dropped.
    glFrontFace(GL_CW);
    glLoadIdentity();
    glTranslatef(0, 0, -1.25f);
    Turn(t);
    glBegin(GL_TRIANGLES);
        // Every index of the model is sent in order; each one picks two texture coordinates and
        // three position floats.
        for (GLuint v : skyMesh.triangles) {
            glTexCoord2fv(&skyMesh.texCoords[v * 2]);
            glVertex3fv(&skyMesh.positions[v * 3]);
        }
    glEnd();
    return Capture();
}

std::vector<unsigned char> GameSphere(float t)
{
    // Runs after PlainSphere in each pose, so any GL state that DrawBackgroundSphere does not set
    // for itself is what PlainSphere left: depth test and lighting off, clockwise front faces and
    // the light as the current colour.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0, 0, -1.25f);
    // The angles follow Turn's signs: t for the first two axes, -t for the third.
    menuObjects.angle[0] = menuObjects.angle[1] = t;
    menuObjects.angle[2] = -t;
    DrawBackgroundSphere(0, 0);
    return Capture();
}

TEST(SkySphere, LooksAsDrawnPlainlyInEveryPose)
{
    ASSERT_TRUE(OpenTestWindow(Width, Height, 24)) << SDL_GetError();
    SetTestPerspective(Width, Height, 10.0);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    menuObjects.backgroundTexture = LevelTexture();
    Model3D sphere = {};
    MakeTestSphere(&sphere, 32, 15);
    BuildSkyMesh(&skyMesh, &sphere, 2, -1, 3, 1.5f);
    FreeModel3D(&sphere);

    const float white[3] = {1, 1, 1}, dusk[3] = {1, 0.6f, 0.4f};
    const struct {
        const char* name;
        const float* light;
        bool culling;
    } setups[] = {{"white light", white, true}, {"tinted light", dusk, true},
                  {"white light, no culling", white, false}};
    long shrunk = 0, magnified = 0, sky = 0;
    for (const auto& s : setups) {
        if (s.culling) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        // The game's light gets the same colour that PlainSphere passes to glColor4f.
        SetMenuLightColour(s.light[0], s.light[1], s.light[2], 1);
        // Fourteen poses, t = 0, 9.5, ... 123.5, span one full period of the z turn and two of the
        // x and y turns.
        for (float t = 0; t < 128; t += 9.5f) {
            const std::vector<unsigned char> plain = PlainSphere(t, s.light);
            const std::vector<unsigned char> game = GameSphere(t);
            long differing = 0;
            for (size_t i = 0; i < plain.size(); ++i)
                differing += plain[i] != game[i];
            EXPECT_EQ(0, differing) << s.name << ", turn " << t;
            for (size_t i = 0; i < plain.size(); i += 3) {
                // Green appears only where a smaller level contributed, since the base level has
                // none; red with zero green means that only the base level was sampled.
                sky += plain[i] > 0;
                shrunk += plain[i + 1] > 0;
                magnified += plain[i] > 0 && plain[i + 1] == 0;
            }
        }
    }
    // Summed over 42 frames of 76,800 pixels each, this asks for more than 768,000 sky pixels.
    EXPECT_GT(sky, (long)Width * Height * 10) << "the sphere fills the view";
    EXPECT_GT(shrunk, sky / 50) << "poses where the texture shrinks";
    EXPECT_GT(magnified, sky / 2) << "and where it is magnified";

    FreeSkyMesh(&skyMesh);
    glDeleteTextures(1, &menuObjects.backgroundTexture);
    SDL_Quit();
}

}  // namespace
