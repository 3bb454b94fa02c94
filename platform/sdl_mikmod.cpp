// MikMod on SDL 1.2 audio. MikMod runs on its "no sound" driver, which only
// sets up the software mixer; SDL's callback asks that mixer for each buffer
// with VC_WriteBytes. The callback thread holds SDL's audio lock while it
// mixes, and the game holds the same lock (SDLMikMod_Lock) while it calls the
// player, so the two never touch the player at the same time.
#include "platform/sdl_mikmod.h"

#include <SDL.h>

#include <cstdio>

namespace {

struct GlueState {
    int ready;            // device open and MikMod running
    int ownsAudioSystem;  // SDL_INIT_AUDIO was brought up here
};

GlueState glue;

// Pulls exactly len bytes of mixed music and effects.
void MixCallback(void* userData, Uint8* stream, int len)
{
    VC_WriteBytes(reinterpret_cast<SBYTE*>(stream), static_cast<ULONG>(len));
}

int RoundToPowerOfTwo(int frames)
{
    int p = 256;
    while (p < frames && p < 65536)
        p *= 2;
    return p;
}

// Opens the device for 16-bit stereo at the asked rate if it can. A device
// that offers another sample format or channel count is reopened with SDL
// converting for us; only the rate is taken as the device gives it.
bool OpenDevice(int frequency, int bufferFrames, SDL_AudioSpec& obtained)
{
    SDL_AudioSpec wanted;
    SDL_memset(&wanted, 0, sizeof wanted);
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(RoundToPowerOfTwo(bufferFrames));
    wanted.callback = MixCallback;
    if (SDL_OpenAudio(&wanted, &obtained) < 0)
        return false;
    if (obtained.format == AUDIO_S16SYS && obtained.channels == 2 && obtained.freq > 0
        && obtained.freq <= 65535)
        return true;
    SDL_CloseAudio();
    if (SDL_OpenAudio(&wanted, nullptr) < 0)
        return false;
    obtained = wanted;
    return true;
}

void RegisterOnce()
{
    static bool registered = false;
    if (registered)
        return;
    MikMod_RegisterDriver(&drv_nos);
    MikMod_RegisterAllLoaders();
    registered = true;
}

bool StartMikMod(int mixFrequency, int effectVoices, int mixerQuality)
{
    RegisterOnce();
    md_device = 0;
    md_mixfreq = static_cast<UWORD>(mixFrequency);
    md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_16BITS | DMODE_STEREO;
    if (mixerQuality & 1)
        md_mode |= DMODE_INTERP;
    if (mixerQuality & 2)
        md_mode |= DMODE_HQMIXER;
    if (MikMod_Init(""))
        return false;
    if (MikMod_SetNumVoices(-1, effectVoices < 1 ? 1 : effectVoices) || MikMod_EnableOutput()) {
        MikMod_Exit();
        return false;
    }
    return true;
}

// --- A MikMod reader over an SDL read stream --------------------------------

struct RWReader {
    MREADER core;      // first, so an MREADER* is a RWReader*
    SDL_RWops* stream;
    bool atEnd;        // a read came up short, as feof() would say
};

RWReader* AsRW(MREADER* reader)
{
    return reinterpret_cast<RWReader*>(reader);
}

int RWSeek(MREADER* reader, long offset, int whence)
{
    RWReader* r = AsRW(reader);
    r->atEnd = false;
    return SDL_RWseek(r->stream, static_cast<int>(offset), whence) < 0 ? -1 : 0;
}

long RWTell(MREADER* reader)
{
    return SDL_RWtell(AsRW(reader)->stream);
}

BOOL RWRead(MREADER* reader, void* dst, size_t size)
{
    RWReader* r = AsRW(reader);
    if (size == 0)
        return 1;
    size_t got = 0;
    while (got < size) {
        int n = SDL_RWread(r->stream, static_cast<char*>(dst) + got, 1, static_cast<int>(size - got));
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got < size)
        r->atEnd = true;
    return got == size;
}

int RWGet(MREADER* reader)
{
    unsigned char byte;
    return RWRead(reader, &byte, 1) ? byte : EOF;
}

BOOL RWEof(MREADER* reader)
{
    return AsRW(reader)->atEnd;
}

void MakeReader(RWReader& r, SDL_RWops* stream)
{
    SDL_memset(&r, 0, sizeof r);
    r.core.Seek = RWSeek;
    r.core.Tell = RWTell;
    r.core.Read = RWRead;
    r.core.Get = RWGet;
    r.core.Eof = RWEof;
    r.stream = stream;
}

}  // namespace

int SDLMikMod_Init(int frequency, int bufferFrames, int effectVoices, int mixerQuality)
{
    if (glue.ready)
        return 1;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
            return 0;
        glue.ownsAudioSystem = 1;
    }
    SDL_AudioSpec obtained;
    if (!OpenDevice(frequency, bufferFrames, obtained)) {
        SDLMikMod_Quit();
        return 0;
    }
    if (!StartMikMod(obtained.freq, effectVoices, mixerQuality)) {
        SDL_CloseAudio();
        SDLMikMod_Quit();
        return 0;
    }
    glue.ready = 1;
    SDL_PauseAudio(0);
    return 1;
}

int SDLMikMod_IsReady(void)
{
    return glue.ready;
}

MODULE* SDLMikMod_LoadModuleRW(SDL_RWops* stream)
{
    if (!glue.ready || !stream)
        return nullptr;
    RWReader reader;
    MakeReader(reader, stream);
    SDLMikModLock lock;
    return Player_LoadGeneric(&reader.core, 64, 0);
}

void SDLMikMod_Quit(void)
{
    if (glue.ready) {
        // Closing the device joins the callback thread, so MikMod can go after.
        SDL_CloseAudio();
        MikMod_Exit();
        glue.ready = 0;
    }
    if (glue.ownsAudioSystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        glue.ownsAudioSystem = 0;
    }
}

void SDLMikMod_Lock(void)
{
    if (glue.ready)
        SDL_LockAudio();
}

void SDLMikMod_Unlock(void)
{
    if (glue.ready)
        SDL_UnlockAudio();
}
