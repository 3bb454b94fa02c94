// The audio glue: MikMod mixes music and effects in software, SDL's audio
// callback pulls the mixed bytes, and modules and samples load from SDL read
// streams (so they can come straight out of data.pak).
//
// Threads: SDL runs the callback on its own thread while holding its audio
// lock. Every call the game makes into MikMod's player or sample functions
// (Player_*, Sample_*, and reading a MODULE's fields) must be made between
// SDLMikMod_Lock and SDLMikMod_Unlock, which take that same SDL audio lock.
// MikMod's own MikMod_Lock is not used: the player functions take it
// internally and it is not recursive.
#ifndef KV_PLATFORM_SDL_MIKMOD_H
#define KV_PLATFORM_SDL_MIKMOD_H

#include <mikmod.h>

struct SDL_RWops;

// Opens the audio device and starts MikMod on it. frequency is the mixing
// rate asked of the device (the device's actual rate is used for mixing);
// bufferFrames the device buffer in sample frames (rounded to a power of
// two); effectVoices the number of voices kept for sound effects;
// mixerQuality bit 0 turns on interpolation, bit 1 the high-quality mixer.
// Returns 1 when audio output works, 0 when the game has to stay silent
// (no device, or MikMod refused). SDL's audio subsystem must be initialised,
// or is initialised here if it is not.
int SDLMikMod_Init(int frequency, int bufferFrames, int effectVoices, int mixerQuality);

// 1 between a successful SDLMikMod_Init and SDLMikMod_Quit.
int SDLMikMod_IsReady(void);

// Load a module from a stream, which stays open (the caller closes it). Null
// on failure, with MikMod_errno set, or when not ready. Samples have no such
// way in: MikMod's WAV reader trusts a file too far (audio/wav_sample.cpp).
MODULE* SDLMikMod_LoadModuleRW(SDL_RWops* stream);

// Stops output and MikMod; free every module and sample before. Safe to call
// twice or after a failed SDLMikMod_Init.
void SDLMikMod_Quit(void);

// Hold off the mixing thread while the game touches the player. Nestable
// (SDL's audio lock is recursive); no-ops when not ready.
void SDLMikMod_Lock(void);
void SDLMikMod_Unlock(void);

// Scoped form of the pair above.
struct SDLMikModLock {
    SDLMikModLock() { SDLMikMod_Lock(); }
    ~SDLMikModLock() { SDLMikMod_Unlock(); }
    SDLMikModLock(const SDLMikModLock&) = delete;
    SDLMikModLock& operator=(const SDLMikModLock&) = delete;
};

#endif
