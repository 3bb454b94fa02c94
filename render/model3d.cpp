/*
 * Reads the game's binary .3d meshes into Model3D, fits their positions into a unit box by
 * per-axis codes, works out face normals or smoothed vertex normals, and emits the triangles in
 * immediate mode, either placed on a board cell or centred on the origin. A file holds two
 * little-endian int32 counts, then three floats of position per vertex, then two floats of texture
 * per vertex, then three int32 indices per triangle. ParseModel3D checks the counts against the
 * byte size and every index against the vertex count before using them. The board's models live
 * together in boardObjects and are loaded and freed as a set; CellSize scales every emitted
 * position.
 */
#include "render/model3d.h"

#include <GL/gl.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "res/pak.h"

// Side of one board cell in GL units; both emitters multiply fitted positions by it.
float CellSize = 1.0f;
BoardObjects boardObjects;

// Larger files are refused rather than allocated: every model of the game is
// a few hundred kilobytes.
static const long MODEL_FILE_MAX = 64L * 1024 * 1024;

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

static int32_t ReadInt32(const unsigned char* p)
{
    // Bytes are taken least significant first, so the file reads the same on any host byte order.
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

static float ReadFloat(const unsigned char* p)
{
    // memcpy reinterprets the 32 bits as a float without breaking aliasing rules.
    uint32_t bits = (uint32_t)ReadInt32(p);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// The counts must describe exactly what the file can hold, before anything
// is allocated from them.
static int CheckCounts(int32_t vertexCount, int32_t triangleCount, size_t size, const char* name)
{
    // Negatives are refused here because the casts to uint64_t below would turn them into huge
    // counts.
    if (vertexCount < 0 || triangleCount < 0) {
        fprintf(stderr, "Fichier 3D %s : negative counts\n", name);
        return 0;
    }
    // 8 header bytes, 20 per vertex (12 of position, 8 of texture) and 12 per triangle, in 64 bits
    // so that no count can wrap: 100 vertices and 50 triangles need 8 + 2000 + 600 = 2608 bytes.
    // Bytes beyond that are ignored.
    uint64_t need = 8 + 20 * (uint64_t)vertexCount + 12 * (uint64_t)triangleCount;
    if (need > size) {
        fprintf(stderr, "Fichier 3D %s : %d vertices and %d triangles do not fit in %lu bytes\n",
                name, vertexCount, triangleCount, (unsigned long)size);
        return 0;
    }
    return 1;
}

// Moves centre to 0.5 and scales by half the factor: with centre 2 and factor 0.5 (a range of 4),
// the value 0 becomes 0 and the value 4 becomes 1.
static void FitAxis(Model3D* model, int axis, float centre, float factor)
{
    for (int i = 0; i < model->vertexCount; i++) {
        float* value = &model->positions[i * 3 + axis];
        *value = ((*value - centre) * factor + 1.0f) * 0.5f;
    }
}

static void FitPositions(Model3D* model, const FitCodes* codes)
{
    // With no vertices the bounds keep these seeds, and FitAxis then has nothing to move.
    float minimum[3] = {10000, 10000, 10000};
    float maximum[3] = {-10000, -10000, -10000};
    for (int i = 0; i < model->vertexCount; i++)
        for (int a = 0; a < 3; a++) {
            float value = model->positions[i * 3 + a];
            if (value < minimum[a]) minimum[a] = value;
            if (value > maximum[a]) maximum[a] = value;
        }
    float overallMin = fminf(minimum[0], fminf(minimum[1], minimum[2]));
    float overallMax = fmaxf(maximum[0], fmaxf(maximum[1], maximum[2]));
    for (int a = 0; a < 3; a++) {
        float centre;
        // Centre codes: -1 the axis minimum, 0 the origin, 1 the axis maximum, 2 the midpoint; any
        // other code takes the smallest coordinate over all three axes.
        switch (codes->centre[a]) {
        case -1: centre = minimum[a]; break;
        case 0: centre = 0; break;
        case 1: centre = maximum[a]; break;
        case 2: centre = minimum[a] + (maximum[a] - minimum[a]) * 0.5f; break;
        default: centre = overallMin; break;
        }
        // Scale code 1 fits the axis's own extent into width 1; code 2 uses the span from the
        // smallest to the largest coordinate over all axes. Any other code leaves range 0, so the
        // factor is 1, and the axis is still moved to 0.5 and halved.
        float range = 0;
        if (codes->scale[a] == 1)
            range = maximum[a] - minimum[a];
        else if (codes->scale[a] == 2)
            range = overallMax - overallMin;
        // A flat axis would divide by zero: it keeps its size instead.
        float factor = range > 0 ? 2.0f / range : 1.0f;
        FitAxis(model, a, centre, factor);
    }
}

static int ReadTriangles(Model3D* model, const unsigned char* p, const char* name)
{
    // Each index is checked against vertexCount, so later lookups into positions and texCoords
    // stay in range.
    for (int i = 0; i < model->triangleCount * 3; i++, p += 4) {
        int32_t index = ReadInt32(p);
        if (index < 0 || index >= model->vertexCount) {
            fprintf(stderr, "Fichier 3D %s : triangle %d uses vertex %d of %d\n", name, i / 3,
                    index, model->vertexCount);
            return 0;
        }
        model->triangles[i] = index;
    }
    return 1;
}

int ParseModel3D(const unsigned char* data, size_t size, const char* name, Model3D* model,
                 const FitCodes* codes)
{
    // The model is zeroed first, so every failure leaves null pointers and zero counts, which
    // FreeModel3D accepts.
    memset(model, 0, sizeof *model);
    if (size < 8) {
        fprintf(stderr, "Fichier 3D %s : file too short\n", name);
        return 0;
    }
    int32_t vertexCount = ReadInt32(data);
    int32_t triangleCount = ReadInt32(data + 4);
    if (!CheckCounts(vertexCount, triangleCount, size, name))
        return 0;
    model->vertexCount = vertexCount;
    model->triangleCount = triangleCount;
    // One spare element keeps a count of 0 from giving a null "success".
    model->positions = (float*)calloc((size_t)vertexCount * 3 + 1, sizeof(float));
    model->texCoords = (float*)calloc((size_t)vertexCount * 2 + 1, sizeof(float));
    model->triangles = (int*)calloc((size_t)triangleCount * 3 + 1, sizeof(int));
    if (!model->positions || !model->texCoords || !model->triangles) {
        fprintf(stderr, "Fichier 3D %s : out of memory\n", name);
        FreeModel3D(model);
        return 0;
    }
    const unsigned char* p = data + 8;
    for (int i = 0; i < vertexCount * 3; i++, p += 4)
        model->positions[i] = ReadFloat(p);
    for (int i = 0; i < vertexCount; i++, p += 8) {
        model->texCoords[i * 2] = ReadFloat(p);
        // The second texture coordinate is stored as 1 − v, so the emitters pass what is stored
        // straight to glTexCoord2f.
        model->texCoords[i * 2 + 1] = 1.0f - ReadFloat(p + 4);
    }
    if (!ReadTriangles(model, p, name)) {
        FreeModel3D(model);
        return 0;
    }
    // Fitting runs only once every index is valid.
    FitPositions(model, codes);
    return 1;
}

// The whole file in memory, so that every count can be checked against it.
static unsigned char* ReadWholeFile(const char* path, size_t* size)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    unsigned char* data = NULL;
    // length stays -1 when seeking or ftell fails; data is then NULL, so callers stop before using
    // the size.
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        length = ftell(file);
    // A file longer than MODEL_FILE_MAX, or of unknown length, yields NULL without being read.
    if (length >= 0 && length <= MODEL_FILE_MAX && fseek(file, 0, SEEK_SET) == 0) {
        // The extra byte keeps an empty file from asking malloc for 0 bytes; ParseModel3D then
        // refuses it as too short.
        data = (unsigned char*)malloc((size_t)length + 1);
        // A short read counts as failure and frees the buffer.
        if (data && fread(data, 1, (size_t)length, file) != (size_t)length) {
            free(data);
            data = NULL;
        }
    }
    fclose(file);
    *size = (size_t)length;
    return data;
}

int LoadModel3D(const char* path, Model3D* model, int centreX, int centreY, int centreZ,
                int scaleX, int scaleY, int scaleZ)
{
    memset(model, 0, sizeof *model);
    char realPath[PAK_PATH_MAX];
    // When the path cannot be resolved or read, the model stays zeroed from the memset above.
    if (!ResolvePakPath(path, realPath))
        return 0;
    size_t size = 0;
    unsigned char* data = ReadWholeFile(realPath, &size);
    if (!data)
        return 0;
    FitCodes codes = {{centreX, centreY, centreZ}, {scaleX, scaleY, scaleZ}};
    // Messages name the path as given, not the resolved one.
    int ok = ParseModel3D(data, size, path, model, &codes);
    // The buffer is freed whether or not parsing succeeded; the model holds its own arrays.
    free(data);
    return ok;
}

// ---------------------------------------------------------------------------
// Normals
// ---------------------------------------------------------------------------

static void TriangleCross(const Model3D* model, int triangle, float out[3])
{
    const int* t = &model->triangles[triangle * 3];
    const float* a = &model->positions[t[0] * 3];
    const float* b = &model->positions[t[1] * 3];
    const float* c = &model->positions[t[2] * 3];
    // The cross product (b − a) × (c − a) has twice the triangle's area as its length, so
    // SmoothNormal weighs larger triangles more.
    float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
}

// A degenerate triangle keeps a null normal instead of NaNs.
static void Normalise(float* n)
{
    float length = sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0) {
        n[0] /= length;
        n[1] /= length;
        n[2] /= length;
    }
}

