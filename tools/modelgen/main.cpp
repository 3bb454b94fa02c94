// modelgen: builds the .3d models the game loads.
//
//   modelgen OUTDIR    writes OUTDIR/data/gfx/objets3d/*.3d
#include "tools/modelgen/models.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: modelgen OUTDIR\n");
        return 2;
    }
    // The output tree is appended to OUTDIR, so OUTDIR itself must be given without a trailing
    // model path.
    std::string dir = std::string(argv[1]) + "/data/gfx/objets3d/";
    // Each model is generated in full here before the first file is written.
    struct {
        const char* name;
        Mesh3D mesh;
    } models[] = {
        {"creux.3d", MakeHollow()},     {"bosse.3d", MakeBump()},
        {"trou1.3d", MakeHoleWall()},   {"trou2.3d", MakeHoleTop()},
        {"boule80.3d", MakeSphere(32, 16)}, {"bonus.3d", MakeBonusStar()},
        {"logo.3d", MakeLogo()},
    };
    // Stops at the first write that fails and returns 1. Files already written are left in place.
    for (auto& model : models) {
        if (!WriteMesh3D(dir + model.name, model.mesh)) {
            fprintf(stderr, "modelgen: cannot write %s%s\n", dir.c_str(), model.name);
            return 1;
        }
    }
    return 0;
}
