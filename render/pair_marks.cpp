/*
 * Builds the pip patterns that pair teleporters with their arrivals, and writes them as flat discs
 * into the board list being compiled. EmitPairMarks walks the cells; EmitCellMarks gets the spots
 * from PairMarkPips and their size from PairMarkPipRadius, then EmitDisc writes each disc as a
 * triangle fan a little above the floor.
 */
#include "render/pair_marks.h"

#include <math.h>

#include <GL/gl.h>

#include "render/board_lists.h"

namespace {

const float RimWidth = 0.025f;  // of a cell
const int PipSegments = 12;

// Dice faces one to six, in cell coordinates.
const PipSpot DiceFaces[6][6] = {
    {{0.5f, 0.5f}},
    {{0.3f, 0.3f}, {0.7f, 0.7f}},
    {{0.3f, 0.3f}, {0.5f, 0.5f}, {0.7f, 0.7f}},
    {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}},
    {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.5f, 0.5f}, {0.3f, 0.7f}, {0.7f, 0.7f}},
    {{0.3f, 0.26f}, {0.7f, 0.26f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.3f, 0.74f}, {0.7f, 0.74f}},
};

void EmitDisc(float x, float y, float z, float radius)
{
    // The loop runs to i == PipSegments, so the last rim vertex repeats the first one and closes
    // the fan.
    glBegin(GL_TRIANGLE_FAN);
        glVertex3f(x, y, z);
        // Clockwise seen from above, the game's front-face winding.
        for (int i = 0; i <= PipSegments; ++i) {
            const float a = 2.0f * (float)M_PI * (float)i / PipSegments;
            glVertex3f(x + radius * cosf(a), y, z + radius * sinf(a));
        }
    glEnd();
}

bool CarriesMark(const LevelCell& cell)
{
    return cell.type == CellTeleporter || cell.type == CellTeleportArrival;
}

void EmitCellMarks(const LevelCell& cell, int column, int row)
{
    PipSpot pips[PairMarkMaxPips];
    const int count = PairMarkPips(cell.param, pips);
    // The dark disc lies 0.01 cell above the floor and the white one 0.02 cell, so the white one
    // covers the middle. For three pips that is 0.115 and then 0.09 cells in radius.
    const float lift = CellSize * 0.01f;
    for (int pass = 0; pass < 2; ++pass) {
        // A dark rim under a white pip reads on the bright and the dark
        // parts of both plates.
        if (pass == 0)
            glColor3f(0.05f, 0.05f, 0.08f);
        else
            glColor3f(1.0f, 1.0f, 0.95f);
        const float outer = PairMarkPipRadius(count);
        const float radius = CellSize * (pass == 0 ? outer : outer - RimWidth);
        for (int i = 0; i < count; ++i)
            EmitDisc(CellSize * (column + pips[i].u) - 0.5f, lift * (1 + pass),
                     CellSize * (row + pips[i].v) - 0.5f, radius);
    }
}

}  // namespace

float PairMarkPipRadius(int count)
{
    return count <= 6 ? 0.115f : 0.08f;
}

int PairMarkPips(int number, PipSpot* out)
{
    // Numbers outside 0..PairMarkMaxPips-1 write nothing; any other number writes number + 1
    // spots, which `out` must have room for.
    if (number < 0 || number >= PairMarkMaxPips)
        return 0;
    const int count = number + 1;
    if (count <= 6) {
        for (int i = 0; i < count; ++i)
            out[i] = DiceFaces[count - 1][i];
        return count;
    }
    for (int i = 0; i < count; ++i) {
        // Seven or more pips lie on a ring of radius 0.3 cells, starting at the top of the cell
        // because v grows downward. With eight pips they are 45 degrees apart.
        const float a = 2.0f * (float)M_PI * (float)i / count - (float)M_PI / 2;
        out[i] = {0.5f + 0.3f * cosf(a), 0.5f + 0.3f * sinf(a)};
    }
    return count;
}

void EmitPairMarks(const Level* level)
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    for (uint32_t row = 0; row < level->height; ++row)
        for (uint32_t column = 0; column < level->width; ++column) {
            const LevelCell& cell = level->cells[row * level->width + column];
            if (CarriesMark(cell))
                EmitCellMarks(cell, (int)column, (int)row);
        }
    // Restores the white colour and the lit, textured state that the following board geometry
    // expects.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}
