// modgen OUTDIR: writes the game's five music modules (FastTracker 2 modules
// under the game's ".zik" names), instruments synthesised here, music
// written out in songs.cpp. The output is the same on every run.
//
// Each song is mastered as the game plays it: rendered once through MikMod at
// the game's full music volume, measured, and all its samples scaled by the
// gain that brings it to the target loudness. The gain is rounded to tenths
// of a decibel, so the bytes stay the same from build to build. (Not through
// the XM global volume: MikMod makes that the player volume, which would undo
// the game's fades.)
#include "tools/audiokit/loudness.h"
#include "tools/modgen/arrange.h"
#include "tools/modrender/render.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const double kTargetLufs = -16.0;
const int kGameMusicVolume = 31;  // the player volume of the game's music at full volume

bool Encode(const Song& song, double gainDb, std::vector<uint8_t>& bytes)
{
    XmModule module;
    std::string error;
    if (!ArrangeSong(song, module, error)) {
        std::fprintf(stderr, "modgen: %s\n", error.c_str());
        return false;
    }
    double gain = std::pow(10.0, gainDb / 20.0);
    for (XmInstrument& in : module.instruments) {
        for (int16_t& x : in.data) {
            long v = std::lround(x * gain);
            x = static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
        }
    }
    bytes = EncodeXm(module);
    return true;
}

bool Measure(const std::vector<uint8_t>& bytes, LoudnessReport& report)
{
    std::vector<short> pcm;
    long songFrames = -1;
    if (!RenderModuleMemory(bytes, kGameMusicVolume, pcm, songFrames) || songFrames <= 0)
        return false;
    report = MeasureLoudness(pcm.data(), static_cast<size_t>(songFrames), kMixRate);
    return true;
}

// Samples are made with their peaks at 0.95 of full scale, so the gain may
// only lower them; a song too quiet even so is reported and left as it is.
bool Master(const Song& song, std::vector<uint8_t>& bytes)
{
    LoudnessReport full;
    if (!Encode(song, 0.0, bytes) || !Measure(bytes, full)) {
        std::fprintf(stderr, "modgen: %s: cannot render the song to master it\n", song.file);
        return false;
    }
    double gainDb = std::round(10.0 * (kTargetLufs - full.integratedLufs)) / 10.0;
    if (gainDb > 0.0) {
        std::fprintf(stderr, "modgen: warning: %s reaches only %.1f LUFS\n", song.file, full.integratedLufs);
        gainDb = 0.0;
    }
    if (!Encode(song, gainDb, bytes))
        return false;
    LoudnessReport mastered;
    if (Measure(bytes, mastered))
        std::printf("%s: gain %.1f dB, %.1f LUFS, true peak %.1f dBTP, %.1f %% above 5 kHz\n", song.file, gainDb,
                    mastered.integratedLufs, mastered.truePeakDb, 100.0 * mastered.highShare);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: modgen OUTDIR\n");
        return 2;
    }
    if (!StartOfflineMixer())
        return 1;
    int status = 0;
    for (const Song& song : AllSongs()) {
        std::vector<uint8_t> bytes;
        if (!Master(song, bytes)) {
            status = 1;
            break;
        }
        std::string path = std::string(argv[1]) + "/" + song.file;
        FILE* f = std::fopen(path.c_str(), "wb");
        bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (f && std::fclose(f) != 0)
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "modgen: cannot write %s\n", path.c_str());
            status = 1;
            break;
        }
    }
    StopOfflineMixer();
    return status;
}
