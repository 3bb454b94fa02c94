// The board must read at a glance: the all-cells fixture level is drawn with
// the archive's own theme, models and lights, and every kind of cell has to
// look unlike every other one, straight from above and under the usual
// colour-vision deficiencies; and from the camera a game starts with, no
// cell may hide behind a wall.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include "core/config.h"
#include "core/level.h"
#include "core/state.h"
#include "front/play_camera.h"
#include "front/video.h"
#include "render/board_lists.h"
#include "render/draw2d.h"
#include "render/menu_objects.h"
#include "render/scene.h"
#include "render/text.h"
#include "render/theme.h"
#include "res/pak.h"
#include "sim/rules.h"
#include "tests/support/game_window.h"

namespace {

const int Width = 800, Height = 600;
const int Grid = 3;  // a cell's look: the mean colour of each of 3 x 3 parts

struct Frame {
    std::vector<unsigned char> rgb;
    std::vector<float> depth;
    int Channel(int x, int y, int c) const { return rgb[((Height - 1 - y) * Width + x) * 3 + c]; }
    float Depth(int x, int y) const { return depth[(Height - 1 - y) * Width + x]; }
};

Frame DrawBoard(float yaw, float pitch, float distance)
{
    PlaceCamera(yaw, pitch, distance);
    DrawLevelScene(gameState.play, false);
    Frame f;
    f.rgb.resize(Width * Height * 3);
    f.depth.resize(Width * Height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
    glReadPixels(0, 0, Width, Height, GL_DEPTH_COMPONENT, GL_FLOAT, f.depth.data());
    return f;
}

struct ScreenPoint {
    double x, y, depth;  // y down from the top
};

// Where a board point (cell coordinates, height in scene units) lands in the
// frame just drawn from the current camera.
ScreenPoint Project(float column, float row, float height)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(BoardOffset.x, 0.0f, BoardOffset.z);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x, y, z;
    gluProject(CellSize * column - 0.5f, height, CellSize * row - 0.5f, model, projection, viewport,
               &x, &y, &z);
    return {x, Height - 1 - y, z};
}

// Colour-vision simulations, as 3 x 3 matrices on the frame's RGB.
struct Vision {
    const char* name;
    float m[9];
    bool grey;
};
const Vision Visions[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"protanopia", {0.567f, 0.433f, 0, 0.558f, 0.442f, 0, 0, 0.242f, 0.758f}},
    {"deuteranopia", {0.625f, 0.375f, 0, 0.70f, 0.30f, 0, 0, 0.30f, 0.70f}},
    {"tritanopia", {0.95f, 0.05f, 0, 0, 0.433f, 0.567f, 0, 0.475f, 0.525f}},
    {"grey", {0.299f, 0.587f, 0.114f, 0.299f, 0.587f, 0.114f, 0.299f, 0.587f, 0.114f}, true},
};

typedef std::vector<float> Look;

// The mean colour of each part of the cell's middle (its outer tenth is
// left out: neighbours and the crack margin bleed in there).
Look LookOf(const Frame& f, int column, int row, float height, const Vision& vision)
{
    Look look;
    for (int gy = 0; gy < Grid; ++gy)
        for (int gx = 0; gx < Grid; ++gx) {
            const float u0 = 0.1f + 0.8f * gx / Grid, u1 = 0.1f + 0.8f * (gx + 1) / Grid;
            const float v0 = 0.1f + 0.8f * gy / Grid, v1 = 0.1f + 0.8f * (gy + 1) / Grid;
            const ScreenPoint a = Project(column + u0, row + v0, height);
            const ScreenPoint b = Project(column + u1, row + v1, height);
            double sum[3] = {0, 0, 0};
            int n = 0;
            for (int y = (int)ceil(fmin(a.y, b.y)); y < (int)fmax(a.y, b.y); ++y)
                for (int x = (int)ceil(fmin(a.x, b.x)); x < (int)fmax(a.x, b.x); ++x) {
                    if (x < 0 || y < 0 || x >= Width || y >= Height)
                        continue;
                    const float r = f.Channel(x, y, 0), g = f.Channel(x, y, 1), bl = f.Channel(x, y, 2);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += vision.m[c * 3] * r + vision.m[c * 3 + 1] * g + vision.m[c * 3 + 2] * bl;
                    ++n;
                }
            for (int c = 0; c < 3; ++c)
                look.push_back(n ? (float)(sum[c] / n) : -1000.0f);
        }
    return look;
}

