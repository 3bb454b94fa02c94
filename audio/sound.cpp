// Music with fades and looping, and the sound effects.
//
// The music volume runs on a 0..31 scale that goes straight to the player
// (whose own scale is 0..128): at full game volume the music leaves room
// for an effect on top of its loudest peaks without clipping. Each call into the player holds the glue's lock: the mixing
// thread reads the same player state.
#include "audio/sound.h"

#include "audio/wav_sample.h"
#include "platform/platform.h"
#include "platform/sdl_mikmod.h"
#include "res/media_check.h"
#include "res/pak.h"

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

#include <new>

namespace {

// The play loop hands PlaySound to the rules' seam as it is: both id lists must agree.
constexpr bool SameIds(const int (&ours)[SfxCount], const int (&theirs)[SfxCount])
{
    for (int i = 0; i < SfxCount; ++i) {
        if (ours[i] != theirs[i])
            return false;
    }
    return true;
}
constexpr int sfxIds[SfxCount] = {SfxMenuChoice, SfxMenuClick, SfxBallBall, SfxBallWall, SfxBallFall,
    SfxButton, SfxDoor, SfxTeleportStart, SfxTeleportEnd, SfxLost, SfxWon, SfxError, SfxCling,
    SfxStart, SfxTimeUp, SfxTime};
constexpr int soundIds[SfxCount] = {SOUND_MENU_CHOICE, SOUND_MENU_CLICK, SOUND_BALL_BALL,
    SOUND_BALL_WALL, SOUND_BALL_FALL, SOUND_BUTTON, SOUND_DOOR, SOUND_TELEPORT_START,
    SOUND_TELEPORT_END, SOUND_LOST, SOUND_WON, SOUND_ERROR, SOUND_BONUS, SOUND_START, SOUND_TIME_UP,
    SOUND_TIME_TICK};
static_assert((int)SfxCount == (int)SOUND_COUNT && SameIds(sfxIds, soundIds),
              "sound ids of the rules and of the audio player differ");

}  // namespace

const char* const soundEffectPaths[SOUND_COUNT] = {
    "zip:data.pak,data/sfx/menuchoix.wav",
    "zip:data.pak,data/sfx/menuclic.wav",
    "zip:data.pak,data/sfx/balleballe.wav",
    "zip:data.pak,data/sfx/ballemur.wav",
    "zip:data.pak,data/sfx/balletombe.wav",
    "zip:data.pak,data/sfx/bouton.wav",
    "zip:data.pak,data/sfx/porte.wav",
    "zip:data.pak,data/sfx/teleportstart.wav",
    "zip:data.pak,data/sfx/teleportend.wav",
    "zip:data.pak,data/sfx/perdu.wav",
    "zip:data.pak,data/sfx/gagne.wav",
    "zip:data.pak,data/sfx/error.wav",
    "zip:data.pak,data/sfx/cling.wav",
    "zip:data.pak,data/sfx/start.wav",
    "zip:data.pak,data/sfx/timeup.wav",
    "zip:data.pak,data/sfx/time.wav",
};

const char* const musicPaths[MUSIC_COUNT] = {
    "zip:data.pak,data/sfx/musicmenu.zik",
    "zip:data.pak,data/sfx/musicjeu1.zik",
    "zip:data.pak,data/sfx/musicjeu2.zik",
    "zip:data.pak,data/sfx/musicjeu3.zik",
    "zip:data.pak,data/sfx/musicjeu4.zik",
};

MusicControl musicControl = {0, 0, nullptr, 0, -1, 0.0f, MUSIC_SILENT, 0};

namespace {

// The glue's device settings: mixing rate, device buffer in frames, voices for
// effects (enough for a few impacts at once, two voices each: see
// SoundSample::Play), interpolating high-quality mixer.
enum { SIMULTANEOUS_EFFECTS = 4 };
enum { MIX_RATE = 44100, MIX_BUFFER_FRAMES = 4096, EFFECT_VOICES = 2 * SIMULTANEOUS_EFFECTS, MIXER_QUALITY = 3 };

// Volume gained or lost per 60 Hz frame of a fade: 0 to 31 takes 124 frames.
const float FADE_STEP = 0.25f;

SoundSample* samples[SOUND_COUNT];

void SetPlayerVolume(int volume)
{
    SDLMikModLock lock;
    Player_SetVolume(static_cast<SWORD>(volume));
}

int ClampVolume(int volume)
{
    return volume < 0 ? 0 : (volume > 128 ? 128 : volume);
}

void FreeSamples()
{
    for (SoundSample*& s : samples) {
        delete s;
        s = nullptr;
    }
}

void FreeCurrentModule()
{
    delete musicControl.current;
    musicControl.current = nullptr;
}

// True when the module has reached the last position of its song.
bool AtLastPosition(const MusicModule* music)
{
    if (!music || !music->module)
        return false;
    SDLMikModLock lock;
    return music->module->sngpos == music->module->numpos - 1;
}

void UpdatePlaying()
{
    SetPlayerVolume(static_cast<int>(musicControl.volume));
    if (musicControl.loop && AtLastPosition(musicControl.current))
        FadeToMusic(musicControl.currentIndex);
}

void UpdateFadingIn(float step)
{
    musicControl.volume += step;
    if (musicControl.volume < MUSIC_FULL_VOLUME) {
        SetPlayerVolume(static_cast<int>(musicControl.volume));
        return;
    }
    musicControl.volume = MUSIC_FULL_VOLUME;
    musicControl.state = MUSIC_PLAYING;
    SetPlayerVolume(MUSIC_FULL_VOLUME);
}

void UpdateFadingOut(float step)
{
    musicControl.volume -= step;
    if (musicControl.volume > 0.0f) {
        SetPlayerVolume(static_cast<int>(musicControl.volume));
        return;
    }
    musicControl.volume = 0.0f;
    SetPlayerVolume(0);
    if (musicControl.nextIndex == -1) {
        StopMusic();
        return;
    }
    PlayMusic(musicControl.nextIndex);
    musicControl.nextIndex = -1;
}

}  // namespace

