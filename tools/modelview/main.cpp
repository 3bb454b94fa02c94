// modelview: looks at the generated art the way the game shows it.
//
//   modelview board  ROOT OUT.png   a sample board in the game's camera
//   modelview models ROOT OUT.png   every model large, lit, one per panel
//   modelview menu   ROOT OUT.png   the menu backdrop: sky, title, marbles
//
// ROOT is the data.pak staging tree (or any tree with data/gfx/...). Needs
// a display (run it under xvfb-run). Faces are culled clockwise-front as in
// the game's board, so a model wound the wrong way shows holes at once.
#include "tools/modelview/preview_gl.h"

#include "tools/artkit/png_write.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The window size, which is also the size of the saved screenshot and the base for the models
// view's panel grid.
const int kWidth = 1024;
const int kHeight = 768;
// Set from the command line in main before any view runs. Every asset path is built from it.
std::string root;

std::string Gfx(const std::string& name) { return root + "/data/gfx/" + name; }

GLuint Texture(const std::string& name, bool repeat = true) { return LoadPreviewTexture(Gfx(name), repeat, false); }

// The six integers are passed to LoadFittedModel as a centre triple and a scale triple, in that
// order.
bool Model(const char* name, int cx, int cy, int cz, int sx, int sy, int sz, FittedModel& out)
{
    int centre[3] = {cx, cy, cz}, scale[3] = {sx, sy, sz};
    return LoadFittedModel(Gfx(std::string("objets3d/") + name), centre, scale, out);
}

// `position` keeps w = 0 unless a caller sets it, and OpenGL treats a position with w = 0 as a
// directional light.
struct Light {
    float position[4] = {0, 0, 0, 0};
    float ambient[4] = {0, 0, 0, 1};
    float diffuse[4] = {0, 0, 0, 1};
};
Light lights[2];

// Lines such as "Light1_Diffuse=0.5,0.5,0.5" fill the first three floats of the matching array. A
// missing file leaves both lights at their zero defaults, and a key that does not parse leaves its
// values unchanged.
void ReadThemeLights()
{
    FILE* f = fopen(Gfx("theme1/theme.ini").c_str(), "r");
    char line[256];
    while (f && fgets(line, sizeof line, f)) {
        for (int i = 0; i < 2; i++) {
            char key[32];
            float* targets[3] = {lights[i].position, lights[i].ambient, lights[i].diffuse};
            const char* names[3] = {"Position", "Ambient", "Diffuse"};
            for (int k = 0; k < 3; k++) {
                snprintf(key, sizeof key, "Light%d_%s=", i, names[k]);
                if (strncmp(line, key, strlen(key)) == 0)
                    sscanf(line + strlen(key), "%f,%f,%f", &targets[k][0], &targets[k][1], &targets[k][2]);
            }
        }
    }
    if (f)
        fclose(f);
}

// ---------------------------------------------------------------- board

const int kCells = 6;
// The board spans -0.5 to 0.5 on x and z. Each cell is 1/6 wide, and walls, doors and the board
// edge are half a cell (1/12) high.
const float S = 1.0f / kCells;
const float H = S / 2;

enum Floor { STONE, MUD, ICE, NONE };
struct Cell {
    Floor floor;
    int tile;
};

// A horizontal quad facing +y. Texture v runs from 0 on the z0 side to 1 on the z1 side, and u
// from u0 to u1 across x.
void Quad(float x0, float z0, float x1, float z1, float y, float u0, float u1)
{
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3f(0, 1, 0);
    glTexCoord2f(u0, 0); glVertex3f(x0, y, z0);
    glTexCoord2f(u1, 0); glVertex3f(x1, y, z0);
    glTexCoord2f(u0, 1); glVertex3f(x0, y, z1);
    glTexCoord2f(u1, 1); glVertex3f(x1, y, z1);
    glEnd();
}

// Column c maps to x and row r to z. For example, c = 0 gives x from -0.5 to -1/3.
void CellQuad(int c, int r, float y, float u0 = 0, float u1 = 1)
{
    Quad(S * c - 0.5f, S * r - 0.5f, S * (c + 1) - 0.5f, S * (r + 1) - 0.5f, y, u0, u1);
}

