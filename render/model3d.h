// Triangle meshes read from .3d files, fitted into a unit cube, and the
// emitters that write them into the display list being compiled.
//
// .3d file, little-endian, no padding:
//   int32 vertexCount, int32 triangleCount,
//   vertexCount x (float x, y, z), vertexCount x (float u, v),
//   triangleCount x (int32 a, b, c).
#ifndef KV_RENDER_MODEL3D_H
#define KV_RENDER_MODEL3D_H

#include <stddef.h>

struct Model3D {
    int vertexCount;
    int triangleCount;
    float* positions;      // vertexCount x 3, fitted by the centre and scale codes
    float* faceNormals;    // triangleCount x 3, or null until computed
    float* vertexNormals;  // vertexCount x 3, or null until computed
    float* texCoords;      // vertexCount x 2, v counted from the top
    int* triangles;        // triangleCount x 3 vertex indices, each below vertexCount
};

// Centre codes per axis: -1 minimum, 0 zero, 1 maximum, 2 midpoint, other
// the smallest minimum of all axes. Scale codes: 1 the axis's own range,
// 2 the largest range over all axes, other no scaling. Each coordinate
// becomes ((value - centre) x factor + 1) x 0.5, so codes 2 / 1 map the axis
// onto [0, 1]. A flat axis (no range) is not scaled.
struct FitCodes {
    int centre[3];
    int scale[3];
};

// 1 on success; 0 when the file cannot be opened (the caller reports it) or
// does not hold a well-formed mesh (reported here). Normals are not computed.
int LoadModel3D(const char* path, Model3D* model, int centreX, int centreY, int centreZ,
                int scaleX, int scaleY, int scaleZ);
// The same from bytes in memory; `name` is only used in messages.
int ParseModel3D(const unsigned char* data, size_t size, const char* name, Model3D* model,
                 const FitCodes* codes);

void ComputeFaceNormals(Model3D* model);
// Smooth normals welded by position, so seams (vertices repeated with other
// texture coordinates) shade as one surface.
void ComputeVertexNormals(Model3D* model);
// Frees every array and nulls the pointers; a null model is ignored; safe twice.
void FreeModel3D(Model3D* model);

// Scene size of one board cell (1 / the longer side of the board in cells),
// set by the board builder before it compiles a level.
extern float CellSize;

// Writes the model's triangles at board cell (column, row). The meshes store
// inward normals, so the negated normal is sent.
void EmitModelAtCell(int column, int row, float offsetX, float offsetY, float offsetZ,
                     float factorX, float factorY, float factorZ, const Model3D* model,
                     int useFaceNormals);

// The models compiled into every level's board lists.
struct BoardObjects {
    Model3D hollow;
    Model3D bump;
    Model3D hole1;
    Model3D hole2;
    Model3D marble;
    Model3D bonus;
};

extern BoardObjects boardObjects;

int LoadBoardObjects();
void FreeBoardObjects();

void EmitHollow(int column, int row);
void EmitBump(int column, int row);
void EmitHole1(int column, int row);
void EmitHole2(int column, int row);
// A marble of diameter `scale` cells centred on the origin, texture wrapped
// twice around.
void EmitLevelMarble(float scale);
// The bonus object, 0.6 cells across, centred on the origin.
void EmitBonus();

#endif
