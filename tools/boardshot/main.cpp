// boardshot: draws a sample level the way a game frame does, with the theme,
// the models and the marble art from data.pak, and saves the frame.
//
//   boardshot RUNDIR OUT.png [yaw pitch distance]
//
// RUNDIR holds data.pak. Needs a display (run it under xvfb-run).
#include "core/state.h"
#include "front/video.h"
#include "core/level.h"
#include "render/board_lists.h"
#include "render/menu_objects.h"
#include "render/scene.h"
#include "render/theme.h"
#include "tools/artkit/png_write.h"
#include "render/draw2d.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Used for the video mode, the GL set-up, the 2D screen size and the read-back, so the saved PNG
// always has this size.
const int kWidth = 1024, kHeight = 768;

// ' ' void, '.' stone, '#' wall, 'm' mud, 'i' ice, 'o' hole, 'h' hollow,
// 'n' bump, '*' bonus, 'a'..'f' marble starts, 'A'..'F' pads, '=' button,
// '|' door, 'T' teleporter, 'R' its arrival, '^' 'v' '<' '>' slopes rising
// towards -y, +y, -x, +x.
const char* const kRows[] = {
    "   ##########   ",
    "  ##a..mmm..=#  ",
    "###b...mmm.n.###",
    "#c....*.......D#",
    "#..ooo..h...|.E#",
    "#.T.....^..|..F#",
    "#A.iiiiii....R.#",
    "#B.iiiiii.<.>d.#",
    "#C.iiiiii..e.f.#",
    "################",
};

// 'a'..'f' and 'A'..'F' put their colour index 0..5 in the third field, and slopes put a fixed
// number in the second. Any character not listed, '.' among them, becomes stone.
LevelCell CellOf(char c)
{
    if (c >= 'a' && c <= 'f')
        return {CellBallStart, 0, (uint8_t)(c - 'a'), 0};
    if (c >= 'A' && c <= 'F')
        return {CellArrival, 0, (uint8_t)(c - 'A'), 0};
    switch (c) {
    case ' ': return {CellVoid, 0, 0, 0};
    case '#': return {CellWall, 0, 0, 0};
    case 'm': return {CellMud, 0, 0, 0};
    case 'i': return {CellIce, 0, 0, 0};
    case 'o': return {CellHole, 0, 0, 0};
    case 'h': return {CellHollow, 0, 0, 0};
    case 'n': return {CellBump, 0, 0, 0};
    case '*': return {CellBonusStone, 0, 0, 0};
    case '=': return {CellButton, 0, 0, 0};
    case '|': return {CellDoor, 0, 0, 0};
    case 'T': return {CellTeleporter, 0, 0, 0};
    case 'R': return {CellTeleportArrival, 0, 0, 0};
    case '^': return {CellSlopePlusY, 5, 0, 0};
    case 'v': return {CellSlopeMinusY, 5, 0, 0};
    case '<': return {CellSlopePlusX, 10, 0, 0};
    case '>': return {CellSlopeMinusX, 10, 0, 0};
    default: return {CellStone, 0, 0, 0};
    }
}

// A null cell never matches. For mud and ice the second field must also be zero, so a stone cell
// that BuildLevel has already turned into an edge tile with a nonzero tile number is not taken as
// part of the area.
bool IsType(const Level* level, int x, int y, int type)
{
    const LevelCell* cell = LevelCellAt(level, x, y);
    return cell && cell->type == type && (type != CellMud && type != CellIce ? true : cell->walls == 0);
}

// The transition tile of a stone cell next to an area of `type`, or -1.
int BorderTile(const Level* level, int x, int y, int type)
{
    bool top = IsType(level, x, y - 1, type), right = IsType(level, x + 1, y, type);
    bool bottom = IsType(level, x, y + 1, type), left = IsType(level, x - 1, y, type);
    // Three or four sides give tile 0, and two sides give a band or a corner: mud above and to the
    // right gives 9. One side gives 1 to 4 in the order top, right, bottom, left. Only with no
    // side are the diagonals tried, top-left to bottom-left, for 5 to 8.
    int sides = top + right + bottom + left;
    if (sides >= 3)
        return 0;
    if (sides == 2) {
        if (top && bottom) return 13;
        if (left && right) return 14;
        if (top && right) return 9;
        if (right && bottom) return 10;
        if (bottom && left) return 11;
        return 12;
    }
    if (sides == 1)
        return top ? 1 : right ? 2 : bottom ? 3 : 4;
    if (IsType(level, x - 1, y - 1, type)) return 5;
    if (IsType(level, x + 1, y - 1, type)) return 6;
    if (IsType(level, x + 1, y + 1, type)) return 7;
    if (IsType(level, x - 1, y + 1, type)) return 8;
    return -1;
}

