// artgen: draws every image the game loads from data.pak, and the light file
// of the theme, procedurally and deterministically (same bytes every run,
// whatever the number of threads).
//
//   artgen OUTDIR [--jobs N]    writes OUTDIR/data/gfx/...; N threads, by
//                               default one per processor
#include "tools/artgen/art.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

static int Usage()
{
    fprintf(stderr, "usage: artgen OUTDIR [--jobs N]\n");
    return 2;
}

int main(int argc, char** argv)
{
    int threads = (int)std::thread::hardware_concurrency();
    if (threads < 1)
        threads = 1;
    if (argc == 4 && strcmp(argv[2], "--jobs") == 0) {
        char* end = nullptr;
        long n = strtol(argv[3], &end, 10);
        if (*argv[3] == '\0' || *end != '\0' || n < 1 || n > 256)
            return Usage();
        threads = (int)n;
    } else if (argc != 2) {
        return Usage();
    }
    std::string root = argv[1];

    ArtList list;
    AddThemeArt(list);
    AddFloorStrips(list);
    AddBallArt(list);
    AddScreenArt(list);
    std::string failed;
    if (WriteThemeIni(root, failed))
        DrawImages(root, list, threads, failed);
    if (!failed.empty()) {
        fprintf(stderr, "artgen: cannot write %s/%s\n", root.c_str(), failed.c_str());
        return 1;
    }
    return 0;
}
