// What the preview needs of the game's drawing rules: models fitted by their
// centre and scale codes with welded normals, textures from PNG files, and
// the emitters that place a model on a board cell.
#ifndef KV_TOOLS_MODELVIEW_PREVIEW_GL_H
#define KV_TOOLS_MODELVIEW_PREVIEW_GL_H

#include "tools/artkit/mesh3d.h"

#include <GL/gl.h>

#include <string>
#include <vector>

struct FittedModel {
    Mesh3D mesh;                       // positions fitted, v flipped as the game keeps it
    std::vector<float> faceNormals;    // (b - a) x (c - a), unit length
    std::vector<float> vertexNormals;  // welded by position
};

// Loads a .3d file and fits it with the centre and scale codes.
bool LoadFittedModel(const std::string& path, const int centre[3], const int scale[3], FittedModel& model);

// 0 on failure. `shadow` turns brightness into alpha over black.
GLuint LoadPreviewTexture(const std::string& path, bool repeat, bool shadow);

// Sends the model's triangles with negated normals, vertex = (p x scale) + offset.
void EmitModel(const FittedModel& model, const float scale[3], const float offset[3], bool faceNormals,
               float uScale);

#endif