// A vertical face from its first to its second end, top at yTop.
void Face(float xa, float za, float xb, float zb, float yTop, float yBottom, const float* normal)
{
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3fv(normal);
    glTexCoord2f(0, 0); glVertex3f(xa, yTop, za);
    glTexCoord2f(1, 0); glVertex3f(xb, yTop, zb);
    glTexCoord2f(0, 1); glVertex3f(xa, yBottom, za);
    glTexCoord2f(1, 1); glVertex3f(xb, yBottom, zb);
    glEnd();
}

// Mask bits select the sides to draw: 8 for the -z side, 2 for +z, 4 for -x and 1 for +x, so 15
// draws all four.
void CellFaces(int c, int r, float yTop, float yBottom, int mask)
{
    float x0 = S * c - 0.5f, x1 = S * (c + 1) - 0.5f, z0 = S * r - 0.5f, z1 = S * (r + 1) - 0.5f;
    static const float nmz[3] = {0, 0, -1}, npz[3] = {0, 0, 1}, nmx[3] = {-1, 0, 0}, npx[3] = {1, 0, 0};
    if (mask & 8) Face(x1, z0, x0, z0, yTop, yBottom, nmz);
    if (mask & 2) Face(x0, z1, x1, z1, yTop, yBottom, npz);
    if (mask & 4) Face(x0, z0, x0, z1, yTop, yBottom, nmx);
    if (mask & 1) Face(x1, z1, x1, z0, yTop, yBottom, npx);
}

// Scales only y by `factorY` and places the model's origin at the cell's -x, -z corner, lowered by
// half of S * factorY.
void Emit(const FittedModel& m, int c, int r, float factorY, bool faceNormals)
{
    float scale[3] = {S, S * factorY, S};
    float offset[3] = {S * c - 0.5f, -S * 0.5f * factorY, S * r - 0.5f};
    EmitModel(m, scale, offset, faceNormals, 1);
}

void CellCentre(int c, int r, float& x, float& z)
{
    x = S * c - 0.5f + S / 2;
    z = S * r - 0.5f + S / 2;
}