float Difference(const Look& a, const Look& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return (float)sqrt(sum / a.size());
}

// One look a player must tell apart: a cell of the fixture, in the frame
// with the doors closed and the buttons up or in the one with them changed.
struct Sample {
    std::string name;
    int type;
    int column, row;
    bool changed;  // taken from the frame with doors sunk and buttons down
    float height;
};

const char* const TypeNames[] = {"void", "mud", "stone", "ice", "marble start", "arrival pad",
                                 "wall", "hole", "hollow", "bump", "button", "door",
                                 "teleporter", "teleporter arrival", "slope", "slope",
                                 "slope", "slope"};

bool IsPlainFloor(const LevelCell& cell)
{
    return (cell.type == CellMud || cell.type == CellIce) && cell.walls != 0;
}

// The height of a cell's middle above the floor.
float MiddleHeight(const LevelCell& cell)
{
    if (cell.type == CellWall || cell.type == CellDoor)
        return WallHeight;
    if (cell.type == CellBump)
        return 0.1f * CellSize;
    if (cell.type >= CellSlopePlusY && cell.type <= CellSlopePlusX)
        return WallHeight / 4;  // half way up a slope half a wall high
    return 0.0f;
}

// The first cell of every look on the level; arrival pads once per colour,
// and the button and the door once more in their changed state.
std::vector<Sample> SamplesOf(const Level* level)
{
    std::vector<Sample> samples;
    std::vector<std::string> seen;
    for (uint32_t row = 0; row < level->height; ++row)
        for (uint32_t column = 0; column < level->width; ++column) {
            const LevelCell& cell = level->cells[row * level->width + column];
            // Bonus cells are plain floor under their star; edge tiles of mud
            // and ice are stone on purpose.
            if (cell.type > CellSlopePlusX || IsPlainFloor(cell))
                continue;
            std::string name = TypeNames[cell.type];
            if (cell.type == CellArrival)
                name += " " + std::to_string(cell.param);
            bool known = false;
            for (const std::string& s : seen)
                known = known || s == name;
            if (known)
                continue;
            seen.push_back(name);
            samples.push_back({name, cell.type, (int)column, (int)row, false, MiddleHeight(cell)});
            if (cell.type == CellButton)
                samples.push_back({"pressed button", cell.type, (int)column, (int)row, true, 0.0f});
            if (cell.type == CellDoor)
                samples.push_back({"open door", cell.type, (int)column, (int)row, true, 0.0f});
        }
    return samples;
}

void ChangeDoorsAndButtons(bool changed)
{
    for (Button& button : gameState.play.buttons) {
        if (!button.active)
            continue;
        button.progress = changed ? 1.0f : 0.0f;
        if (button.cell)
            button.cell->state = changed ? 1 : 0;
    }
}

class BoardCells : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(EnterGameFolder("kv_cells", workDir));
        ASSERT_NO_FATAL_FAILURE(ReadGameSettings());
        gameState.reflections = 1;
        gameState.drawBackground = 0;
        gameState.difficulty = 1;
        ASSERT_NO_FATAL_FAILURE(OpenGameWindow(Width, Height));
        ASSERT_EQ(LoadMenuObjects(), 1);
        ASSERT_NO_FATAL_FAILURE(StartFixtureBoard(Width, Height));
        // Nothing may cover a cell: no marbles, no stars.
        gameState.play.ballCount = 0;
        gameState.play.bonusCount = 0;
    }

    static void TearDownTestSuite() { CloseGameWindow(workDir); }

    static std::string workDir;
};

