// The background sphere kept in arrays rather than a display list, so that
// each frame can send only the triangles that can show, and draw those that
// only magnify the texture with the magnification filter alone. Their pixels
// come out exactly as with the mipmapped filter, which never leaves the base
// level there, but a software renderer no longer works out a level of detail
// for each of them: on a sphere filling most of the screen that was a large
// share of the frame.
#ifndef KV_RENDER_SKY_SPHERE_H
#define KV_RENDER_SKY_SPHERE_H

#include <GL/gl.h>

#include <vector>

#include "render/model3d.h"

struct SkyMesh {
    std::vector<float> positions;   // x, y, z per vertex
    std::vector<float> texCoords;   // s, t per vertex
    std::vector<GLuint> triangles;  // three vertices each, in the model's order
    // Scratch of each frame: clip coordinates, the triangles that may show
    // and for each of them whether it only magnifies the texture.
    std::vector<float> clip;
    std::vector<GLuint> shown;
    std::vector<unsigned char> magnified;
};

extern SkyMesh skyMesh;

// Vertex p becomes scale x p + shift, its texture coordinates (uScale s,
// vScale t). A triangle naming a vertex the model lacks is left out.
void BuildSkyMesh(SkyMesh* mesh, const Model3D* model, float scale, float shift, float uScale,
                  float vScale);
void FreeSkyMesh(SkyMesh* mesh);

// An upper bound of the texels per pixel anywhere on a triangle, along the
// screen's x or y, from its vertices' clip coordinates (x, y, z, w) and
// texel coordinates, on a viewport of width x height pixels. Infinite when a
// vertex lies at or behind the eye or the triangle has no area on screen.
float TriangleTexelsPerPixel(const float clip[3][4], const float texel[3][2], float width,
                             float height);

// False only when the triangle cannot give a pixel: wholly outside one side
// of the view volume, or clearly wound against clockwise front faces while
// `cullMode` (GL_BACK, GL_FRONT, GL_FRONT_AND_BACK, or 0 when culling is off)
// removes that side. Slivers whose winding a renderer's rounding could turn
// count as showing.
bool TriangleMayShow(const float clip[3][4], float width, float height, GLenum cullMode);

// Draws the mesh with the bound 2D texture, the current matrices, viewport
// and culling; leaves clockwise front faces, as the display lists do.
void DrawSkyMesh(SkyMesh* mesh);

#endif
