// Music and sound effects. Music changes with volume fades driven by the frame
// loop (UpdateMusic once per frame); effects are fire-and-forget. Everything
// is a no-op when the audio glue found no device: the game then runs silent.
#ifndef KV_AUDIO_SOUND_H
#define KV_AUDIO_SOUND_H

#include "sim/seam.h"

#include <mikmod.h>

// Sound effects: the ids are the simulation's SfxId (sim/seam.h), one list
// for both sides; the audio code names them as below.
enum SoundId {
    SOUND_MENU_CHOICE = SfxMenuChoice,        // menu selection moves
    SOUND_MENU_CLICK = SfxMenuClick,          // menu entry or value chosen
    SOUND_BALL_BALL = SfxBallBall,            // marble hits marble
    SOUND_BALL_WALL = SfxBallWall,            // marble hits a wall side or corner
    SOUND_BALL_FALL = SfxBallFall,            // marble starts to fall
    SOUND_BUTTON = SfxButton,                 // button pressed or released
    SOUND_DOOR = SfxDoor,                     // doors finished opening or closing
    SOUND_TELEPORT_START = SfxTeleportStart,  // marble captured by a teleporter
    SOUND_TELEPORT_END = SfxTeleportEnd,      // marble put down at the arrival
    SOUND_LOST = SfxLost,                     // game lost
    SOUND_WON = SfxWon,                       // game or level won
    SOUND_ERROR = SfxError,                   // refused button or teleporter
    SOUND_BONUS = SfxCling,                   // bonus collected
    SOUND_START = SfxStart,                   // end of the level-start fly-in
    SOUND_TIME_UP = SfxTimeUp,                // time limit reached
    SOUND_TIME_TICK = SfxTime,                // each of the last seconds of the countdown
    SOUND_COUNT = SfxCount
};
static_assert(SOUND_COUNT == 16, "one sound effect path per id");

// Music modules, in the order of musicPaths.
enum MusicId {
    MUSIC_MENU,
    MUSIC_GAME1,
    MUSIC_GAME2,
    MUSIC_GAME3,
    MUSIC_GAME4,
    MUSIC_COUNT
};

extern const char* const soundEffectPaths[SOUND_COUNT];
extern const char* const musicPaths[MUSIC_COUNT];

enum MusicState { MUSIC_SILENT = 0, MUSIC_PLAYING = 1, MUSIC_FADING_IN = 2, MUSIC_FADING_OUT = 3 };

// Full music volume for the game's purposes, on the player's 0..128 scale.
enum { MUSIC_FULL_VOLUME = 31 };

// One MikMod sound effect, loaded once at start-up.
class SoundSample {
public:
    SoundSample() = default;
    SoundSample(const SoundSample&) = delete;
    SoundSample& operator=(const SoundSample&) = delete;
    virtual ~SoundSample();

    // Loads the sample at a PakPath (centred); a failure is fatal.
    void Load(const char* pakPath);
    void SetVolume(int volume);  // 0..64
    void Play();                 // once, from the start, not stolen by others; both sides
    void Free();

    SAMPLE* sample = nullptr;
    int voices[2] = {-1, -1};  // where it last played (left, right): stopped before the sample is freed
};

// One MikMod module; at most one is alive at a time.
class MusicModule {
public:
    MusicModule() = default;
    MusicModule(const MusicModule&) = delete;
    MusicModule& operator=(const MusicModule&) = delete;
    virtual ~MusicModule();

    // Loads the module at a PakPath, set to wrap round at its end and to
    // start muted; a failure is fatal.
    void Load(const char* pakPath);
    void Start();  // starts the player on it if not yet started
    void Stop();   // mutes and rewinds it
    void Free();

    MODULE* module = nullptr;
    int started = 0;
    int volume = 60;  // player volume applied when started, 0..128
};

// The one set of music controls.
struct MusicControl {
    int musicEnabled;
    int soundEnabled;
    MusicModule* current;  // null when no module is alive
    int currentIndex;
    int nextIndex;         // module to fade in after the fade-out; -1 none
    float volume;          // 0..MUSIC_FULL_VOLUME
    MusicState state;
    int loop;              // fade the module out and in again at its last position
};

extern MusicControl musicControl;

// Starts the glue and loads the effects. False only when an object cannot be
// created; without an audio device it returns true and stays silent.
bool InitAudio();
void ShutdownAudio();  // safe to call twice

void SetSoundEnabled(int on);
void SetMusicEnabled(int on);
// The player's volumes, in percent (clamped to 0..100); 0 is silence. They
// scale the whole mix of each kind, fades included.
void SetVolumes(int musicPercent, int soundPercent);
void PlaySound(int index);       // a SoundId; other values play nothing
void PlayMusic(int index);       // a MusicId; replaces the current module at once
void FadeToMusic(int index);     // fades out, then the new module fades in
void PauseMusic();
void ResumeMusic();
void StopMusic();
void SetMusicLoop(int on);
void UpdateMusic(float factor);  // factor: the frame length in 60 Hz frames

#endif
