// artgen: draws every image the game loads from data.pak, and the light file
// of the theme, procedurally and deterministically (same bytes every run).
//
//   artgen OUTDIR    writes OUTDIR/data/gfx/... 
#include "tools/artgen/art.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: artgen OUTDIR\n");
        return 2;
    }
    std::string root = argv[1];
    bool ok = DrawThemeArt(root) && DrawFloorStrips(root) && DrawBallArt(root) && DrawScreenArt(root);
    if (!ok) {
        fprintf(stderr, "artgen: cannot write under %s\n", root.c_str());
        return 1;
    }
    return 0;
}