void ComputeFaceNormals(Model3D* model)
{
    free(model->faceNormals);
    // Earlier face normals are replaced. The spare element keeps zero triangles from yielding
    // null; if allocation fails, faceNormals stays null and the emitters send no normals.
    model->faceNormals = (float*)calloc((size_t)model->triangleCount * 3 + 1, sizeof(float));
    if (!model->faceNormals)
        return;
    for (int t = 0; t < model->triangleCount; t++) {
        TriangleCross(model, t, &model->faceNormals[t * 3]);
        Normalise(&model->faceNormals[t * 3]);
    }
}

static int SamePosition(const float* a, const float* b)
{
    // The tolerance is absolute, so only corners that are practically identical weld, whatever the
    // model's size.
    return fabsf(a[0] - b[0]) < 1e-7f && fabsf(a[1] - b[1]) < 1e-7f && fabsf(a[2] - b[2]) < 1e-7f;
}

// Corners are welded when every coordinate differs by less than 1e-7. Cells
// twice that wide hold every corner of a vertex's weld in its own cell or a
// neighbour, so each vertex looks at the corners near it instead of at every
// triangle. A coordinate that is not finite never compares equal and is
// never welded.
static const double WELD_CELL = 2e-7;

struct WeldCell {
    // floor(coordinate / WELD_CELL) per axis, held as doubles.
    double key[3];
    bool operator==(const WeldCell& o) const
    {
        return key[0] == o.key[0] && key[1] == o.key[1] && key[2] == o.key[2];
    }
};

