// The scene on a real OpenGL window, with plain-coloured stand-in textures
// and a sphere for every model, so that each thing drawn can be found by its
// colour: the marbles where they are, their mirror image in ice, the doors
// and buttons, and the head-up display.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <vector>

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include "core/config.h"
#include "core/state.h"
#include "core/level.h"
#include "render/board_lists.h"
#include "render/hud.h"
#include "render/menu_objects.h"
#include "render/model3d.h"
#include "render/scene.h"
#include "render/sky_sphere.h"
#include "render/theme.h"
#include "render/draw2d.h"
#include "render/text.h"
#include "tests/support/display.h"
#include "tests/support/test_sphere.h"

namespace {

const int Width = 640, Height = 480;

struct Rgb {
    int r, g, b;
};

// Marble colours 0 to 5, far from each other and from the board's greys.
const Rgb MarbleColours[MARBLE_COLOURS] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
const Rgb Stone = {128, 128, 128};
const Rgb IceColour = {230, 230, 230};
const Rgb DoorTop = {0, 255, 255};  // the red lights keep it cyan
const Rgb DoorSide = {0, 0, 255};
const Rgb ButtonUp = {40, 40, 40};
const Rgb ButtonDown = {255, 255, 255};

GLuint SolidTexture(Rgb c)
{
    GLuint name;
    glGenTextures(1, &name);
    unsigned char pixels[4 * 4 * 3];
    for (int i = 0; i < 16; ++i)
        pixels[i * 3] = (unsigned char)c.r, pixels[i * 3 + 1] = (unsigned char)c.g,
        pixels[i * 3 + 2] = (unsigned char)c.b;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    return name;
}

void FillTheme()
{
    theme = Theme();
    const Rgb dark = {60, 60, 60};
    for (GLuint* t : {&theme.boardEdge, &theme.wallSide, &theme.wallTop,
                      &theme.startPad, &theme.teleporterEntry, &theme.teleporterExit,
                      &theme.slope, &theme.bump, &theme.hollow, &theme.bonus})
        *t = SolidTexture(dark);
    theme.stoneFloor = SolidTexture(Stone);
    theme.doorTop = SolidTexture(DoorTop);
    theme.doorSide = SolidTexture(DoorSide);
    theme.buttonUp = SolidTexture(ButtonUp);
    theme.buttonDown = SolidTexture(ButtonDown);
    for (int i = 0; i < ARRIVAL_COLOURS; ++i)
        theme.arrival[i] = SolidTexture(dark);
    for (int i = 0; i < MARBLE_COLOURS; ++i)
        theme.marble[i] = SolidTexture(MarbleColours[i]);
    for (int i = 0; i < FLOOR_TILE_COUNT; ++i) {
        theme.mudTiles[i] = SolidTexture({100, 70, 40});
        theme.iceTiles[i] = SolidTexture(IceColour);
    }
    // Opaque black shadows: a shadow shows at exactly the alpha it is drawn with.
    theme.marbleShadow = SolidTexture({0, 0, 0});
    theme.bonusShadow = theme.marbleShadow;
}

void MakeSphere(Model3D* m)
{
    MakeTestSphere(m, 24, 12);
    ComputeVertexNormals(m);
    ComputeFaceNormals(m);
}

void MakeBoardObjects()
{
    for (Model3D* m : {&boardObjects.hollow, &boardObjects.bump, &boardObjects.hole1,
                       &boardObjects.hole2, &boardObjects.marble, &boardObjects.bonus})
        MakeSphere(m);
}

// 10 x 8 cells (so the board is shifted along z):
//   row 0  . . . . . . . . . .
//   row 1  . . . . . . . . . .
//   row 2  . . . . . . . . @ .     @ arrival pad next to the ice below it
//   row 3  . . . . . . . ~ ~ ~
//   row 4  . . . . . . . ~ ~ ~
//   row 5  . . . . . . . ~ ~ ~
//   row 6  b . d . . . . . . .     b button of group 0, d its door
//   row 7  . . . . . . . . . .
Level* MakeLevel()
{
    LevelListClear();
    Level* level = LevelCreate(10, 8);
    level->timeLimit = 100;
    for (int row = 3; row <= 5; ++row)
        for (int column = 7; column <= 9; ++column)
            *LevelCellAt(level, column, row) = {CellIce, 0, 0, 0};
    *LevelCellAt(level, 8, 2) = {CellArrival, 0, 2, 0};
    *LevelCellAt(level, 0, 6) = {CellButton, 0, 0, 0};
    *LevelCellAt(level, 2, 6) = {CellDoor, 15, 0, 0};
    return level;
}

void PlaceBall(PlayState& play, int index, int colour, float cellX, float cellY)
{
    Ball& ball = play.balls[index];
    ball = Ball();
    ball.colour = colour;
    ball.x = ball.prevX = cellX * CellUnits;
    ball.y = ball.prevY = cellY * CellUnits;
    ball.cellX = (int)cellX, ball.cellY = (int)cellY;
    ball.spinW = 1;
    ball.surface = 1;
    ball.scale = 100;
    ball.flags = BallPresent;
    if (play.ballCount < index + 1)
        play.ballCount = index + 1;
}

struct Frame {
    std::vector<unsigned char> pixels;  // bottom row first, as GL reads