Level* BuildLevel()
{
    // The width comes from the first row. The first pass fills the whole grid, so every neighbour
    // the second pass looks at already holds its type.
    int rows = sizeof kRows / sizeof kRows[0], columns = (int)strlen(kRows[0]);
    Level* level = LevelCreate(columns, rows);
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++)
            *LevelCellAt(level, x, y) = CellOf(kRows[y][x]);
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < columns; x++) {
            LevelCell* cell = LevelCellAt(level, x, y);
            // Walls and doors get bit 1, 2, 4 or 8 for their +x, +y, -x or -y side wherever a
            // neighbour exists there and is of another type.
            if (cell->type == CellWall || cell->type == CellDoor) {
                const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1}, bit[4] = {1, 2, 4, 8};
                for (int k = 0; k < 4; k++) {
                    const LevelCell* n = LevelCellAt(level, x + dx[k], y + dy[k]);
                    if (n && n->type != cell->type)
                        cell->walls |= bit[k];
                }
            }
            if (cell->type != CellStone)
                continue;
            // Mud is tried before ice, and the first area that touches the stone decides its tile.
            // A stone cell touching neither stays stone.
            for (int type : {CellMud, CellIce}) {
                int tile = BorderTile(level, x, y, type);
                if (tile >= 0) {
                    *cell = {(uint8_t)type, (uint8_t)tile, 0, 0};
                    break;
                }
            }
        }
    }
    return level;
}

// The display state the game's video set-up gives every frame.
void SetDisplayState()
{
    InitGLState(kWidth, kHeight, 45.0);
    edgeClampSupported = 1;
}

bool SaveFrame(const char* path)
{
    // `up` holds the rows as GL returns them, bottom row first. `rgb` receives them top row first.
    std::vector<unsigned char> up(kWidth * kHeight * 3), rgb(up.size());
    // An alignment of 1 keeps each row at exactly kWidth * 3 bytes, the size the buffers were
    // given.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer still holds the last frame, because main does not swap after drawing it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, up.data());
    for (int y = 0; y < kHeight; y++)
        memcpy(&rgb[y * kWidth * 3], &up[(kHeight - 1 - y) * kWidth * 3], kWidth * 3);
    return WritePng(path, kWidth, kHeight, 3, rgb);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 6) {
        fprintf(stderr, "usage: boardshot RUNDIR OUT.png [yaw pitch distance]\n");
        return 2;
    }
    // The output path is made absolute before the chdir below, so a relative OUT.png still lands
    // where it was named.
    std::string out = argv[2][0] == '/' ? argv[2] : std::string(getcwd(nullptr, 0)) + "/" + argv[2];
    // Everything below runs with RUNDIR as the working directory.
    if (chdir(argv[1]) != 0 || SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL)) {
        fprintf(stderr, "boardshot: cannot open %s or a display\n", argv[1]);
        return 1;
    }
    SetDisplayState();
    Set2DScreenSize(kWidth, kHeight);
    gameState.mipmapping = 1;
    gameState.reflections = 1;
    gameState.drawBackground = 1;

    // The level is placed in gameState.play before LevelSetup is called.
    gameState.play.level = BuildLevel();
    LevelSetup();
    PlayState& play = gameState.play;
    // Spread the marbles over the floors worth seeing.
    const float spots[6][2] = {{5.5f, 6.5f}, {1.5f, 6.5f}, {8.5f, 2.5f}, {4.5f, 7.6f}, {12.5f, 5.5f}, {6.5f, 4.5f}};
    // At most six marbles are moved, each with no previous motion. The cell is the truncated spot,
    // so (4.5, 7.6) lands in cell (4, 7).
    for (int i = 0; i < play.ballCount && i < 6; i++) {
        play.balls[i].x = play.balls[i].prevX = spots[i][0] * CellUnits;
        play.balls[i].y = play.balls[i].prevY = spots[i][1] * CellUnits;
        play.balls[i].cellX = (int)spots[i][0];
        play.balls[i].cellY = (int)spots[i][1];
    }
    play.tiltX = 0.15f;

    // Without the three camera arguments, the view uses yaw 0, pitch -50 and distance 1.3. atof
    // reads a malformed number as 0.
    float yaw = argc == 6 ? (float)atof(argv[3]) : 0, pitch = argc == 6 ? (float)atof(argv[4]) : -50;
    float distance = argc == 6 ? (float)atof(argv[5]) : 1.3f;
    SetMenuGLState(kWidth, kHeight);
    if (!LoadMenuObjects()) {
        fprintf(stderr, "boardshot: menu objects do not load\n");
        return 1;
    }
    ResetGameLighting(kWidth, kHeight);
    SetMenuLightColour(1, 1, 1, 1);
    SetLight0Colour(1, 1, 1, 1);
    if (!CreateBoardLists() || !LoadTheme(0)) {
        fprintf(stderr, "boardshot: board objects or theme do not load\n");
        return 1;
    }
    BuildBoardLists(play);
    // Three frames are drawn and the first two are swapped to the screen. The third stays in the
    // back buffer for SaveFrame.
    for (int frame = 0; frame < 3; frame++) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
            glLoadIdentity();
            glTranslatef(0.0f, 0.0f, -1.25f);
            DrawBackgroundSphere(1.0f, 0.00075f);
        glPopMatrix();
        PlaceCamera(yaw, pitch, distance);
        DrawLevelScene(play, false);
        if (frame < 2)
            SDL_GL_SwapBuffers();
    }
    bool ok = SaveFrame(out.c_str());
    SDL_Quit();
    return ok ? 0 : 1;
}