struct WeldCellHash {
    size_t operator()(const WeldCell& c) const
    {
        size_t h = 0;
        for (double k : c.key) {
            uint64_t bits;
            memcpy(&bits, &k, sizeof bits);
            // Mixes each coordinate's bits with the 64-bit FNV prime.
            h = (h ^ bits) * 0x100000001B3ull;
        }
        return h;
    }
};

static bool CellOf(const float* p, WeldCell* cell)
{
    for (int a = 0; a < 3; a++) {
        if (!isfinite(p[a]))
            return false;
        // +0 turns -0 into 0 so that both land in one cell.
        cell->key[a] = floor((double)p[a] / WELD_CELL) + 0.0;
    }
    return true;
}

typedef std::unordered_map<WeldCell, std::vector<int>, WeldCellHash> WeldGrid;

// Every triangle corner by the cell of its position.
static void BuildWeldGrid(const Model3D* model, WeldGrid* grid)
{
    grid->reserve((size_t)model->triangleCount * 3);
    for (int c = 0; c < model->triangleCount * 3; c++) {
        WeldCell cell;
        // Corners at a non-finite position are left out of the grid.
        if (CellOf(&model->positions[model->triangles[c] * 3], &cell))
            (*grid)[cell].push_back(c);
    }
}

// The triangles with a corner welded to position, in increasing order (the
// order the sum is made in), each once.
static void TrianglesTouching(const Model3D* model, const WeldGrid& grid, const float* position,
                              std::vector<int>* found)
{
    found->clear();
    WeldCell centre;
    if (!CellOf(position, &centre))
        return;
    // Welded points differ by under one cell per axis, so they lie in the same cell or an adjacent
    // one: x 1.9e-7 falls in cell 0 and x 2.1e-7 in cell 1, and both are found from either cell.
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            for (int dz = -1; dz <= 1; dz++) {
                WeldCell cell = {{centre.key[0] + dx, centre.key[1] + dy, centre.key[2] + dz}};
                auto it = grid.find(cell);
                if (it == grid.end())
                    continue;
                for (int c : it->second)
                    if (SamePosition(&model->positions[model->triangles[c] * 3], position))
                        found->push_back(c / 3);
            }
    // A triangle with two corners at one position is found twice; sort and unique keep one entry
    // each.
    std::sort(found->begin(), found->end());
    found->erase(std::unique(found->begin(), found->end()), found->end());
}