// Draws the floor cell by cell, then the features, then the board rim, the shadows, the marbles
// and last the bonus. Shadows go before marbles because they are drawn without depth test, so the
// marbles must cover them.
int DrawBoard()
{
    Cell map[kCells][kCells];
    for (auto& row : map)
        for (Cell& cell : row)
            cell = {STONE, 0};
    // mud in the top-left corner, ice in the bottom-right, with their borders
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 2; c++)
            map[r][c] = {MUD, 0}, map[r + 4][c + 4] = {ICE, 0};
    // Tile numbers index a strip of 15 tiles across the mud and ice textures, used for the edges
    // and corners between floor kinds.
    map[0][2] = map[1][2] = {MUD, 4};
    map[2][0] = map[2][1] = {MUD, 1};
    map[2][2] = {MUD, 5};
    map[4][3] = map[5][3] = {ICE, 2};
    map[3][4] = map[3][5] = {ICE, 3};
    map[3][3] = {ICE, 7};

    GLuint stone = Texture("theme1/solpierre.png"), mud = Texture("theme1/solsbouepierre.png", false),
           ice = Texture("theme1/solsglacepierre.png", false), wallTop = Texture("theme1/mur_dessus.png"),
           wallSide = Texture("theme1/mur_cote.png"), edge = Texture("theme1/plateau_bord.png"),
           slope = Texture("theme1/pente.png"), hollowTex = Texture("theme1/objet_creux.png"),
           bumpTex = Texture("theme1/objet_bosse.png"), start = Texture("theme1/balle_depart.png"),
           pad1 = Texture("theme1/balle_arrivee1.png"), pad3 = Texture("theme1/balle_arrivee3.png"),
           tpIn = Texture("theme1/teleporteur_depart.png"), tpOut = Texture("theme1/teleporteur_arrivee.png"),
           buttonOff = Texture("theme1/bouton_off.png"), buttonOn = Texture("theme1/bouton_on.png"),
           doorTop = Texture("theme1/porte_dessus.png"), doorSide = Texture("theme1/porte_cote.png"),
           bonusTex = Texture("billes/bonus.png"), shadow = LoadPreviewTexture(Gfx("billes/shadow.png"), false, true);
    GLuint marbles[6];
    for (int i = 0; i < 6; i++)
        marbles[i] = Texture("billes/bille" + std::to_string(i + 1) + ".png");

    // Any model that fails to load ends the board with 1, and no screenshot is saved.
    FittedModel hollow, bump, hole1, hole2, ball, bonus;
    if (!Model("creux.3d", 2, 1, 2, 1, 1, 1, hollow) || !Model("bosse.3d", 2, -1, 2, 1, 1, 1, bump) ||
        !Model("trou1.3d", 2, 1, 2, 1, 1, 1, hole1) || !Model("trou2.3d", 2, 1, 2, 1, 0, 1, hole2) ||
        !Model("boule80.3d", 2, 2, 2, 1, 1, 1, ball) || !Model("bonus.3d", 2, 2, 2, 2, 2, 2, bonus))
        return 1;

    struct Feature {
        int c, r;
        const char* kind;
    } features[] = {{0, 4, "pad1"}, {1, 4, "start"}, {0, 5, "bump"}, {1, 5, "hole"}, {2, 4, "off"},
                    {2, 5, "on"},   {3, 0, "wall"},  {4, 0, "wall"}, {5, 1, "slope"}, {4, 1, "tpin"},
                    {5, 0, "tpout"}, {3, 4, "hollow"}, {2, 3, "pad3"}, {3, 1, "door"}};
    // Cells with a feature are marked NONE so the floor pass skips them, leaving the feature's own
    // geometry to cover the cell.
    for (const Feature& s : features)
        map[s.r][s.c] = {NONE, 0};

    glEnable(GL_TEXTURE_2D);
    for (int r = 0; r < kCells; r++) {
        for (int c = 0; c < kCells; c++) {
            const Cell& cell = map[r][c];
            if (cell.floor == NONE)
                continue;
            glBindTexture(GL_TEXTURE_2D, cell.floor == STONE ? stone : cell.floor == MUD ? mud : ice);
            // Stone uses its whole texture. Mud and ice take one fifteenth of theirs, so tile 4
            // samples u from 4/15 to 5/15.
            float u0 = cell.floor == STONE ? 0 : cell.tile / 15.0f;
            CellQuad(c, r, 0, u0, cell.floor == STONE ? 1 : u0 + 1 / 15.0f);
        }
    }
    // Smooth shading for the welded normals of the round models. The hole's flat top is emitted
    // with face normals instead.
    glShadeModel(GL_SMOOTH);
    for (const Feature& s : features) {
        std::string kind = s.kind;
        if (kind == "pad1" || kind == "pad3" || kind == "start" || kind == "hollow") {
            glBindTexture(GL_TEXTURE_2D, kind == "pad1" ? pad1 : kind == "pad3" ? pad3 : kind == "start" ? start : hollowTex);
            Emit(hollow, s.c, s.r, 0.1f, false);
        } else if (kind == "bump") {
            glBindTexture(GL_TEXTURE_2D, bumpTex);
            Emit(bump, s.c, s.r, 0.1f, false);
        } else if (kind == "hole") {
            glBindTexture(GL_TEXTURE_2D, edge);
            Emit(hole1, s.c, s.r, 0.5f, false);
            glBindTexture(GL_TEXTURE_2D, stone);
            Emit(hole2, s.c, s.r, 0.5f, true);
        } else if (kind == "off" || kind == "on" || kind == "tpin" || kind == "tpout") {
            glBindTexture(GL_TEXTURE_2D, kind == "off" ? buttonOff : kind == "on" ? buttonOn : kind == "tpin" ? tpIn : tpOut);
            CellQuad(s.c, s.r, 0);
        } else if (kind == "wall" || kind == "door") {
            glBindTexture(GL_TEXTURE_2D, kind == "wall" ? wallTop : doorTop);
            CellQuad(s.c, s.r, H);
            glBindTexture(GL_TEXTURE_2D, kind == "wall" ? wallSide : doorSide);
            // Door and wall share this path. Only their textures differ.
            CellFaces(s.c, s.r, H, 0, 15);
        } else if (kind == "slope") {
            // (0, 1, 0.5) has length sqrt(1.25), so scaling by n gives a unit normal. The surface
            // falls from h on the z0 side to 0 on the z1 side.
            float x0 = S * s.c - 0.5f, x1 = x0 + S, z0 = S * s.r - 0.5f, z1 = z0 + S, h = H / 2, n = 1 / std::sqrt(1.25f);
            glBindTexture(GL_TEXTURE_2D, slope);
            glBegin(GL_QUADS);
            glNormal3f(0, n, n / 2);
            glTexCoord2f(0, 0); glVertex3f(x0, h, z0);
            glTexCoord2f(1, 0); glVertex3f(x1, h, z0);
            glTexCoord2f(1, 1); glVertex3f(x1, 0, z1);
            glTexCoord2f(0, 1); glVertex3f(x0, 0, z1);
            glEnd();
        }
    }
    // The rim runs round the outside of the board, along row 0, the last row, column 0 and the
    // last column. It reaches slightly below -H.
    glShadeModel(GL_FLAT);
    glBindTexture(GL_TEXTURE_2D, edge);
    for (int i = 0; i < kCells; i++) {
        CellFaces(i, 0, 0, -H - 0.001f, 8);
        CellFaces(i, kCells - 1, 0, -H - 0.001f, 2);
        CellFaces(0, i, 0, -H - 0.001f, 4);
        CellFaces(kCells - 1, i, 0, -H - 0.001f, 1);
    }

    struct Ball {
        int c, r, colour;
    } balls[] = {{0, 4, 0}, {2, 2, 1}, {4, 4, 2}, {1, 1, 3}, {3, 2, 4}, {5, 5, 5}};
    // Shadows are alpha-blended, unlit and drawn at y = 0.001 with depth test off, so they sit
    // over the floor without fighting it for depth.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, shadow);
    for (const Ball& b : balls) {
        float x, z;
        CellCentre(b.c, b.r, x, z);
        // Each shadow square is 0.75 S across, the same as a marble's scale below.
        Quad(x - 0.375f * S, z - 0.375f * S, x + 0.375f * S, z + 0.375f * S, 0.001f, 0, 1);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    float ballScale[3] = {S * 0.75f, S * 0.75f, S * 0.75f};
    for (const Ball& b : balls) {
        float x, z;
        CellCentre(b.c, b.r, x, z);
        // The offset is half the 0.75 S scale, so a model coordinate of 0.5 lands on the cell
        // centre on x and z, and y 0 lands on the floor. The marble on cell (0, 4) sits on a pad
        // drawn from the hollow model, so it is lowered by 0.1 S.
        float offset[3] = {x - S * 0.375f, 0.375f * S - S * 0.375f + (b.c == 0 && b.r == 4 ? -0.1f * S : 0), z - S * 0.375f};
        glBindTexture(GL_TEXTURE_2D, marbles[b.colour]);
        EmitModel(ball, ballScale, offset, false, 2);
    }
    float x, z;
    CellCentre(4, 2, x, z);
    glPushMatrix();
    // The bonus is turned 25 degrees about its own centre. The push and pop keep that turn off the
    // camera transform.
    glTranslatef(x, 0.5f * S, z);
    glRotatef(25, 0, 1, 0);
    float bonusScale[3] = {S * 0.6f, S * 0.6f, S * 0.6f}, bonusOffset[3] = {-S * 0.3f, -S * 0.3f, -S * 0.3f};
    glBindTexture(GL_TEXTURE_2D, bonusTex);
    EmitModel(bonus, bonusScale, bonusOffset, false, 1);
    glPopMatrix();
    return 0;
}

