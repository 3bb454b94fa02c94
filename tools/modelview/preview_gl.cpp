/*
 * Loads a mesh, rescales each axis into the preview's space, flips the v texture coordinate and
 * derives face and welded vertex normals; it also turns image files into mipmapped GL textures and
 * sends fitted models as immediate-mode triangles. LoadFittedModel fixes the order: read, fit
 * every axis, flip v, then compute normals from the fitted positions, so the normals follow any
 * uneven per-axis scaling. EmitModel reads the mesh and normal arrays that LoadFittedModel filled,
 * and both GL functions need a current GL context.
 */
#include "tools/modelview/preview_gl.h"

#include <GL/glu.h>
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Maps one axis through p' = ((p - c) * k + 1) / 2. centreCode picks c: -1 is the axis minimum, 0
// is zero, 1 is the axis maximum, 2 is the midpoint, and any other code is the minimum over all
// axes. scaleCode picks k: 1 uses this axis's span, 2 the span over all axes, and anything else
// leaves k at 1. Example: an axis spanning 2..6 with codes 2 and 1 gives c = 4 and k = 0.5, so 2
// maps to 0 and 6 maps to 1.
static void FitAxis(Mesh3D& mesh, int axis, int centreCode, int scaleCode, float overallMin, float overallMax)
{
    float lo = 10000, hi = -10000;
    for (int i = 0; i < mesh.VertexCount(); i++) {
        lo = std::min(lo, mesh.positions[i * 3 + axis]);
        hi = std::max(hi, mesh.positions[i * 3 + axis]);
    }
    float c = centreCode == -1 ? lo : centreCode == 0 ? 0 : centreCode == 1 ? hi
            : centreCode == 2 ? lo + (hi - lo) * 0.5f : overallMin;
    float k = scaleCode == 1 ? 2 / (hi - lo) : scaleCode == 2 ? 2 / (overallMax - overallMin) : 1;
    for (int i = 0; i < mesh.VertexCount(); i++) {
        float& p = mesh.positions[i * 3 + axis];
        p = ((p - c) * k + 1) * 0.5f;
    }
}

// The length of n is twice the triangle's area, and the winding of a, b, c sets its direction.
static void Cross(const float* a, const float* b, const float* c, float* n)
{
    float ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    n[0] = ab[1] * ac[2] - ab[2] * ac[1];
    n[1] = ab[2] * ac[0] - ab[0] * ac[2];
    n[2] = ab[0] * ac[1] - ab[1] * ac[0];
}

static void Normalise(float* n)
{
    float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l > 0)
        for (int k = 0; k < 3; k++)
            n[k] /= l;
}

static void ComputeNormals(FittedModel& model)
{
    const Mesh3D& m = model.mesh;
    int tris = m.TriangleCount();
    // Raw cross products stay unnormalised so the vertex sums below weight each triangle by its
    // area.
    std::vector<float> raw(tris * 3);
    for (int t = 0; t < tris; t++) {
        const int* tri = &m.triangles[t * 3];
        Cross(&m.positions[tri[0] * 3], &m.positions[tri[1] * 3], &m.positions[tri[2] * 3], &raw[t * 3]);
    }
    model.faceNormals = raw;
    for (int t = 0; t < tris; t++)
        Normalise(&model.faceNormals[t * 3]);
    // Welds by position: each vertex sums the raw normal of every triangle that has a corner
    // within 1e-7 of it on all three axes, so copies split at texture seams share one normal; the
    // cost is vertices times triangles.
    model.vertexNormals.assign(m.VertexCount() * 3, 0.0f);
    for (int i = 0; i < m.VertexCount(); i++) {
        const float* p = &m.positions[i * 3];
        float* n = &model.vertexNormals[i * 3];
        for (int t = 0; t < tris; t++) {
            for (int corner = 0; corner < 3; corner++) {
                const float* q = &m.positions[m.triangles[t * 3 + corner] * 3];
                if (std::fabs(p[0] - q[0]) < 1e-7f && std::fabs(p[1] - q[1]) < 1e-7f && std::fabs(p[2] - q[2]) < 1e-7f) {
                    for (int k = 0; k < 3; k++)
                        n[k] += raw[t * 3 + k];
                    break;
                }
            }
        }
        Normalise(n);
    }
}

bool LoadFittedModel(const std::string& path, const int centre[3], const int scale[3], FittedModel& model)
{
    std::string error;
    if (!ReadMesh3D(path, model.mesh, error)) {
        fprintf(stderr, "modelview: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    Mesh3D& m = model.mesh;
    // One range over every coordinate of every axis, used by the shared-origin centre code and
    // scale code 2 so those axes keep their proportions.
    float lo = 10000, hi = -10000;
    for (float p : m.positions) {
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    for (int axis = 0; axis < 3; axis++)
        FitAxis(m, axis, centre[axis], scale[axis], lo, hi);
    for (int i = 0; i < m.VertexCount(); i++)
        m.texCoords[i * 2 + 1] = 1 - m.texCoords[i * 2 + 1];
    ComputeNormals(model);
    return true;
}

GLuint LoadPreviewTexture(const std::string& path, bool repeat, bool shadow)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        fprintf(stderr, "modelview: cannot load %s\n", path.c_str());
        return 0;
    }
    // Red sits in the lowest byte, so on a little-endian machine the bytes lie as R, G, B, A, the
    // layout GL_RGBA with GL_UNSIGNED_BYTE reads; Rshift stays 0 from the zero initialisation.
    SDL_PixelFormat format = {};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = 0x000000FF;
    format.Gmask = 0x0000FF00;
    format.Bmask = 0x00FF0000;
    format.Amask = 0xFF000000;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Ashift = 24;
    format.alpha = 255;
    SDL_Surface* rgba = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return 0;
    // Copies row by row because the surface pitch may exceed w * 4, while the buffer is tightly
    // packed.
    std::vector<unsigned char> pixels(rgba->w * rgba->h * 4);
    for (int y = 0; y < rgba->h; y++) {
        const unsigned char* row = (const unsigned char*)rgba->pixels + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, pixels.begin() + y * rgba->w * 4);
    }
    if (shadow) {
        // Alpha becomes 255 minus the mean of R, G and B, so white turns transparent; grey 102,
        // 102, 102 gives 153. The colour is then set to black.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i + 3] = (unsigned char)(255 - (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3);
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
        }
    }
    GLuint name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_FreeSurface(rgba);
    return name;
}

// Negates each normal and sends it before glVertex3f, since a vertex takes the current normal.
// Only u is multiplied by uScale, which repeats the texture across u when wrapping is set to
// repeat.
void EmitModel(const FittedModel& model, const float scale[3], const float offset[3], bool faceNormals, float uScale)
{
    const Mesh3D& m = model.mesh;
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < m.TriangleCount(); t++) {
        if (faceNormals) {
            const float* n = &model.faceNormals[t * 3];
            glNormal3f(-n[0], -n[1], -n[2]);
        }
        for (int corner = 0; corner < 3; corner++) {
            int i = m.triangles[t * 3 + corner];
            if (!faceNormals) {
                const float* n = &model.vertexNormals[i * 3];
                glNormal3f(-n[0], -n[1], -n[2]);
            }
            glTexCoord2f(m.texCoords[i * 2] * uScale, m.texCoords[i * 2 + 1]);
            const float* p = &m.positions[i * 3];
            glVertex3f(p[0] * scale[0] + offset[0], p[1] * scale[1] + offset[1], p[2] * scale[2] + offset[2]);
        }
    }
    glEnd();
}