// The exact bit pattern of a position, so only bit-identical vertices share a computed normal; -0
// and 0 count as different here.
struct PositionKey {
    uint32_t bits[3];
    bool operator==(const PositionKey& o) const
    {
        return bits[0] == o.bits[0] && bits[1] == o.bits[1] && bits[2] == o.bits[2];
    }
};

struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const
    {
        return ((size_t)k.bits[0] * 0x9E3779B1u) ^ ((size_t)k.bits[1] * 0x85EBCA77u) ^ k.bits[2];
    }
};

static void SmoothNormal(const Model3D* model, const std::vector<int>& triangles, float* n)
{
    // Cross products are summed unnormalised, so each triangle counts in proportion to its area.
    for (int t : triangles) {
        float cross[3];
        TriangleCross(model, t, cross);
        n[0] += cross[0];
        n[1] += cross[1];
        n[2] += cross[2];
    }
    // Dividing by the count does not change the direction. With no triangles, n keeps the zeros
    // from calloc.
    int count = (int)triangles.size();
    if (count > 0) {
        n[0] /= count;
        n[1] /= count;
        n[2] /= count;
        Normalise(n);
    }
}

// Vertices repeated at one position (the seams) share one result, so a mesh
// whose vertices all sit at a few places costs no more than any other.
void ComputeVertexNormals(Model3D* model)
{
    free(model->vertexNormals);
    model->vertexNormals = (float*)calloc((size_t)model->vertexCount * 3 + 1, sizeof(float));
    if (!model->vertexNormals)
        return;
    WeldGrid grid;
    BuildWeldGrid(model, &grid);
    // Maps each distinct position to the first vertex whose normal was computed there.
    std::unordered_map<PositionKey, int, PositionKeyHash> done;
    std::vector<int> triangles;
    for (int i = 0; i < model->vertexCount; i++) {
        const float* position = &model->positions[i * 3];
        float* n = &model->vertexNormals[i * 3];
        PositionKey key;
        memcpy(key.bits, position, sizeof key.bits);
        auto seen = done.find(key);
        if (seen != done.end()) {
            memcpy(n, &model->vertexNormals[seen->second * 3], 3 * sizeof(float));
            continue;
        }
        done.emplace(key, i);
        // Welding here uses the 1e-7 tolerance while done matches bits exactly, so nearly equal
        // vertices each compute their own, almost equal, normal.
        TrianglesTouching(model, grid, position, &triangles);
        SmoothNormal(model, triangles, n);
    }
}

void FreeModel3D(Model3D* model)
{
    // Pointers and counts are reset afterwards, so a second free, or a free after a failed load,
    // does nothing.
    if (!model)
        return;
    free(model->positions);
    free(model->faceNormals);
    free(model->vertexNormals);
    free(model->texCoords);
    free(model->triangles);
    model->positions = model->faceNormals = model->vertexNormals = model->texCoords = NULL;
    model->triangles = NULL;
    model->vertexCount = model->triangleCount = 0;
}

// ---------------------------------------------------------------------------
// Emitters
// ---------------------------------------------------------------------------

static void SendNegatedNormal(const float* n)
{
    // A missing normal array sends no normal, which leaves the current GL normal in force.
    if (n)
        glNormal3f(-n[0], -n[1], -n[2]);
}

void EmitModelAtCell(int column, int row, float offsetX, float offsetY, float offsetZ,
                     float factorX, float factorY, float factorZ, const Model3D* model,
                     int useFaceNormals)
{
    const float S = CellSize;
    glBegin(GL_TRIANGLES);
        for (int t = 0; t < model->triangleCount; t++) {
            // Face normals go once per triangle; otherwise every corner sends its own vertex
            // normal.
            if (useFaceNormals)
                SendNegatedNormal(model->faceNormals ? &model->faceNormals[t * 3] : NULL);
            for (int k = 0; k < 3; k++) {
                int v = model->triangles[t * 3 + k];
                const float* p = &model->positions[v * 3];
                if (!useFaceNormals)
                    SendNegatedNormal(model->vertexNormals ? &model->vertexNormals[v * 3] : NULL);
                glTexCoord2f(model->texCoords[v * 2], model->texCoords[v * 2 + 1]);
                // With S 1, column 3 and offsetX -0.5, fitted x from 0 to 1 lands between 2.5 and
                // 3.5. Fitted y is shifted down by half a cell and then scaled by factorY.
                glVertex3f(((column + p[0]) * S + offsetX) * factorX,
                           (S * p[1] - S * 0.5f + offsetY) * factorY,
                           ((row + p[2]) * S + offsetZ) * factorZ);
            }
        }
    glEnd();
}

