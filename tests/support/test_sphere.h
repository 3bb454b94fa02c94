// A sphere fitted into the unit cube for the drawing tests, wound like the
// game's meshes: clockwise seen from inside, the side the backdrop and the
// board's round pieces are looked at from. Normals are left to the caller.
#ifndef KV_TESTS_SUPPORT_TEST_SPHERE_H
#define KV_TESTS_SUPPORT_TEST_SPHERE_H

#include <math.h>
#include <stdlib.h>

#include "render/model3d.h"

inline void MakeTestSphere(Model3D* m, int slices, int stacks)
{
    m->vertexCount = (stacks + 1) * (slices + 1);
    m->triangleCount = stacks * slices * 2;
    m->positions = (float*)malloc(sizeof(float) * 3 * m->vertexCount);
    m->texCoords = (float*)malloc(sizeof(float) * 2 * m->vertexCount);
    m->triangles = (int*)malloc(sizeof(int) * 3 * m->triangleCount);
    m->faceNormals = m->vertexNormals = nullptr;
    for (int i = 0; i <= stacks; ++i)
        for (int j = 0; j <= slices; ++j) {
            const float t = (float)M_PI * i / stacks, p = 2 * (float)M_PI * j / slices;
            float* v = &m->positions[(i * (slices + 1) + j) * 3];
            v[0] = 0.5f + 0.5f * sinf(t) * cosf(p);
            v[1] = 0.5f + 0.5f * cosf(t);
            v[2] = 0.5f + 0.5f * sinf(t) * sinf(p);
            m->texCoords[(i * (slices + 1) + j) * 2] = (float)j / slices;
            m->texCoords[(i * (slices + 1) + j) * 2 + 1] = (float)i / stacks;
        }
    int* tri = m->triangles;
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const int a = i * (slices + 1) + j, b = a + 1, c = a + slices + 1, d = c + 1;
            const int quads[2][3] = {{a, c, b}, {b, c, d}};
            for (const auto& q : quads)
                for (int k = 0; k < 3; ++k)
                    *tri++ = q[k];
        }
}

#endif
