// The display under X: the GL state every drawing routine relies on, a
// change of mode that rebuilds the context, and the GL error report.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <SDL.h>
#include <GL/gl.h>

#include "core/state.h"
#include "front/video.h"

namespace {

// Each test opens its own display, and TearDown clears the surface pointer and then shuts the
// video subsystem, so the next test's SetVideoMode starts with no display.
class VideoTest : public ::testing::Test {
protected:
    // A change of mode reloads the menu backdrop from data.pak.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(chdir(KV_RUN_DIR), 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }
    void TearDown() override
    {
        // SDL frees the display surface with the video subsystem, so the pointer is cleared to
        // keep the next test from seeing a dangling surface.
        gameState.videoSurface = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

GLint Integer(GLenum name)
{
    // Starting at 0 means a name the driver rejects reads as 0 rather than as stack garbage.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void ExpectViewport(int width, int height)
{
    // GL_VIEWPORT yields x, y, width and height; only the size is checked.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
}

void ExpectDefaultGLState(int width, int height)
{
    ExpectViewport(width, height);
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);

    // Each entry pairs a capability with its expected on/off state, and the name is streamed on
    // failure to say which flag differed.
    struct Flag { GLenum cap; GLboolean on; const char* name; };
    const Flag flags[] = {
        {GL_DEPTH_TEST, GL_TRUE, "depth test"},   {GL_TEXTURE_2D, GL_TRUE, "texturing"},
        {GL_BLEND, GL_FALSE, "blending"},         {GL_ALPHA_TEST, GL_FALSE, "alpha test"},
        {GL_DITHER, GL_TRUE, "dithering"},        {GL_CULL_FACE, GL_TRUE, "culling"},
        {GL_LIGHTING, GL_TRUE, "lighting"},       {GL_LIGHT0, GL_TRUE, "light 0"},
        {GL_NORMALIZE, GL_FALSE, "normalising"},
    };
    for (const Flag& f : flags)
        EXPECT_EQ(glIsEnabled(f.cap), f.on) << f.name;

    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), 4);
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);

    // A point on the near plane's centre projects to the middle of the depth
    // range only with the 45-degree, 0.1..10 perspective.
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // For a perspective matrix, element 5 is 1/tan(fovy/2): 45 degrees gives 1/tan(22.5°) ≈ 2.414;
    // element 0 divides that by the aspect ratio, so 640×480 gives about 1.811; element 10 is
    // -(10+0.1)/(10-0.1) ≈ -1.020.
    EXPECT_NEAR(projection[5], 1.0f / tanf(22.5f * 3.14159265f / 180.0f), 1e-4f);
    EXPECT_NEAR(projection[0], projection[5] * height / width, 1e-4f);
    EXPECT_NEAR(projection[10], -(10.0f + 0.1f) / (10.0f - 0.1f), 1e-4f);
}

TEST_F(VideoTest, FirstModeSetsTheDefaultGLState)
{
    ASSERT_EQ(SetVideoMode(640, 480, 1), 1);
    ASSERT_NE(gameState.videoSurface, nullptr);
    EXPECT_EQ(gameState.screenWidth, 640);
    EXPECT_EQ(gameState.screenHeight, 480);
    ExpectDefaultGLState(640, 480);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // ReportGLError returns 1 when no GL error is pending.
    EXPECT_EQ(ReportGLError(), 1);
}

TEST_F(VideoTest, ChangingTheModeRebuildsTheContext)
{
    ASSERT_EQ(SetVideoMode(640, 480, 1), 1);
    ASSERT_EQ(SetVideoMode(800, 600, 0), 1);
    ASSERT_NE(gameState.videoSurface, nullptr);
    EXPECT_EQ(gameState.videoSurface->w, 800);
    EXPECT_EQ(gameState.screenWidth, 800);
    EXPECT_EQ(gameState.screenHeight, 600);
    // The menu's own GL state is laid over the defaults by the rebuild.
    ExpectViewport(800, 600);
    EXPECT_EQ(ReportGLError(), 1);
    // The caption string belongs to SDL and is not freed here.
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    EXPECT_STREQ(title, "Kravelon * DEMO *");
}

TEST_F(VideoTest, ChangeFailsWhenTheMenuCannotBeRebuilt)
{
    ASSERT_EQ(SetVideoMode(640, 480, 1), 1);
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a
    // literal.
    char empty[] = "/tmp/kv_video_XXXXXX";
    ASSERT_NE(mkdtemp(empty), nullptr);
    ASSERT_EQ(chdir(empty), 0);  // no data.pak here
    int result = SetVideoMode(800, 600, 0);
    // The directory is restored before the result is checked, so a failed expectation cannot leave
    // later tests unable to find data.pak.
    ASSERT_EQ(chdir(KV_RUN_DIR), 0);
    rmdir(empty);
    EXPECT_EQ(result, 0);
}

TEST_F(VideoTest, ReportGLErrorPrintsThePendingErrorOnce)
{
    ASSERT_EQ(SetVideoMode(640, 480, 1), 1);
    // Each cause leaves one distinct error pending; the first report prints it and returns 0, and
    // the second returns 1 silently because reading a GL error clears it.
    struct Case { void (*cause)(); const char* message; };
    const Case cases[] = {
        {[] { glEnable(0x7FFF); }, "OpenGL Error : Invalid Enum\n"},
        {[] { glLineWidth(-1.0f); }, "OpenGL Error : Invalid Value\n"},
        {[] { glEnd(); }, "OpenGL Error : Invalid Operation\n"},
        {[] { glPopMatrix(); }, "OpenGL Error : Stack UnderFlow\n"},
    };
    for (const Case& c : cases) {
        c.cause();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReportGLError(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReportGLError(), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(VideoTest, EdgeClampFlagFollowsTheDriver)
{
    ASSERT_EQ(SetVideoMode(640, 480, 1), 1);
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    ASSERT_NE(extensions, nullptr);
    // The appended space lets a name at the end of the list match with its trailing space, while a
    // longer name that merely starts with the same text does not match.
    std::string list = std::string(extensions) + " ";
    int expected = list.find("GL_EXT_texture_edge_clamp ") != std::string::npos ||
                   list.find("GL_SGIS_texture_edge_clamp ") != std::string::npos;
    // Presetting -1 proves that the check writes the flag itself, since expected is always 0 or 1.
    edgeClampSupported = -1;
    testing::internal::CaptureStdout();
    CheckEdgeClampExtension();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(edgeClampSupported, expected);
    // Something is printed to stdout exactly when edge clamping is supported.
    EXPECT_EQ(out.empty(), !expected) << out;
}

}  // namespace