std::string BoardCells::workDir;

TEST_F(BoardCells, EveryKindOfCellLooksUnlikeEveryOtherFromAbove)
{
    const std::vector<Sample> samples = SamplesOf(gameState.play.level);
    // The fixture holds every kind of cell: if it lost one, this test would
    // quietly check less.
    for (const char* name : TypeNames) {
        bool found = false;
        for (const Sample& s : samples)
            found = found || s.name.compare(0, strlen(name), name) == 0;
        EXPECT_TRUE(found) << "the fixture has no " << name;
    }
    ChangeDoorsAndButtons(false);
    const Frame before = DrawBoard(0.0f, -90.0f, 1.4f);
    ChangeDoorsAndButtons(true);
    const Frame after = DrawBoard(0.0f, -90.0f, 1.4f);
    ChangeDoorsAndButtons(false);

    // Root-mean-square difference of the 3 x 3 mean colours, 0..255: below
    // this, two cells are the same blur to a player.
    const float Threshold = 12.0f;
    for (const Vision& vision : Visions) {
        std::vector<Look> looks;
        for (const Sample& s : samples)
            looks.push_back(LookOf(s.changed ? after : before, s.column, s.row, s.height, vision));
        for (size_t i = 0; i < samples.size(); ++i)
            for (size_t j = i + 1; j < samples.size(); ++j) {
                // Pads of two colours of one brightness are told apart by
                // their dots, too small a part of the cell for this measure
                // when no colour is seen at all.
                if (vision.grey && samples[i].type == CellArrival && samples[j].type == CellArrival)
                    continue;
                EXPECT_GT(Difference(looks[i], looks[j]), Threshold)
                    << samples[i].name << " and " << samples[j].name << " look alike in "
                    << vision.name << " vision";
            }
    }
}

// A wall in front hides the floor behind it when the depth the frame kept
// at a cell's middle is nearer than the middle itself.
void ExpectEveryCellSeen(const char* board)
{
    ChangeDoorsAndButtons(false);
    const Frame f = DrawBoard(DefaultCameraYaw, DefaultCameraPitch, DefaultCameraDistance);
    const Level* level = gameState.play.level;
    for (uint32_t row = 0; row < level->height; ++row)
        for (uint32_t column = 0; column < level->width; ++column) {
            const LevelCell& cell = level->cells[row * level->width + column];
            const ScreenPoint p = Project(column + 0.5f, row + 0.5f, MiddleHeight(cell));
            ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < Width && p.y < Height)
                << board << ": cell " << column << "," << row << " is off the screen";
            EXPECT_GE(f.Depth((int)p.x, (int)p.y), p.depth - 1e-4)
                << board << ": cell " << column << "," << row << " is hidden";
        }
}

// Last of the suite: it replaces the fixture with the game's own levels,
// whose corridors are where walls hid rows from the old, lower camera.
TEST_F(BoardCells, NoCellHidesFromTheStartingCamera)
{
    ExpectEveryCellSeen("all cells");
    char path[PAK_PATH_MAX];
    ASSERT_TRUE(ResolvePakPath("zip:data.pak,data/level/demo_normal.lvl", path));
    ASSERT_EQ(LevelFileLoad(path), 1);
    for (int i = 0; i < levelList.count; ++i) {
        ASSERT_EQ(BeginGame(i), 1);
        ASSERT_EQ(BuildBoardLists(gameState.play), 1);
        gameState.play.ballCount = 0;
        gameState.play.bonusCount = 0;
        const std::string board = "NORMAL level " + std::to_string(i + 1);
        ExpectEveryCellSeen(board.c_str());
    }
}

}  // namespace
