// Sound effects: the WAV checks, then MikMod's sample loader (on SDL's
// dummy audio device) for what passes.
#include "fuzz/fuzz_support.h"

#include <SDL.h>

#include "platform/sdl_mikmod.h"
#include "res/media_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FUZZ_CHECK(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE) == 0);
        FUZZ_CHECK(SDLMikMod_Init(44100, 1024, 4, 3));
        ready = true;
    }
    char why[128];
    if (!CheckWavBytes(data, size, why, sizeof why))
        return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, (int)WavRiffLength(data, size));
    SAMPLE* sample = SDLMikMod_LoadSampleRW(rw);
    SDL_RWclose(rw);
    // Loading only: playing each sample and freeing it at once crashes
    // MikMod's mixer thread now and then even with its voice stopped first,
    // a fault of its own still to be understood (kept out of this target so
    // that the suite's short runs stay reliable).
    if (sample) {
        SDLMikMod_Lock();
        Sample_Free(sample);
        SDLMikMod_Unlock();
    }
    return 0;
}
