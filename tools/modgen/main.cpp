// modgen OUTDIR: writes the game's five music modules (FastTracker 2 modules
// under the game's ".zik" names), instruments synthesised here, music
// written out in songs.cpp. The output is the same on every run.
#include "tools/modgen/arrange.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: modgen OUTDIR\n");
        return 2;
    }
    for (const Song& song : AllSongs()) {
        XmModule module;
        std::string error;
        if (!ArrangeSong(song, module, error)) {
            std::fprintf(stderr, "modgen: %s\n", error.c_str());
            return 1;
        }
        std::vector<uint8_t> bytes = EncodeXm(module);
        std::string path = std::string(argv[1]) + "/" + song.file;
        FILE* f = std::fopen(path.c_str(), "wb");
        bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (f && std::fclose(f) != 0)
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "modgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
