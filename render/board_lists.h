// The board of the current level compiled into display lists once per level
// (BuildBoardLists) and called every frame by the scene, some twice for the
// mirror image in ice.
#ifndef KV_RENDER_BOARD_LISTS_H
#define KV_RENDER_BOARD_LISTS_H

#include <GL/gl.h>

#include "core/play_state.h"
#include "render/board_geometry.h"
#include "render/model3d.h"  // CellSize

struct BoardLists {
    GLuint board;          // floors, pads, holes, bumps, teleporters
    GLuint walls;          // wall faces and tops, slope surfaces and sides
    GLuint wallsNearIce;   // the wall and slope sides that mirror in ice
    GLuint ice;            // plain ice (tile 0), one quad per cell
    GLuint voidCells;      // one untextured quad per void cell
    GLuint boardEdge;      // the skirt under the board's edges
    GLuint doorSides;      // first of MaxGroups: door side faces of group g
    GLuint doorTops;       // first of MaxGroups
    GLuint doorSidesNearIce;  // first of MaxGroups
    GLuint buttons;        // first of MaxGroups: the floor quad of button b
    GLuint marble;         // the level marble, 0.75 of a cell across
    GLuint bonus;          // the bonus object
    int created;           // 1 from CreateBoardLists to DeleteBoardLists
};

extern BoardLists boardLists;

// Scale of the current board (also CellSize of render/model3d.h), set by
// BuildBoardLists and read by the scene.
extern float WallHeight;
extern float CrackMargin;
struct BoardShift {
    float x, z;
};
extern BoardShift BoardOffset;

// Generates every list name and loads the board models; 0 when a model is
// missing. Called at game start, before LoadTheme.
int CreateBoardLists();
// Only the list names, for callers that provide boardObjects themselves.
void GenerateBoardListNames();
// Deletes every list and frees the board models; safe twice.
void DeleteBoardLists();

// Compiles every list for play.level with the current theme's textures (so
// the theme must be loaded). 0, with nothing compiled, when the lists do not
// exist or the level is beyond the 32 x 32 cells the merging holds.
int BuildBoardLists(const PlayState& play);

#endif
