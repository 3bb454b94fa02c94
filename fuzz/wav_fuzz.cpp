// Sound effects: the game's WAV reader, then MikMod loading, playing (a
// little of the mix, pulled here while SDL's dummy device is paused, so
// that every run mixes the same) and freeing what it accepts.
#include "fuzz/fuzz_support.h"

#include <SDL.h>

#include "audio/wav_sample.h"
#include "platform/sdl_mikmod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FUZZ_CHECK(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE) == 0);
        FUZZ_CHECK(SDLMikMod_Init(44100, 1024, 4, 3));
        SDL_PauseAudio(1);
        ready = true;
    }
    char why[128];
    SAMPLE* sample = LoadWavSample(data, size, why, sizeof why);
    if (!sample)
        return 0;
    static short mix[2 * 512];
    SDLMikModLock lock;
    FUZZ_CHECK(sample->handle >= 0 && sample->length > 0);
    SBYTE voice = Sample_Play(sample, 0, SFX_CRITICAL);
    VC_WriteBytes(reinterpret_cast<SBYTE*>(mix), sizeof mix);
    if (voice >= 0)
        Voice_Stop(voice);
    Sample_Free(sample);
    return 0;
}