// --- SoundSample ---------------------------------------------------------------

// The whole file is read and checked before MikMod gets its frames
// (audio/wav_sample.cpp says why); a refused file names its fault.
static SAMPLE* LoadCheckedSample(const char* pakPath)
{
    SDL_RWops* stream = OpenPakPathRW(pakPath);
    size_t size = 0;
    unsigned char* bytes = ReadWholeStream(stream, MEDIA_FILE_MAX, &size);
    if (stream)
        SDL_RWclose(stream);
    if (!bytes)
        return nullptr;
    char why[128];
    SAMPLE* loaded = LoadWavSample(bytes, size, why, sizeof why);
    if (!loaded)
        fprintf(stderr, "%s: %s\n", pakPath, why);
    free(bytes);
    return loaded;
}

SoundSample::~SoundSample()
{
    Free();
}

void SoundSample::Load(const char* pakPath)
{
    Free();
    sample = LoadCheckedSample(pakPath);
    if (!sample)
        FatalError("Couldn't Load Sample: %s\n", pakPath);
    sample->panning = PAN_CENTER;
}

void SoundSample::SetVolume(int volume)
{
    if (sample)
        sample->volume = static_cast<UBYTE>(volume < 0 ? 0 : (volume > 64 ? 64 : volume));
}

// A centred voice reaches only half of full scale in each channel. The same
// frames on two voices panned hard left and right, started in one mixing
// step, stay a centred mono sound and reach full scale in both: 6 dB more,
// which the short impacts need to be heard over the music.
void SoundSample::Play()
{
    if (!sample)
        return;
    SDLMikModLock lock;
    const int sides[2] = {PAN_LEFT, PAN_RIGHT};
    for (int i = 0; i < 2; i++) {
        voices[i] = Sample_Play(sample, 0, SFX_CRITICAL);
        if (voices[i] >= 0)
            Voice_SetPanning((SBYTE)voices[i], (ULONG)sides[i]);
    }
    // Every other effect voice busy: the one voice there is plays it centred.
    if ((voices[0] < 0) != (voices[1] < 0))
        Voice_SetPanning((SBYTE)(voices[0] >= 0 ? voices[0] : voices[1]), PAN_CENTER);
}

void SoundSample::Free()
{
    if (!sample)
        return;
    SDLMikModLock lock;
    // The mixer would go on reading a sample freed under a playing voice.
    for (int& voice : voices) {
        if (voice >= 0)
            Voice_Stop((SBYTE)voice);
        voice = -1;
    }
    Sample_Free(sample);
    sample = nullptr;
}

// --- MusicModule ---------------------------------------------------------------

MusicModule::~MusicModule()
{
    Free();
}

void MusicModule::Load(const char* pakPath)
{
    Free();
    SDL_RWops* stream = OpenPakPathRW(pakPath);
    if (!stream)
        FatalError("Couldn't Load Module: %s\n", pakPath);
    module = SDLMikMod_LoadModuleRW(stream);
    SDL_RWclose(stream);
    if (!module)
        FatalError("Cannot Load Module: '%s' \n mikmod said: '%s'", pakPath,
                   MikMod_strerror(MikMod_errno));
    // Started muted: the fade decides when it is heard.
    module->wrap = 1;
    module->initvolume = 0;
}

void MusicModule::Start()
{
    if (started || !module)
        return;
    SDLMikModLock lock;
    Player_Start(module);
    Player_SetVolume(static_cast<SWORD>(ClampVolume(volume)));
    started = 1;
}

void MusicModule::Stop()
{
    if (!started || !module)
        return;
    SDLMikModLock lock;
    Player_SetVolume(0);
    if (Player_GetModule() == module) {
        Player_SetPosition(0);  // the player's own rewind also resets its rows
    } else {
        module->sngpos = 0;
        module->patpos = 0;
    }
    started = 0;
}

void MusicModule::Free()
{
    if (!module)
        return;
    Stop();
    SDLMikModLock lock;
    Player_Free(module);
    module = nullptr;
}

// --- Music control ---------------------------------------------------------------

