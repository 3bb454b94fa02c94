#include "render/sky_sphere.h"

#include <math.h>

SkyMesh skyMesh;

// Below this many texels per pixel a triangle counts as magnified. The
// renderer's own level of detail is an approximation from differences
// between neighbouring pixels, so the bound keeps well clear of 1.
static const float MagnifiedLimit = 0.75f;

void BuildSkyMesh(SkyMesh* mesh, const Model3D* model, float scale, float shift, float uScale,
                  float vScale)
{
    FreeSkyMesh(mesh);
    const int count = model->vertexCount > 0 ? model->vertexCount : 0;
    mesh->positions.resize((size_t)count * 3);
    mesh->texCoords.resize((size_t)count * 2);
    for (int v = 0; v < count; ++v) {
        for (int k = 0; k < 3; ++k)
            mesh->positions[v * 3 + k] = model->positions[v * 3 + k] * scale + shift;
        mesh->texCoords[v * 2] = uScale * model->texCoords[v * 2];
        mesh->texCoords[v * 2 + 1] = vScale * model->texCoords[v * 2 + 1];
    }
    for (int t = 0; t < model->triangleCount; ++t) {
        const int* corner = &model->triangles[t * 3];
        if (corner[0] < 0 || corner[0] >= count || corner[1] < 0 || corner[1] >= count
            || corner[2] < 0 || corner[2] >= count)
            continue;
        for (int k = 0; k < 3; ++k)
            mesh->triangles.push_back((GLuint)corner[k]);
    }
}

void FreeSkyMesh(SkyMesh* mesh)
{
    *mesh = SkyMesh();
}

// ---------------------------------------------------------------------------
// How much a triangle shrinks its texture
// ---------------------------------------------------------------------------

// The screen gradient of a value given at the three vertices.
struct Gradient {
    float x, y;
};

static Gradient GradientOf(const float value[3], const float sx[3], const float sy[3], float area)
{
    const float a1 = value[1] - value[0], a2 = value[2] - value[0];
    const float e1x = sx[1] - sx[0], e1y = sy[1] - sy[0];
    const float e2x = sx[2] - sx[0], e2y = sy[2] - sy[0];
    return {(a1 * e2y - a2 * e1y) / area, (a2 * e1x - a1 * e2x) / area};
}

// With perspective a texture coordinate u is P / Q, P = u / w and Q = 1 / w
// both linear on the screen. Its derivative (P' Q - P Q') / Q^2 has a
// numerator linear on the screen, so largest at a vertex, where it is
// (P' - u Q') / w; the denominator is smallest where w is largest.
float TriangleTexelsPerPixel(const float clip[3][4], const float texel[3][2], float width,
                             float height)
{
    float sx[3], sy[3], q[3], pu[3], pv[3], wMax = 0;
    for (int i = 0; i < 3; ++i) {
        const float w = clip[i][3];
        if (!(w > 1e-6f))
            return INFINITY;
        q[i] = 1.0f / w;
        sx[i] = (clip[i][0] * q[i] + 1.0f) * 0.5f * width;
        sy[i] = (clip[i][1] * q[i] + 1.0f) * 0.5f * height;
        pu[i] = texel[i][0] * q[i];
        pv[i] = texel[i][1] * q[i];
        wMax = fmaxf(wMax, w);
    }
    const float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (!(fabsf(area) > 1e-6f))
        return INFINITY;
    const Gradient dq = GradientOf(q, sx, sy, area);
    const Gradient du = GradientOf(pu, sx, sy, area), dv = GradientOf(pv, sx, sy, area);
    float ux = 0, uy = 0, vx = 0, vy = 0;
    for (int i = 0; i < 3; ++i) {
        ux = fmaxf(ux, fabsf(q[i] * (du.x - texel[i][0] * dq.x)));
        uy = fmaxf(uy, fabsf(q[i] * (du.y - texel[i][0] * dq.y)));
        vx = fmaxf(vx, fabsf(q[i] * (dv.x - texel[i][1] * dq.x)));
        vy = fmaxf(vy, fabsf(q[i] * (dv.y - texel[i][1] * dq.y)));
    }
    const float across = sqrtf(ux * ux + vx * vx), down = sqrtf(uy * uy + vy * vy);
    const float bound = fmaxf(across, down) * wMax * wMax;
    return isfinite(bound) ? bound : INFINITY;
}

// Vertices are snapped to a fine grid before a renderer decides the
// winding: twice the area in pixels must stand clear of what that can move.
static bool ClearlyWound(const float x[3], const float y[3], float* twiceArea)
{
    *twiceArea = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    float perimeter = 0;
    for (int i = 0; i < 3; ++i)
        perimeter += hypotf(x[(i + 1) % 3] - x[i], y[(i + 1) % 3] - y[i]);
    return fabsf(*twiceArea) > 0.02f * perimeter + 0.01f;
}

