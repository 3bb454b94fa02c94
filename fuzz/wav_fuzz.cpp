// Sound effects: the WAV checks, then MikMod's sample loader (on SDL's
// dummy audio device) for what passes, and a short mix of the sample.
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
    SDL_RWops* rw = SDL_RWFromConstMem(data, (int)size);
    SAMPLE* sample = SDLMikMod_LoadSampleRW(rw);
    SDL_RWclose(rw);
    if (sample) {
        SDLMikMod_Lock();
        SBYTE voice = Sample_Play(sample, 0, SFX_CRITICAL);
        SDLMikMod_Unlock();
        SDL_Delay(1);  // the mixing thread takes its turn
        SDLMikMod_Lock();
        // Freed under a playing voice, the sample would still be mixed.
        if (voice >= 0)
            Voice_Stop(voice);
        Sample_Free(sample);
        SDLMikMod_Unlock();
    }
    return 0;
}
