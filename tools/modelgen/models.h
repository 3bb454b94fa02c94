// The game's meshes. Every triangle is wound clockwise as seen from the side
// that is meant to be seen, so the cross product (b - a) x (c - a) points
// into the object: the game negates that stored normal when it draws, and
// culls with clockwise front faces.
#ifndef KV_TOOLS_MODELGEN_MODELS_H
#define KV_TOOLS_MODELGEN_MODELS_H

#include "tools/artkit/mesh3d.h"

#include <functional>

// Gives each triangle of `mesh` from index `firstTriangle` on the winding
// above, given for any point of the surface the direction towards the
// viewer's side.
using FrontDirection = std::function<void(const float* point, float* out)>;
void WindFrontClockwise(Mesh3D& mesh, int firstTriangle, const FrontDirection& front);

// Board objects: x and z span the cell, y is up. Texture coordinates map the
// cell as the floor does (u along +x, the image's top row on the -z side).
Mesh3D MakeHollow();   // a smooth dish below a flat rim
Mesh3D MakeBump();     // a smooth dome on a flat rim
Mesh3D MakeHoleWall(); // the funnel of a hole and its floor
Mesh3D MakeHoleTop();  // the flat stone round a hole
Mesh3D MakeSphere(int segments, int rings);
Mesh3D MakeBonusStar();
Mesh3D MakeLogo();     // the word KRAVELON, lying in the x-y plane facing +z

#endif