bool TriangleMayShow(const float clip[3][4], float width, float height, GLenum cullMode)
{
    for (int axis = 0; axis < 3; ++axis) {
        bool beyond = true, before = true;
        for (int k = 0; k < 3; ++k) {
            beyond = beyond && clip[k][axis] > clip[k][3];
            before = before && clip[k][axis] < -clip[k][3];
        }
        if (beyond || before)
            return false;
    }
    if (cullMode == GL_FRONT_AND_BACK)
        return false;
    if (cullMode != GL_BACK && cullMode != GL_FRONT)
        return true;
    float x[3], y[3];
    for (int k = 0; k < 3; ++k) {
        if (!(clip[k][3] > 1e-6f))
            return true;  // cut by the eye's plane: its winding on screen is not this one
        x[k] = (clip[k][0] / clip[k][3] + 1.0f) * 0.5f * width;
        y[k] = (clip[k][1] / clip[k][3] + 1.0f) * 0.5f * height;
    }
    float twiceArea;
    if (!ClearlyWound(x, y, &twiceArea))
        return true;
    const bool backFacing = twiceArea > 0;  // front faces wind clockwise
    return cullMode == GL_BACK ? !backFacing : backFacing;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

static void Multiply(const float a[16], const float b[16], float out[16])
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
}

static void TransformVertices(SkyMesh* mesh)
{
    float modelview[16], projection[16], both[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    Multiply(projection, modelview, both);
    const size_t count = mesh->positions.size() / 3;
    mesh->clip.resize(count * 4);
    for (size_t v = 0; v < count; ++v) {
        const float* p = &mesh->positions[v * 3];
        for (int row = 0; row < 4; ++row)
            mesh->clip[v * 4 + row] = both[row] * p[0] + both[4 + row] * p[1]
                + both[8 + row] * p[2] + both[12 + row];
    }
}

// Fills mesh->shown with the triangles that may show, in the model's order,
// and mesh->magnified with a flag for each; with no texture size given none
// counts as magnified.
static void SelectTriangles(SkyMesh* mesh, GLenum cullMode, float textureWidth,
                            float textureHeight)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float width = (float)viewport[2], height = (float)viewport[3];
    TransformVertices(mesh);
    mesh->shown.clear();
    mesh->magnified.clear();
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        float clip[3][4], texel[3][2];
        for (int k = 0; k < 3; ++k) {
            const GLuint v = mesh->triangles[t + k];
            for (int c = 0; c < 4; ++c)
                clip[k][c] = mesh->clip[v * 4 + c];
            texel[k][0] = mesh->texCoords[v * 2] * textureWidth;
            texel[k][1] = mesh->texCoords[v * 2 + 1] * textureHeight;
        }
        if (!TriangleMayShow(clip, width, height, cullMode))
            continue;
        mesh->shown.insert(mesh->shown.end(), &mesh->triangles[t], &mesh->triangles[t] + 3);
        mesh->magnified.push_back(textureWidth > 0 && textureHeight > 0
                                  && TriangleTexelsPerPixel(clip, texel, width, height)
                                         < MagnifiedLimit);
    }
}

// Runs of triangles in the model's order, so that wherever two overlap (no
// culling, no depth test) the same one ends on top as with a single draw.
// Where the texture is magnified the mipmapped filter samples the base level
// with the magnification filter, which is all the magnified runs ask for.
static void DrawRuns(const SkyMesh* mesh, GLint minFilter, GLint magFilter)
{
    const size_t count = mesh->magnified.size();
    for (size_t start = 0, end; start < count; start = end) {
        const bool magnified = mesh->magnified[start];
        for (end = start + 1; end < count && (bool)mesh->magnified[end] == magnified; ++end) {
        }
        if (magnified)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, magFilter);
        glDrawElements(GL_TRIANGLES, (GLsizei)((end - start) * 3), GL_UNSIGNED_INT,
                       &mesh->shown[start * 3]);
        if (magnified)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    }
}

void DrawSkyMesh(SkyMesh* mesh)
{
    glFrontFace(GL_CW);
    if (mesh->triangles.empty())
        return;
    GLint minFilter = 0, magFilter = 0, width = 0, height = 0, cullMode = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (glIsEnabled(GL_CULL_FACE))
        glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    const bool mipmapped = minFilter != GL_NEAREST && minFilter != GL_LINEAR;
    SelectTriangles(mesh, (GLenum)cullMode, mipmapped ? (float)width : 0.0f,
                    mipmapped ? (float)height : 0.0f);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh->positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, mesh->texCoords.data());
    DrawRuns(mesh, minFilter, magFilter);
    glPopClientAttrib();
}