// glLightfv transforms GL_POSITION by the modelview matrix current at the call, so this must run
// after the camera is set up for the lights to stay fixed in the scene.
void SetLights()
{
    for (int i = 0; i < 2; i++) {
        glLightfv(GL_LIGHT0 + i, GL_POSITION, lights[i].position);
        glLightfv(GL_LIGHT0 + i, GL_AMBIENT, lights[i].ambient);
        glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, lights[i].diffuse);
        glEnable(GL_LIGHT0 + i);
    }
    float ambient[4] = {0.25f, 0.25f, 0.25f, 1}, diffuse[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHTING);
}

int BoardView()
{
    ReadThemeLights();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, (double)kWidth / kHeight, 0.05, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The camera is pulled back 1.15, then tilted 50 degrees about x and turned 15 degrees about y
    // to look down on the board.
    glTranslatef(0, 0, -1.15f);
    glRotatef(-50, -1, 0, 0);
    glRotatef(15, 0, -1, 0);
    SetLights();
    return DrawBoard();
}

// ---------------------------------------------------------------- models

int ModelsView()
{
    // Fixed lights replace the theme's, so the models view does not read theme.ini.
    lights[0] = Light{{-0.6f, 1.0f, 0.7f, 0}, {0.4f, 0.4f, 0.4f, 1}, {0.9f, 0.9f, 0.85f, 1}};
    lights[1] = Light{{0.8f, 0.5f, -0.6f, 0}, {0.05f, 0.05f, 0.05f, 1}, {0.3f, 0.3f, 0.4f, 1}};
    struct Panel {
        const char* model;
        int codes[6];
        const char* texture;
        float uScale;
        bool faceNormals;
        float squashY;
    } panels[] = {
        {"boule80.3d", {2, 2, 2, 1, 1, 1}, "billes/bille2.png", 2, false, 1},
        {"bonus.3d", {2, 2, 2, 2, 2, 2}, "billes/bonus.png", 1, false, 1},
        {"logo.3d", {2, 2, 2, 2, 2, 2}, "2d/kravelon.png", -1, true, 1},
        {"creux.3d", {2, 1, 2, 1, 1, 1}, "theme1/objet_creux.png", 1, false, 0.3f},
        {"bosse.3d", {2, -1, 2, 1, 1, 1}, "theme1/objet_bosse.png", 1, false, 0.3f},
        {"trou1.3d", {2, 1, 2, 1, 1, 1}, "theme1/plateau_bord.png", 1, false, 0.5f},
    };
    FittedModel hole2;
    if (!Model("trou2.3d", 2, 1, 2, 1, 0, 1, hole2))
        return 1;
    GLuint stone = Texture("theme1/solpierre.png");
    for (int i = 0; i < 6; i++) {
        const Panel& p = panels[i];
        FittedModel m;
        if (!Model(p.model, p.codes[0], p.codes[1], p.codes[2], p.codes[3], p.codes[4], p.codes[5], m))
            return 1;
        // Six panels in a 3 by 2 grid. OpenGL counts y from the bottom, so panels 0 to 2 get y =
        // 384 (the top half) and panels 3 to 5 get y = 0.
        glViewport((i % 3) * kWidth / 3, (1 - i / 3) * kHeight / 2, kWidth / 3, kHeight / 2);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40, (double)(kWidth / 3) / (kHeight / 2), 0.1, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -2.6f);
        // The top row is tilted 20 degrees and the bottom row 40. Panel 2, the title, is not
        // turned about y, so it faces the camera.
        glRotatef(i < 3 ? 20 : 40, 1, 0, 0);
        glRotatef(i == 2 ? 0 : -25, 0, 1, 0);
        SetLights();
        glShadeModel(p.faceNormals ? GL_FLAT : GL_SMOOTH);
        glBindTexture(GL_TEXTURE_2D, Texture(p.texture));
        // The offset is minus half the scale, so a model coordinate of 0.5 on each axis lands at
        // the panel's origin. `squashY` flattens the board objects.
        float scale[3] = {1.4f, 1.4f * p.squashY, 1.4f}, offset[3] = {-0.7f, -0.7f * p.squashY, -0.7f};
        EmitModel(m, scale, offset, p.faceNormals, p.uScale);
        if (i == 5) {
            glBindTexture(GL_TEXTURE_2D, stone);
            // This evaluates to y scale 0.7 and y offset -0.35, the same as the wall panel (1.4 *
            // 0.5 and -0.7 * 0.5), so the top sits on the same base as the funnel.
            scale[1] = 0.7f;  // the flat top fits with y scale code 0
            offset[1] = -0.7f * 0.5f - 0.35f + 0.35f;
            EmitModel(hole2, scale, offset, true, 1);
        }
    }
    return 0;
}

