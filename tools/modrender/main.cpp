// modrender MODULE OUT.wav [VOLUME [EXTRA_SECONDS]]
// modrender --effect SAMPLE.wav OUT.wav
//
// Plays MODULE the way the game's mixer does (player volume VOLUME, 31 by
// default: the game's full music volume) and writes the mix to OUT.wav.
// Rendering stops when the song comes back round to its start, then goes on
// for EXTRA_SECONDS (default 0) so the seam can be heard. Prints the song's
// length in seconds, then its loudness measured over that length.
//
// With --effect, plays one sound effect alone as the game does and prints
// its loudness.
#include "tools/audiokit/loudness.h"
#include "tools/modrender/render.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

static void Put16(FILE* f, unsigned v)
{
    std::fputc(static_cast<int>(v & 0xff), f);
    std::fputc(static_cast<int>((v >> 8) & 0xff), f);
}

static void Put32(FILE* f, unsigned long v)
{
    Put16(f, static_cast<unsigned>(v & 0xffff));
    Put16(f, static_cast<unsigned>(v >> 16));
}

static bool WriteStereoWav(const char* path, const std::vector<short>& pcm, int rate)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    unsigned long bytes = pcm.size() * 2;
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, 2);
    Put32(f, static_cast<unsigned long>(rate));
    Put32(f, static_cast<unsigned long>(rate) * 4);
    Put16(f, 4);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (short s : pcm)
        Put16(f, static_cast<unsigned short>(s));
    return std::fclose(f) == 0;
}

static void PrintLoudness(const std::vector<short>& pcm, long frames)
{
    LoudnessReport r = MeasureLoudness(pcm.data(), static_cast<size_t>(frames), kMixRate);
    std::printf("integrated %.1f LUFS, momentary max %.1f LUFS, true peak %.1f dBTP, sample peak %.1f dBFS, "
                "above 5 kHz %.2f %%\n",
                r.integratedLufs, r.momentaryMaxLufs, r.truePeakDb, r.samplePeakDb, 100.0 * r.highShare);
}

int main(int argc, char** argv)
{
    bool effect = argc == 4 && std::string(argv[1]) == "--effect";
    if (argc < 3 || (!effect && std::string(argv[1]).rfind("--", 0) == 0)) {
        std::fprintf(stderr, "usage: modrender MODULE OUT.wav [VOLUME [EXTRA_SECONDS]]\n"
                             "       modrender --effect SAMPLE.wav OUT.wav\n");
        return 2;
    }
    if (!StartOfflineMixer())
        return 1;
    std::vector<short> pcm;
    long songFrames = -1;
    bool ok;
    if (effect) {
        ok = RenderEffectFile(argv[2], pcm);
        if (ok)
            PrintLoudness(pcm, static_cast<long>(pcm.size() / 2));
    } else {
        int volume = argc > 3 ? std::atoi(argv[3]) : 31;
        double extra = argc > 4 ? std::atof(argv[4]) : 0.0;
        ok = RenderModuleFile(argv[1], volume, extra, pcm, songFrames);
        if (ok) {
            std::printf("%.2f\n", songFrames < 0 ? -1.0 : static_cast<double>(songFrames) / kMixRate);
            PrintLoudness(pcm, songFrames < 0 ? static_cast<long>(pcm.size() / 2) : songFrames);
        }
    }
    StopOfflineMixer();
    if (!ok)
        return 1;
    const char* out = effect ? argv[3] : argv[2];
    if (!WriteStereoWav(out, pcm, kMixRate)) {
        std::fprintf(stderr, "modrender: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
