// modrender MODULE OUT.wav [VOLUME [EXTRA_SECONDS]]
//
// Plays MODULE through MikMod's software mixer with the game's settings
// (44100 Hz, 16-bit stereo, interpolating high-quality mixer, player volume
// VOLUME, 31 by default: the game's full music volume) and writes the mix to
// OUT.wav. Rendering stops when the song comes back round to its start, then
// goes on for EXTRA_SECONDS (default 0) so the seam can be heard. Prints the
// song's length in seconds.
#include <mikmod.h>

#include <cstdio>
#include <cstdlib>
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

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: modrender MODULE OUT.wav [VOLUME [EXTRA_SECONDS]]\n");
        return 2;
    }
    int volume = argc > 3 ? std::atoi(argv[3]) : 31;
    double extra = argc > 4 ? std::atof(argv[4]) : 0.0;
    const int rate = 44100;

    MikMod_RegisterDriver(&drv_nos);
    MikMod_RegisterAllLoaders();
    md_mixfreq = rate;
    md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_16BITS | DMODE_STEREO | DMODE_INTERP | DMODE_HQMIXER;
    if (MikMod_Init("")) {
        std::fprintf(stderr, "modrender: %s\n", MikMod_strerror(MikMod_errno));
        return 1;
    }
    MODULE* module = Player_Load(argv[1], 64, 0);
    if (!module) {
        std::fprintf(stderr, "modrender: %s: %s\n", argv[1], MikMod_strerror(MikMod_errno));
        MikMod_Exit();
        return 1;
    }
    module->wrap = 1;
    module->initvolume = static_cast<UBYTE>(volume);
    MikMod_SetNumVoices(-1, 4);
    MikMod_EnableOutput();
    Player_Start(module);
    Player_SetVolume(static_cast<SWORD>(volume));

    std::vector<short> pcm;
    const int chunk = 512;  // frames
    short buffer[chunk * 2];
    int lastPosition = 0;
    long songFrames = -1, endFrames = -1;
    const long limit = 600L * rate;
    while (static_cast<long>(pcm.size() / 2) < limit) {
        VC_WriteBytes(reinterpret_cast<SBYTE*>(buffer), sizeof buffer);
        pcm.insert(pcm.end(), buffer, buffer + chunk * 2);
        int position = module->sngpos;
        long frames = static_cast<long>(pcm.size() / 2);
        if (songFrames < 0 && position < lastPosition) {
            songFrames = frames - chunk;
            endFrames = songFrames + static_cast<long>(extra * rate);
        }
        lastPosition = position;
        if (endFrames >= 0 && frames >= endFrames)
            break;
    }
    pcm.resize(static_cast<size_t>((endFrames >= 0 ? endFrames : static_cast<long>(pcm.size() / 2)) * 2));
    Player_Stop();
    Player_Free(module);
    MikMod_Exit();
    std::printf("%.2f\n", songFrames < 0 ? -1.0 : static_cast<double>(songFrames) / rate);
    return WriteStereoWav(argv[2], pcm, rate) ? 0 : 1;
}