// ---------------------------------------------------------------- menu

int MenuView()
{
    FittedModel ball, logo;
    // The logo is loaded with all-zero codes and then rescaled here by hand.
    if (!Model("boule80.3d", 2, 2, 2, 1, 1, 1, ball) || !Model("logo.3d", 0, 0, 0, 0, 0, 0, logo))
        return 1;
    // The title is refitted uniformly into the unit cube.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < logo.mesh.VertexCount(); i++)
        for (int k = 0; k < 3; k++) {
            lo[k] = std::fmin(lo[k], logo.mesh.positions[i * 3 + k]);
            hi[k] = std::fmax(hi[k], logo.mesh.positions[i * 3 + k]);
        }
    // `span` is the largest extent over all axes together, so the refit keeps proportions. The
    // title is 66 units of letters plus 7 gaps of 1.3, 75.1 wide, so x maps to 0 to 1, and y (0 to
    // 10) maps to about 0.433 to 0.567.
    float span = std::fmax(hi[0], std::fmax(hi[1], hi[2])) - std::fmin(lo[0], std::fmin(lo[1], lo[2]));
    for (int i = 0; i < logo.mesh.VertexCount(); i++)
        for (int k = 0; k < 3; k++) {
            float& p = logo.mesh.positions[i * 3 + k];
            p = ((p - (lo[k] + hi[k]) / 2) * 2 / span + 1) * 0.5f;
        }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, (double)kWidth / kHeight, 0.01, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -1.25f);
    lights[0] = Light{{0, 0, 1, 0}, {0.8f, 0.8f, 0.8f, 1}, {1, 1, 1, 1}};
    glLightfv(GL_LIGHT0, GL_POSITION, lights[0].position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, lights[0].ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lights[0].diffuse);
    glEnable(GL_LIGHT0);
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.3f, 0.3f, 0.3f, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);

    // Sky: the marble turned inside out, seen from its centre.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, Texture("2d/fondmenu.png"));
    // The sphere's triangles face outwards, and seen from inside their winding is reversed.
    // Counter-clockwise front faces keep them from being culled.
    glFrontFace(GL_CCW);
    glPushMatrix();
    glRotatef(40, 1, 0, 0);
    float skyScale[3] = {2, 2, 2}, skyOffset[3] = {-1, -1, -1};
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < ball.mesh.TriangleCount(); t++)
        for (int c = 0; c < 3; c++) {
            int i = ball.mesh.triangles[t * 3 + c];
            // Texture coordinates are scaled so the backdrop repeats 6 times around and 3 times
            // from pole to pole.
            glTexCoord2f(6 * ball.mesh.texCoords[i * 2], 3 * ball.mesh.texCoords[i * 2 + 1]);
            const float* p = &ball.mesh.positions[i * 3];
            glVertex3f(p[0] * skyScale[0] + skyOffset[0], p[1] * skyScale[1] + skyOffset[1], p[2] * skyScale[2] + skyOffset[2]);
        }
    glEnd();
    glPopMatrix();
    // Restores the clockwise front faces that every other model in this tool relies on.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);

    glShadeModel(GL_SMOOTH);
    for (int i = 0; i < 6; i++) {
        glBindTexture(GL_TEXTURE_2D, Texture("billes/bille" + std::to_string(i + 1) + ".png"));
        float a = i * 1.05f;
        // The six marbles sit every 1.05 radians on a circle of radius 0.45, each 0.1 further
        // along z than the one before.
        float scale[3] = {0.0625f, 0.0625f, 0.0625f}, offset[3] = {0.45f * std::cos(a), 0.45f * std::sin(a) - 0.1f, -0.3f + 0.1f * i};
        EmitModel(ball, scale, offset, false, 2);
    }
    glShadeModel(GL_FLAT);
    glBindTexture(GL_TEXTURE_2D, Texture("2d/kravelon.png"));
    glPushMatrix();
    glTranslatef(0, 0.25f, 0);
    glScalef(1.2f, 1.2f, 1.2f);
    float scale[3] = {0.7f, 0.7f, 0.7f}, offset[3] = {-0.35f, -0.35f, -0.35f};
    // The title is drawn with face normals and flat shading, so its bevels show as separate
    // facets.
    EmitModel(logo, scale, offset, true, -1);
    glPopMatrix();
    return 0;
}

