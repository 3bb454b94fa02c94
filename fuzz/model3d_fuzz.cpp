// .3d models: parsing with every fitting code, then both kinds of normals.
// The first byte picks the codes; the rest is the file.
#include "fuzz/fuzz_support.h"

#include "render/model3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    int pick = data[0];
    FitCodes codes = {{(pick & 3) - 1, ((pick >> 2) & 3) - 1, (pick >> 4) & 3},
                      {(pick >> 6) & 3, (pick >> 5) & 3, (pick >> 3) & 3}};
    Model3D model;
    if (ParseModel3D(data + 1, size - 1, "fuzz.3d", &model, &codes)) {
        for (int i = 0; i < model.triangleCount * 3; ++i)
            FUZZ_CHECK(model.triangles[i] >= 0 && model.triangles[i] < model.vertexCount);
        ComputeFaceNormals(&model);
        ComputeVertexNormals(&model);
    }
    FreeModel3D(&model);
    FreeModel3D(&model);
    return 0;
}