    // (x, y) in window pixels from the top-left corner.
    Rgb At(int x, int y) const
    {
        const unsigned char* p = &pixels[((Height - 1 - y) * Width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

Frame Capture()
{
    Frame frame;
    frame.pixels.resize(Width * Height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, frame.pixels.data());
    return frame;
}

// Which of the three channels stand out, as a bit set (1 red, 2 green, 4 blue).
int Hue(Rgb c)
{
    const int high = std::max(c.r, std::max(c.g, c.b));
    if (high < 60)
        return 0;
    return (c.r > high / 2 ? 1 : 0) | (c.g > high / 2 ? 2 : 0) | (c.b > high / 2 ? 4 : 0);
}

int HueOf(Rgb texture)
{
    return (texture.r ? 1 : 0) | (texture.g ? 2 : 0) | (texture.b ? 4 : 0);
}

class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(OpenTestWindow(Width, Height, 24)) << SDL_GetError();
        ASSERT_TRUE(InitTextSystem());
        SetTestPerspective(Width, Height, 10.0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_CULL_FACE);
        // The menu leaves counter-clockwise front faces; the scene must cope.
        glFrontFace(GL_CCW);
        gameState.screenWidth = Width, gameState.screenHeight = Height;
        Set2DScreenSize(Width, Height);
        FillTheme();
        MakeBoardObjects();
        GenerateBoardListNames();
    }

    static void TearDownTestSuite()
    {
        CloseHudFont();
        DeleteBoardLists();
        LevelListClear();
        QuitTextSystem();
        SDL_Quit();
    }

    void SetUp() override
    {
        PlayState& play = gameState.play;
        play = PlayState();
        play.level = MakeLevel();
        LevelSetup();
        play.ballCount = 0;
        play.lives = 3;
        gameState.reflections = 1;
        gameState.drawBackground = 0;
        ResetGameLighting(Width, Height);
        SetLight0Colour(1, 1, 1, 1);
        ASSERT_EQ(1, BuildBoardLists(play));
    }

    static Frame Draw(float yaw, float pitch, float distance, bool hud = false)
    {
        PlaceCamera(yaw, pitch, distance);
        DrawLevelScene(gameState.play, hud);
        return Capture();
    }

    // Window position of a board point (world units, height in scene units)
    // seen from the camera of the last Draw (which leaves it in the modelview
    // matrix), with the board untilted.
    static void Project(float worldX, float worldY, float height, int* x, int* y)
    {
        GLdouble model[16], projection[16], wx, wy, wz;
        GLint viewport[4];
        glPushMatrix();
            glTranslatef(BoardOffset.x, 0, BoardOffset.z);
            glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glPopMatrix();
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        const float size = 64.0f * 10;
        gluProject(worldX / size - 0.5f, height, worldY / size - 0.5f, model, projection,
                   viewport, &wx, &wy, &wz);
        *x = (int)lround(wx);
        *y = Height - 1 - (int)lround(wy);
    }

    static int CountHue(const Frame& frame, int hue)
    {
        int count = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                count += Hue(frame.At(x, y)) == hue;
        return count;
    }
};

TEST_F(SceneTest, EachMarbleShowsItsColourWhereItIs)
{
    PlayState& play = gameState.play;
    const float cells[MARBLE_COLOURS][2] = {{1.5f, 1.5f}, {3.5f, 1.5f}, {5.5f, 1.5f},
                                            {1.5f, 4.5f}, {3.5f, 4.5f}, {5.5f, 3.5f}};
    for (int i = 0; i < MARBLE_COLOURS; ++i)
        PlaceBall(play, i, i, cells[i][0], cells[i][1]);
    Frame frame = Draw(0, -90, 1.3f);
    for (int i = 0; i < MARBLE_COLOURS; ++i) {
        int x, y;
        Project(cells[i][0] * 64, cells[i][1] * 64, play.balls[i].sceneY, &x, &y);
        const Rgb seen = frame.At(x, y);
        EXPECT_EQ(HueOf(MarbleColours[i]), Hue(seen))
            << "marble " << i << " at " << x << "," << y << " shows " << seen.r << ","
            << seen.g << "," << seen.b;
    }

    // A marble that is gone leaves the stone floor.
    play.balls[2].flags = 0;
    frame = Draw(0, -90, 1.3f);
    int x, y;
    Project(cells[2][0] * 64, cells[2][1] * 64, 0, &x, &y);
    EXPECT_EQ(7, Hue(frame.At(x, y)));
}

TEST_F(SceneTest, OverlayMarbleIsDrawnWhateverTheWindingLeftBehind)
{
    // As after the background sphere: its list ends on the other winding.
    Draw(0, -90, 1.3f);
    glFrontFace(GL_CCW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawMarbleAt(0, 0, 0, 4 + MARBLE_COLOURS);  // colours wrap around
    const Frame frame = Capture();
    GLdouble model[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(0, 0, 0, model, projection, viewport, &wx, &wy, &wz);
    const Rgb seen = frame.At((int)wx, Height - 1 - (int)wy);
    EXPECT_EQ(HueOf(MarbleColours[4]), Hue(seen));
    EXPECT_GT(seen.r, 150) << "the lit outside shows, not the dim inside";
    GLint frontFace;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    EXPECT_EQ(GL_CCW, frontFace) << "the caller's winding is given back";
}

TEST_F(SceneTest, TeleportingMarbleAndItsShadowFade)
{
    PlayState& play = gameState.play;
    PlaceBall(play, 0, 0, 3.5f, 2.5f);
    const float corner = 21;  // world units: inside the shadow, outside the marble
    Frame frame = Draw(0, -90, 1.3f);
    int mx, my, sx, sy, fx, fy;
    Project(3.5f * 64, 2.5f * 64, play.balls[0].sceneY, &mx, &my);
    Project(3.5f * 64 + corner, 2.5f * 64 + corner, 0, &sx, &sy);
    Project(5.5f * 64, 6.5f * 64, 0, &fx, &fy);
    const Rgb floor = frame.At(fx, fy);
    const Rgb opaque = frame.At(mx, my);
    EXPECT_LT(frame.At(sx, sy).g, 10) << "a full shadow is black";
    EXPECT_LT(opaque.g, 20) << "an opaque red marble hides the floor";

    play.balls[0].flags |= BallTeleportIn;
    play.balls[0].scale = 40;
    frame = Draw(0, -90, 1.3f);
    // 40 % black over the floor leaves 60 % of it.
    const Rgb shadow = frame.At(sx, sy);
    EXPECT_NEAR(0.6 * floor.g, shadow.g, 0.1 * floor.g + 3);
    // 40 % marble over 60 % of the (shadowed) floor.
    const Rgb faded = frame.At(mx, my);
    EXPECT_GT(faded.g, 0.25 * floor.g);
    EXPECT_GT(faded.r, faded.g + 20) << "still red";
}

TEST_F(SceneTest, MarblesBesideIceAreMirroredOnlyWithReflectionsOn)
{
    PlayState& play = gameState.play;
    const int blue = HueOf(MarbleColours[2]);
    struct Case {
        const char* where;
        float x, y;
        bool mirrored;
    };
    const Case cases[] = {
        {"on ice", 8.5f, 3.5f, true},
        {"on a pad beside ice", 8.5f, 2.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        play.ballCount = 0;
        PlaceBall(play, 0, 2, c.x, c.y);
        gameState.reflections = 0;
        const int plain = CountHue(Draw(0, -35, 1.0f), blue);
        gameState.reflections = 1;
        const int reflected = CountHue(Draw(0, -35, 1.0f), blue);
        EXPECT_GT(plain, 50) << "the marble itself shows";
        if (c.mirrored)
            EXPECT_GT(reflected, plain + 40);
        else
            EXPECT_NEAR(plain, reflected, 5);
    }
}

TEST_F(SceneTest, DoorsSinkAndButtonsShowTheirState)
{
    PlayState& play = gameState.play;
    int x, y;
    int bx, by;
    Draw(0, -90, 1.3f);
    Project(2.5f * 64, 6.5f * 64, 0, &x, &y);
    Project(0.5f * 64, 6.5f * 64, 0, &bx, &by);
    const int doorHue = HueOf(DoorTop);

    // From above the door top shows while closed or half sunk; flush with the
    // floor (where the board has no floor of its own) it still frames the
    // cell, but its middle goes dark, so open and closed differ from above.
    int ex, ey;
    Project(2.1f * 64, 6.5f * 64, 0, &ex, &ey);
    for (float progress : {0.0f, 0.5f, 1.0f}) {
        play.buttons[0].progress = progress;
        const Frame frame = Draw(0, -90, 1.3f);
        EXPECT_EQ(doorHue, Hue(frame.At(ex, ey))) << "frame at progress " << progress;
        const Rgb middle = frame.At(x, y);
        if (progress < 1.0f)
            EXPECT_EQ(doorHue, Hue(middle)) << "progress " << progress;
        else
            EXPECT_LT(middle.r + middle.g + middle.b, 90) << "an open door's middle is dark";
    }

    // Seen from the front, a half-sunk door's top and sides lie lower on screen.
    auto TopRow = [&](float progress, int hue) {
        play.buttons[0].progress = progress;
        const Frame frame = Draw(0, -20, 1.0f);
        for (int row = 0; row < Height; ++row)
            for (int column = 0; column < Width; ++column)
                if (Hue(frame.At(column, row)) == hue)
                    return row;
        return Height;
    };
    for (int hue : {doorHue, HueOf(DoorSide)}) {
        const int closed = TopRow(0.0f, hue), half = TopRow(0.5f, hue);
        EXPECT_LT(closed, Height) << hue;
        EXPECT_GT(half, closed + 2) << hue;
    }

    play.buttons[0].progress = 0;
    play.buttons[0].cell->state = 0;
    const Rgb up = Draw(0, -90, 1.3f).At(bx, by);
    play.buttons[0].cell->state = 1;
    const Rgb down = Draw(0, -90, 1.3f).At(bx, by);
    EXPECT_GT(down.r, up.r + 60) << "the pressed button texture shows";
}

// Bright pixels in the box (x0, y0)-(x1, y1).
int Lit(const Frame& frame, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = frame.At(x, y);
            count += c.r + c.g + c.b > 300;
        }
    return count;
}

TEST_F(SceneTest, HudShowsLabelsAndValuesAndBlinksTheLastSecondsInHard)
{
    static const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    FontSettings settings = {};
    snprintf(settings.path, sizeof settings.path, "%s", fontPath);
    settings.size = 18;
    for (int i = 0; i < 3; ++i)
        settings.colorTop[i] = settings.colorBottom[i] = 1.0f;
    fontGameSmall = fontGameSmallNumber = settings;
    textTable.Level.AssignAnsi("Level");
    textTable.Lives.AssignAnsi("Lives");
    textTable.Score.AssignAnsi("Score");
    textTable.Time.AssignAnsi("Time");
    ASSERT_EQ(1, OpenHudFont()) << fontPath;

    PlayState& play = gameState.play;
    play.level->timeLimit = 100;
    play.levelSeconds = 25;
    play.candidate.score = 12345;
    const int quarter = Width / 4;

    // Look away from the board: only the HUD can light the top band.
    Frame frame = Draw(0, 90, 1.3f, true);
    for (int column = 0; column < 4; ++column) {
        EXPECT_GT(Lit(frame, column * quarter, 8, (column + 1) * quarter, 32), 20) << column;
        EXPECT_GT(Lit(frame, column * quarter, 32, (column + 1) * quarter, 56), 20) << column;
    }
    // The score's five digits are wider than the lives' one.
    EXPECT_GT(Lit(frame, 2 * quarter, 32, 3 * quarter, 56),
              2 * Lit(frame, quarter, 32, 2 * quarter, 56));

    frame = Draw(0, 90, 1.3f, false);
    EXPECT_EQ(0, Lit(frame, 0, 0, Width, 60));

    // HARD with 8 seconds left: the time shows only in the second half of
    // the 25-frame blink; a frame without HUD still counts.
    play.gameDifficulty = 2;
    play.levelSeconds = 92;
    HudBlinkCounter = 0;
    frame = Draw(0, 90, 1.3f, true);
    EXPECT_EQ(1, HudBlinkCounter);
    EXPECT_EQ(0, Lit(frame, 3 * quarter, 32, Width, 56));
    EXPECT_GT(Lit(frame, 3 * quarter, 8, Width, 32), 20) << "the label stays";
    HudBlinkCounter = 13;
    frame = Draw(0, 90, 1.3f, true);
    EXPECT_GT(Lit(frame, 3 * quarter, 32, Width, 56), 20);
    HudBlinkCounter = 24;
    Draw(0, 90, 1.3f, false);
    EXPECT_EQ(0, HudBlinkCounter);
}

// A stand-in for the background sphere: an orange ball placed as the game
// places its own, filling the view.
void MakeBackdropSphere()
{
    menuObjects.backgroundTexture = SolidTexture({255, 128, 0});
    Model3D sphere = {};
    MakeSphere(&sphere);
    BuildSkyMesh(&skyMesh, &sphere, 2, -1, 6, 3);
    FreeModel3D(&sphere);
    SetMenuLightColour(1, 1, 1, 1);
}

// The backdrop alone, as drawn behind the board, on a cleared screen.
Frame BackdropAlone()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
        glLoadIdentity();
        glTranslatef(0, 0, -1.25f);
        DrawBackgroundSphere(0, 0);
    glPopMatrix();
    return Capture();
}

bool Same(Rgb a, Rgb b)
{
    return abs(a.r - b.r) <= 1 && abs(a.g - b.g) <= 1 && abs(a.b - b.b) <= 1;
}

// The backdrop is drawn after the board, only where the board left the
// screen empty: beside the board it must look as if drawn first, on the
// board it must not show, and a fading marble and its shadow hanging over
// the edge must mix with it rather than with what the buffer held before.
TEST_F(SceneTest, BackdropFillsOnlyWhatTheBoardLeavesAndShowsThroughWhatFades)
{
    MakeBackdropSphere();
    PlayState& play = gameState.play;
    gameState.drawBackground = 1;
    PlaceBall(play, 0, 0, 0.1f, 4.0f);  // red, half beyond the left edge
    play.balls[0].flags |= BallTeleportIn;
    play.balls[0].scale = 40;

    // The backdrop alone, the board alone, then both over a buffer filled
    // with an odd green that must not show anywhere.
    glClearColor(0, 0, 0, 1);
    PlaceCamera(0, -90, 1.3f);
    const Frame backdrop = BackdropAlone();
    const Frame bare = Draw(0, -90, 1.3f);
    const Rgb fill = {37, 201, 99};
    glClearColor(fill.r / 255.0f, fill.g / 255.0f, fill.b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    QueueSceneBackdrop(0, 0);
    const Frame scene = Draw(0, -90, 1.3f);

    const float ballX = 0.1f * 64, ballY = 4 * 64, shadowHalf = 24;
    int bx, by, fx, fy, mx, my, x0, y0, x1, y1;
    Project(-2 * 64, 4 * 64, 0, &bx, &by);                          // beside the board
    Project(5.5f * 64, 6.5f * 64, 0, &fx, &fy);                     // the floor
    Project(ballX - 20, ballY, play.balls[0].sceneY, &mx, &my);     // the marble, off the board
    Project(ballX - shadowHalf, ballY - shadowHalf, 0, &x0, &y0);  // the shadow's square
    Project(ballX + shadowHalf, ballY + shadowHalf, 0, &x1, &y1);
    ASSERT_TRUE(bx >= 0 && mx >= 0 && mx < fx);
    EXPECT_TRUE(Same(backdrop.At(bx, by), {255, 128, 0})) << "the stand-in covers the view";

    int wrong = 0, shadowOnly = 0, shadowWrong = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const Rgb s = scene.At(x, y), b = bare.At(x, y);
            const bool shaded = x >= std::min(x0, x1) && x <= std::max(x0, x1)
                && y >= std::min(y0, y1) && y <= std::max(y0, y1);
            const bool black = b.r == 0 && b.g == 0 && b.b == 0;
            const bool empty = black && !shaded;
            if (black && shaded) {
                // 40 % black over the backdrop leaves 60 % of it; the
                // square's rounded border may miss the shadow.
                const bool dark = Same(s, {153, 77, 0}) || Same(s, {153, 76, 0});
                shadowOnly += dark;
                shadowWrong += !dark && !Same(s, backdrop.At(x, y));
            }
            wrong += Same(s, fill) || (empty && !Same(s, backdrop.At(x, y)));
        }
    EXPECT_EQ(0, wrong) << "pixels left as they were, or empty ones not the backdrop";
    EXPECT_GT(shadowOnly, 0) << "some of the shadow lies beside the board";
    EXPECT_EQ(0, shadowWrong) << "the fading shadow darkens the backdrop there";
    EXPECT_TRUE(Same(scene.At(fx, fy), bare.At(fx, fy))) << "the floor hides the backdrop";

    const Rgb over = scene.At(mx, my), overBlack = bare.At(mx, my);
    EXPECT_GT(over.r, 60) << "the fading marble still shows";
    EXPECT_GT(over.g, overBlack.g + 20) << "the backdrop shows through the fading marble";
    EXPECT_LT(over.g, 128 - 20) << "and is darkened by it and its shadow";
    gameState.drawBackground = 0;
}

// Walls standing against the backdrop: the board and its walls look the same
// with the backdrop drawn behind them as without it, seen from above and from
// low cameras where the far walls rise into the sky, and every pixel they
// leave shows the backdrop.
TEST_F(SceneTest, WallsInFrontOfTheBackdropLookAsWithoutIt)
{
    MakeBackdropSphere();
    PlayState& play = gameState.play;
    for (int column = 0; column < 10; ++column)
        *LevelCellAt(play.level, column, 0) = {CellWall, 15, 0, 0};
    *LevelCellAt(play.level, 4, 4) = {CellWall, 15, 0, 0};
    *LevelCellAt(play.level, 8, 4) = {CellWall, 15, 0, 0};  // in the ice, mirrored
    ASSERT_EQ(1, BuildBoardLists(play));
    gameState.drawBackground = 1;

    const Frame backdrop = BackdropAlone();

    const struct {
        float yaw, pitch, distance;
    } cameras[] = {{0, -90, 1.3f}, {0, -20, 1.4f}, {35, -12, 1.2f}, {180, -25, 1.4f}};
    for (const auto& c : cameras) {
        const Frame bare = Draw(c.yaw, c.pitch, c.distance);
        QueueSceneBackdrop(0, 0);
        const Frame scene = Draw(c.yaw, c.pitch, c.distance);
        int board = 0, sky = 0, changed = 0, notBackdrop = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const Rgb b = bare.At(x, y), s = scene.At(x, y);
                if (b.r == 0 && b.g == 0 && b.b == 0) {
                    ++sky;
                    notBackdrop += !Same(s, backdrop.At(x, y));
                } else {
                    ++board;
                    changed += s.r != b.r || s.g != b.g || s.b != b.b;
                }
            }
        const std::string at = "camera " + std::to_string((int)c.yaw) + ", " + std::to_string((int)c.pitch);
        EXPECT_GT(board, Width * Height / 10) << at;
        EXPECT_GT(sky, Width * Height / 20) << at;
        EXPECT_EQ(0, changed) << at << ": board or wall pixels the backdrop changed";
        EXPECT_EQ(0, notBackdrop) << at << ": empty pixels that do not show the backdrop";
    }
    gameState.drawBackground = 0;
}

}  // namespace