bool SaveScreen(const char* path)
{
    // glReadPixels returns rows bottom first. The copy reverses them so the image is stored top
    // row first.
    std::vector<unsigned char> pixels(kWidth * kHeight * 3), flipped(kWidth * kHeight * 3);
    // A pack alignment of 1 keeps the rows exactly kWidth * 3 bytes long, matching the layout the
    // flip loop assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < kHeight; y++)
        memcpy(&flipped[y * kWidth * 3], &pixels[(kHeight - 1 - y) * kWidth * 3], kWidth * 3);
    return WritePng(path, kWidth, kHeight, 3, flipped);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: modelview board|models|menu ROOT OUT.png\n");
        return 2;
    }
    root = argv[2];
    // The window must be an OpenGL context before any GL call, including the texture loads inside
    // the views.
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL)) {
        fprintf(stderr, "modelview: no OpenGL display: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.06f, 0.08f, 0.16f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Back faces are culled with clockwise fronts, the winding the generated models use, so a
    // wrongly wound triangle shows as a hole.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    std::string mode = argv[1];
    // An unknown mode returns 2, the usage code, and no screenshot is taken. A screenshot is saved
    // only when the view returns 0.
    int result = mode == "board" ? BoardView() : mode == "models" ? ModelsView() : mode == "menu" ? MenuView() : 2;
    if (result == 0 && !SaveScreen(argv[3]))
        result = 1;
    SDL_Quit();
    return result;
}