bool InitAudio()
{
    ShutdownAudio();
    SDLMikMod_Init(MIX_RATE, MIX_BUFFER_FRAMES, EFFECT_VOICES, MIXER_QUALITY);
    if (SDLMikMod_IsReady()) {
        for (int i = 0; i < SOUND_COUNT; i++) {
            samples[i] = new (std::nothrow) SoundSample;
            if (!samples[i])
                return false;
            samples[i]->Load(soundEffectPaths[i]);
            samples[i]->SetVolume(63);
        }
    }
    musicControl = MusicControl{0, 0, nullptr, 0, -1, 0.0f, MUSIC_SILENT, 0};
    return true;
}

void ShutdownAudio()
{
    FreeCurrentModule();
    FreeSamples();
    SDLMikMod_Quit();
    musicControl.state = MUSIC_SILENT;
    musicControl.volume = 0.0f;
    musicControl.nextIndex = -1;
}

void SetSoundEnabled(int on)
{
    musicControl.soundEnabled = on ? 1 : 0;
}

void SetMusicEnabled(int on)
{
    musicControl.musicEnabled = on ? 1 : 0;
    musicControl.volume = on ? (float)MUSIC_FULL_VOLUME : 0.0f;
    musicControl.state = on ? MUSIC_PLAYING : MUSIC_SILENT;
}

static int PercentVolume(int percent)
{
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    return (128 * percent + 50) / 100;
}

// The effects' share of the mix, percent; at 0 no effect is started at all.
static int soundPercentInUse = 100;

void SetVolumes(int musicPercent, int soundPercent)
{
    soundPercentInUse = soundPercent < 0 ? 0 : (soundPercent > 100 ? 100 : soundPercent);
    SDLMikModLock lock;
    md_musicvolume = static_cast<UBYTE>(PercentVolume(musicPercent));
    md_sndfxvolume = static_cast<UBYTE>(PercentVolume(soundPercent));
    // The mixer does not scale every effect voice by md_sndfxvolume: the
    // samples' own volumes carry the setting too.
    for (SoundSample* sample : samples) {
        if (sample)
            sample->SetVolume(63 * soundPercentInUse / 100);
    }
}

void PlaySound(int index)
{
    if (!musicControl.soundEnabled || soundPercentInUse == 0 || !SDLMikMod_IsReady())
        return;
    if (index < 0 || index >= SOUND_COUNT || !samples[index])
        return;
    samples[index]->Play();
}

void PlayMusic(int index)
{
    if (!SDLMikMod_IsReady() || index < 0 || index >= MUSIC_COUNT)
        return;
    if (musicControl.current) {
        SetPlayerVolume(0);
        FreeCurrentModule();
    }
    MusicModule* music = new (std::nothrow) MusicModule;
    if (!music)
        return;
    musicControl.current = music;
    music->Load(musicPaths[index]);
    {
        // One lock over start and mute: the mixer never hears the start volume.
        SDLMikModLock lock;
        music->Start();
        Player_SetVolume(0);
    }
    musicControl.currentIndex = index;
    musicControl.volume = 0.0f;
    musicControl.state = musicControl.musicEnabled ? MUSIC_FADING_IN : MUSIC_SILENT;
}

void FadeToMusic(int index)
{
    if (!musicControl.musicEnabled || !SDLMikMod_IsReady())
        return;
    musicControl.nextIndex = index;
    musicControl.volume = MUSIC_FULL_VOLUME;
    SetPlayerVolume(MUSIC_FULL_VOLUME);
    musicControl.state = MUSIC_FADING_OUT;
}

void PauseMusic()
{
    if (!musicControl.musicEnabled || !SDLMikMod_IsReady())
        return;
    if (musicControl.current)
        musicControl.current->Stop();
    musicControl.volume = 0.0f;
    musicControl.state = MUSIC_SILENT;
}

void ResumeMusic()
{
    if (!musicControl.musicEnabled || !SDLMikMod_IsReady())
        return;
    if (musicControl.current) {
        // Straight to full volume: the start volume would blare for a frame.
        SDLMikModLock lock;
        musicControl.current->Start();
        Player_SetVolume(MUSIC_FULL_VOLUME);
    }
    musicControl.volume = MUSIC_FULL_VOLUME;
    musicControl.state = MUSIC_PLAYING;
}

void StopMusic()
{
    musicControl.state = MUSIC_SILENT;
    musicControl.volume = 0.0f;
    if (!SDLMikMod_IsReady())
        return;
    SetPlayerVolume(0);
    FreeCurrentModule();
}

void SetMusicLoop(int on)
{
    musicControl.loop = on ? 1 : 0;
}

void UpdateMusic(float factor)
{
    if (!SDLMikMod_IsReady())
        return;
    float step = factor * FADE_STEP;
    switch (musicControl.state) {
    case MUSIC_SILENT:
        SetPlayerVolume(0);
        break;
    case MUSIC_PLAYING:
        UpdatePlaying();
        break;
    case MUSIC_FADING_IN:
        UpdateFadingIn(step);
        break;
    case MUSIC_FADING_OUT:
        UpdateFadingOut(step);
        break;
    }
}