// A centred object: vertex (S p - S / 2) x scale, texture u stretched by uRepeat.
static void EmitCentred(const Model3D* model, float scale, float uRepeat)
{
    const float S = CellSize;
    glBegin(GL_TRIANGLES);
        for (int t = 0; t < model->triangleCount; t++)
            for (int k = 0; k < 3; k++) {
                int v = model->triangles[t * 3 + k];
                const float* p = &model->positions[v * 3];
                SendNegatedNormal(model->vertexNormals ? &model->vertexNormals[v * 3] : NULL);
                glTexCoord2f(uRepeat * model->texCoords[v * 2], model->texCoords[v * 2 + 1]);
                // Fitted positions from 0 to 1 become -S/2 to S/2, scaled about the origin.
                glVertex3f((S * p[0] - S * 0.5f) * scale, (S * p[1] - S * 0.5f) * scale,
                           (S * p[2] - S * 0.5f) * scale);
            }
    glEnd();
}

void EmitHollow(int column, int row)
{
    // Hollows and bumps are flattened to a tenth of their fitted height; the holes, below, to
    // half.
    EmitModelAtCell(column, row, -0.5f, 0, -0.5f, 1, 0.1f, 1, &boardObjects.hollow, 0);
}

void EmitBump(int column, int row)
{
    EmitModelAtCell(column, row, -0.5f, 0, -0.5f, 1, 0.1f, 1, &boardObjects.bump, 0);
}

void EmitHole1(int column, int row)
{
    EmitModelAtCell(column, row, -0.5f, 0, -0.5f, 1, 0.5f, 1, &boardObjects.hole1, 0);
}

void EmitHole2(int column, int row)
{
    // hole2 is the one model loaded with face normals, so it has no vertexNormals and must be
    // emitted with its faceNormals.
    EmitModelAtCell(column, row, -0.5f, 0, -0.5f, 1, 0.5f, 1, &boardObjects.hole2, 1);
}

void EmitLevelMarble(float scale)
{
    // Doubling u wraps the marble texture twice around the sphere.
    EmitCentred(&boardObjects.marble, scale, 2.0f);
}

void EmitBonus()
{
    EmitCentred(&boardObjects.bonus, 0.6f, 1.0f);
}

// ---------------------------------------------------------------------------
// Board objects
// ---------------------------------------------------------------------------

struct BoardModelSpec {
    Model3D* model;
    const char* path;
    int centre[3];
    int scale[3];
    int faceNormals;
};

int LoadBoardObjects()
{
    // The y centre code sets the height: hollows and holes centre on their maximum, which fitting
    // puts at 0.5 and EmitModelAtCell at y 0, so they sink below the cell. The bump centres on its
    // minimum, so it rises from y 0. hole2's y scale code 0 keeps its own height.
    const BoardModelSpec specs[] = {
        {&boardObjects.hollow, "zip:data.pak,data/gfx/objets3d/creux.3d", {2, 1, 2}, {1, 1, 1}, 0},
        {&boardObjects.bump, "zip:data.pak,data/gfx/objets3d/bosse.3d", {2, -1, 2}, {1, 1, 1}, 0},
        {&boardObjects.hole1, "zip:data.pak,data/gfx/objets3d/trou1.3d", {2, 1, 2}, {1, 1, 1}, 0},
        {&boardObjects.hole2, "zip:data.pak,data/gfx/objets3d/trou2.3d", {2, 1, 2}, {1, 0, 1}, 1},
        {&boardObjects.marble, "zip:data.pak,data/gfx/objets3d/boule80.3d", {2, 2, 2}, {1, 1, 1}, 0},
        {&boardObjects.bonus, "zip:data.pak,data/gfx/objets3d/bonus.3d", {2, 2, 2}, {2, 2, 2}, 0},
    };
    // Models already loaded are freed first; after a failure, the ones loaded so far stay until
    // FreeBoardObjects.
    FreeBoardObjects();
    for (const BoardModelSpec& spec : specs) {
        if (!LoadModel3D(spec.path, spec.model, spec.centre[0], spec.centre[1], spec.centre[2],
                         spec.scale[0], spec.scale[1], spec.scale[2])) {
            fprintf(stderr, "Fichier 3D %s introuvable\n", spec.path);
            return 0;
        }
        if (spec.faceNormals)
            ComputeFaceNormals(spec.model);
        else
            ComputeVertexNormals(spec.model);
    }
    return 1;
}

void FreeBoardObjects()
{
    FreeModel3D(&boardObjects.hollow);
    FreeModel3D(&boardObjects.bump);
    FreeModel3D(&boardObjects.hole1);
    FreeModel3D(&boardObjects.hole2);
    FreeModel3D(&boardObjects.marble);
    FreeModel3D(&boardObjects.bonus);
}
