/*
 * Both renderers pull the mix straight from MikMod's software mixer into a vector of interleaved
 * stereo shorts, one chunk at a time for a module and in one call for an effect. StartOfflineMixer
 * must run before any render and StopOfflineMixer after. RenderModule takes ownership of the
 * module it is given and frees it.
 */
#include "tools/modrender/render.h"

#include <cstdio>

namespace {

bool RenderModule(MODULE* module, int volume, double extraSeconds, std::vector<short>& pcm, long& songFrames)
{
    // With wrap set the player starts over at position 0 after the last one, which is how the end
    // of a pass is detected below.
    module->wrap = 1;
    module->initvolume = static_cast<UBYTE>(volume);
    MikMod_SetNumVoices(-1, 4);
    MikMod_EnableOutput();
    Player_Start(module);
    Player_SetVolume(static_cast<SWORD>(volume));

    pcm.clear();
    const int chunk = 512;  // frames
    short buffer[chunk * 2];
    int lastPosition = 0;
    long endFrames = -1;
    songFrames = -1;
    // Ten minutes: 600 × 44100 = 26,460,000 frames, a cap for songs that never wrap.
    const long limit = 600L * kMixRate;
    while (static_cast<long>(pcm.size() / 2) < limit) {
        VC_WriteBytes(reinterpret_cast<SBYTE*>(buffer), sizeof buffer);
        pcm.insert(pcm.end(), buffer, buffer + chunk * 2);
        int position = module->sngpos;
        long frames = static_cast<long>(pcm.size() / 2);
        // The position falls below the last one only when the song restarts. The pass is taken to
        // end where this chunk began, so it is exact to 512 frames (about 11.6 ms).
        if (songFrames < 0 && position < lastPosition) {
            songFrames = frames - chunk;
            endFrames = songFrames + static_cast<long>(extraSeconds * kMixRate);
        }
        lastPosition = position;
        if (endFrames >= 0 && frames >= endFrames)
            break;
    }
    // Trims the last chunk's overshoot, e.g. songFrames 441000 with 2 extra seconds keeps exactly
    // 529200 frames.
    if (endFrames >= 0)
        pcm.resize(static_cast<size_t>(endFrames * 2));
    Player_Stop();
    Player_Free(module);
    MikMod_DisableOutput();
    return true;
}

}  // namespace

bool StartOfflineMixer()
{
    // The driver and loaders are registered only on the first call.
    static bool registered = false;
    if (!registered) {
        MikMod_RegisterDriver(&drv_nos);
        MikMod_RegisterAllLoaders();
        registered = true;
    }
    md_device = 0;
    md_mixfreq = kMixRate;
    md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_16BITS | DMODE_STEREO | DMODE_INTERP | DMODE_HQMIXER;
    if (MikMod_Init("")) {
        std::fprintf(stderr, "MikMod: %s\n", MikMod_strerror(MikMod_errno));
        return false;
    }
    return true;
}

void StopOfflineMixer()
{
    MikMod_Exit();
}

bool RenderModuleFile(const char* path, int volume, double extraSeconds, std::vector<short>& pcm, long& songFrames)
{
    MODULE* module = Player_Load(path, 64, 0);
    if (!module) {
        std::fprintf(stderr, "%s: %s\n", path, MikMod_strerror(MikMod_errno));
        return false;
    }
    return RenderModule(module, volume, extraSeconds, pcm, songFrames);
}

bool RenderModuleMemory(const std::vector<uint8_t>& bytes, int volume, std::vector<short>& pcm, long& songFrames)
{
    MODULE* module = Player_LoadMem(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 64, 0);
    if (!module) {
        std::fprintf(stderr, "module: %s\n", MikMod_strerror(MikMod_errno));
        return false;
    }
    return RenderModule(module, volume, 0.0, pcm, songFrames);
}

bool RenderEffectFile(const char* path, std::vector<short>& pcm)
{
    SAMPLE* sample = Sample_Load(path);
    if (!sample) {
        std::fprintf(stderr, "%s: %s\n", path, MikMod_strerror(MikMod_errno));
        return false;
    }
    sample->panning = 128;
    sample->volume = 63;
    MikMod_SetNumVoices(-1, 4);
    MikMod_EnableOutput();
    Sample_Play(sample, 0, SFX_CRITICAL);
    // Length converted to mix frames plus half a second of tail. A sample of 22050 frames at speed
    // 22050 gives 44100 + 22050 = 66150 frames.
    long frames = static_cast<long>(sample->length) * kMixRate / static_cast<long>(sample->speed) + kMixRate / 2;
    pcm.assign(static_cast<size_t>(frames) * 2, 0);
    // The size is in bytes: two per short.
    VC_WriteBytes(reinterpret_cast<SBYTE*>(pcm.data()), static_cast<ULONG>(pcm.size() * 2));
    MikMod_DisableOutput();
    Sample_Free(sample);
    return true;
}
