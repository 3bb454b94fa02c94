// The start-up logo: glowing tubes swept along polylines that spell the
// game's name, spinning in, holding, then fading to black. Built right before
// it plays and freed right after; nothing of it outlives the sequence.
#ifndef KV_RENDER_LOGO_H
#define KV_RENDER_LOGO_H

#include <GL/gl.h>

#include "render/model3d.h"

enum {
    LOGO_MESH_MAX = 10000,     // vertices, and triangles, of the tube mesh
    LOGO_POLYLINES_MAX = 32,
    LOGO_POINTS_MAX = 128,     // per polyline
    LOGO_GROUPS = 3,           // one colour each
    LOGO_GLOW_SIZE = 128,
    LOGO_SIDES = 8,
};
static const float LOGO_TUBE_RADIUS = 0.05f;

// Triples (x, y, z) in the plane z = 0; y grows downwards, since the models
// negate it. A triple with z < -0.5 ends a polyline; two in a row end the table.
extern const float LogoPathTable[][3];

struct LogoPolyline {
    int count;
    int closed;  // first and last point within 0.01 (the last repeats the first)
    float points[LOGO_POINTS_MAX][3];
};

struct LogoPaths {
    int count;
    LogoPolyline lines[LOGO_POLYLINES_MAX];
};

// Reads a table into polylines, dropping every point within 0.01 of the one
// before it and marking the closed ones. Polylines and points past the
// limits above are not read.
void ReadLogoPaths(const float (*table)[3], LogoPaths* paths);

struct LogoTriangle {
    int group;  // 0..2 are drawn; later closed polylines get 3, 4, ...
    int v[3];
};

struct LogoMesh {
    int vertexCount;
    int triangleCount;
    float vertices[LOGO_MESH_MAX][3];
    LogoTriangle triangles[LOGO_MESH_MAX];
};

// Sweeps a tube of `sides` sides and the given radius along every polyline,
// with round caps on open ones. The mesh's outer faces wind clockwise seen
// from outside once the models negate y. 0 when the mesh would not fit (what
// fitted stays in it).
int SweepLogoTubes(const LogoPaths* paths, int sides, float radius, LogoMesh* mesh);
// The tubes of LogoPathTable; null when out of memory. Free with delete.
LogoMesh* BuildLogoTubes(int sides, float radius);

// The model of one group: every vertex with y negated, the group's
// triangles with their second and third indices swapped, room for the
// per-frame texture coordinates. 0 when out of memory.
int LogoGroupModel(const LogoMesh* mesh, int group, Model3D* model);
// Texture coordinates from the modelview matrix m (column-major): the glow
// slides across the tubes as the logo turns.
void LogoTexCoords(Model3D* model, const double m[16]);

// 128 x 128 RGB pixels of a glow disc of that colour with a white-hot core.
void LogoGlowPixels(float red, float green, float blue, unsigned char* rgb);
// The same uploaded as a GL_RGB8 texture.
GLuint LogoGlowTexture(float red, float green, float blue);

// Frame bookkeeping of the sequence, apart from drawing.
struct LogoAnimation {
    float angle;  // spin left in phase 0; time left in phases 1 and 2
    float depth;  // added to the distance of -3
    int phase;    // 0 spin in, 1 hold, 2 fade
    int done;
};
void LogoAnimationStart(LogoAnimation* a);
// Advances one frame. Returns the alpha of the black cover to draw over the
// frame, or a negative value when there is none.
float LogoAnimationStep(LogoAnimation* a, float factor);

// Builds the tubes, their three models and glow textures (group g glows in
// logo colour g + 1).
void BuildLogo();
// Plays the sequence; a key release ends it after the current frame.
void PlayLogoSequence();
// Frees the models and textures; safe twice.
void FreeLogo();

#endif
