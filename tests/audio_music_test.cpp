// Music control: the fade state machine, looping, pause and resume, and the
// sound switch, run against the real modules and samples of data.pak.
#include "tests/audio_test_support.h"

TEST_F(AudioTest, MusicSwitchedOnIsHeardAtOnceAtFullVolume)
{
    SetMusicEnabled(0);
    PlayMusic(MUSIC_MENU);
    Frames(5);
    EXPECT_EQ(MUSIC_SILENT, musicControl.state);
    EXPECT_EQ(0, PlayerVolume());

    SetMusicEnabled(1);
    EXPECT_EQ(MUSIC_PLAYING, musicControl.state);
    Frames(1);
    EXPECT_EQ(MUSIC_FULL_VOLUME, PlayerVolume());

    SetMusicEnabled(0);
    Frames(1);
    EXPECT_EQ(MUSIC_SILENT, musicControl.state);
    EXPECT_EQ(0, PlayerVolume());
}

TEST_F(AudioTest, FadeWithMusicOffChangesNothing)
{
    SetMusicEnabled(0);
    PlayMusic(MUSIC_MENU);
    MusicModule* before = musicControl.current;
    FadeToMusic(MUSIC_GAME1);
    Frames(300);
    EXPECT_EQ(before, musicControl.current);
    EXPECT_EQ(MUSIC_MENU, musicControl.currentIndex);
    EXPECT_EQ(-1, musicControl.nextIndex);
    EXPECT_EQ(MUSIC_SILENT, musicControl.state);
    EXPECT_EQ(0, PlayerVolume());
}

// From full volume: frames of fade-out until the new module starts, then
// frames of fade-in until it plays at full volume, at several frame rates.
TEST_F(AudioTest, CrossFadeTakesTheSameTimeAtAnyFrameRate)
{
    struct Case {
        float factor;
        int frames;  // each way
    } cases[] = {{1.0f, 124}, {2.0f, 62}, {0.5f, 248}, {4.0f, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        PlayFullVolume(MUSIC_MENU);
        FadeToMusic(MUSIC_GAME1);
        EXPECT_EQ(MUSIC_FULL_VOLUME, PlayerVolume());
        Frames(c.frames - 1, c.factor);
        EXPECT_EQ(MUSIC_FADING_OUT, musicControl.state);
        EXPECT_EQ(MUSIC_MENU, musicControl.currentIndex);
        EXPECT_GT(PlayerVolume(), -1);
        EXPECT_LE(PlayerVolume(), 1);
        Frames(1, c.factor);
        EXPECT_EQ(MUSIC_FADING_IN, musicControl.state);
        EXPECT_EQ(MUSIC_GAME1, musicControl.currentIndex);
        EXPECT_EQ(-1, musicControl.nextIndex);
        EXPECT_EQ(0, PlayerVolume());
        Frames(c.frames - 1, c.factor);
        EXPECT_EQ(MUSIC_FADING_IN, musicControl.state);
        Frames(1, c.factor);
        EXPECT_EQ(MUSIC_PLAYING, musicControl.state);
        EXPECT_EQ(MUSIC_FULL_VOLUME, PlayerVolume());
    }
}

TEST_F(AudioTest, FadeDuringFadeInStartsFromFullVolume)
{
    PlayMusic(MUSIC_MENU);
    Frames(20);
    ASSERT_EQ(MUSIC_FADING_IN, musicControl.state);
    ASSERT_EQ(5, PlayerVolume());

    FadeToMusic(MUSIC_GAME1);
    EXPECT_EQ(MUSIC_FADING_OUT, musicControl.state);
    EXPECT_EQ(MUSIC_FULL_VOLUME, PlayerVolume());
    Frames(1);
    EXPECT_FLOAT_EQ(30.75f, musicControl.volume);
    EXPECT_EQ(30, PlayerVolume());
}

TEST_F(AudioTest, FadeWithoutNextMusicStopsAndFreesTheModule)
{
    PlayFullVolume(MUSIC_MENU);
    FadeToMusic(-1);
    Frames(124);
    EXPECT_EQ(MUSIC_SILENT, musicControl.state);
    EXPECT_EQ(nullptr, musicControl.current);
    EXPECT_EQ(-1, PlayerVolume());
}

// Puts the playing module on the last position of its song.
static void JumpToLastPosition()
{
    SDLMikModLock lock;
    MODULE* m = musicControl.current->module;
    Player_SetPosition(static_cast<UWORD>(m->numpos - 1));
}

TEST_F(AudioTest, LoopingMusicFadesOutAtItsLastPositionAndStartsAgain)
{
    PlayFullVolume(MUSIC_GAME1);
    SetMusicLoop(1);
    JumpToLastPosition();
    Frames(1);
    EXPECT_EQ(MUSIC_FADING_OUT, musicControl.state);
    EXPECT_EQ(MUSIC_GAME1, musicControl.nextIndex);

    Frames(124);
    EXPECT_EQ(MUSIC_FADING_IN, musicControl.state);
    EXPECT_EQ(MUSIC_GAME1, musicControl.currentIndex);
    SDLMikModLock lock;
    ASSERT_NE(nullptr, musicControl.current);
    EXPECT_LT(musicControl.current->module->sngpos, musicControl.current->module->numpos - 1);
}

TEST_F(AudioTest, MusicWithoutLoopFlagPlaysOnThroughItsLastPosition)
{
    PlayFullVolume(MUSIC_MENU);
    SetMusicLoop(0);
    JumpToLastPosition();
    Frames(10);
    EXPECT_EQ(MUSIC_PLAYING, musicControl.state);
    EXPECT_EQ(-1, musicControl.nextIndex);
    EXPECT_EQ(MUSIC_FULL_VOLUME, PlayerVolume());
    SDLMikModLock lock;
    EXPECT_TRUE(musicControl.current->module->wrap);
}

TEST_F(AudioTest, PauseRewindsAndMutesResumeIsAtFullVolumeAtOnce)
{
    PlayFullVolume(MUSIC_MENU);
    {
        SDLMikModLock lock;
        Player_SetPosition(2);
    }
    PauseMusic();
    EXPECT_EQ(MUSIC_SILENT, musicControl.state);
    EXPECT_EQ(0, PlayerVolume());
    {
        SDLMikModLock lock;
        EXPECT_EQ(0, musicControl.current->module->sngpos);
        EXPECT_EQ(0, musicControl.current->started);
    }
    // The start volume of a module must never reach the mixer.
    ResumeMusic();
    EXPECT_EQ(MUSIC_PLAYING, musicControl.state);
    EXPECT_EQ(MUSIC_FULL_VOLUME, PlayerVolume());
    Frames(1);
    EXPECT_EQ(MUSIC_FULL_VOLUME, PlayerVolume());
}

// Once the music is stopped there is no module: nothing may touch one.
TEST_F(AudioTest, ControlsWithoutAModuleAreHarmless)
{
    PlayFullVolume(MUSIC_MENU);
    StopMusic();
    EXPECT_EQ(nullptr, musicControl.current);
    SetMusicLoop(1);
    PauseMusic();
    ResumeMusic();
    Frames(3);
    EXPECT_EQ(MUSIC_PLAYING, musicControl.state);
    FadeToMusic(MUSIC_MENU);
    Frames(124);
    EXPECT_EQ(MUSIC_FADING_IN, musicControl.state);
    EXPECT_NE(nullptr, musicControl.current);
}

TEST_F(AudioTest, OutOfRangeMusicIndexKeepsTheCurrentModule)
{
    PlayFullVolume(MUSIC_MENU);
    MusicModule* before = musicControl.current;
    PlayMusic(MUSIC_COUNT);
    PlayMusic(-1);
    EXPECT_EQ(before, musicControl.current);
    EXPECT_EQ(MUSIC_PLAYING, musicControl.state);
}

// True when any voice is sounding (no module plays here, so only effects
// can). A voice counts as sounding once the mixer has picked it up, so
// wait for a few device buffers first. Voices past the mixer's count report
// volume 0.
static bool AnyVoiceActive()
{
    SDL_Delay(300);
    SDLMikModLock lock;
    for (int v = 0; v < 64; v++)
        if (Voice_GetVolume(static_cast<SBYTE>(v)) > 0 && !Voice_Stopped(static_cast<SBYTE>(v)))
            return true;
    return false;
}

TEST_F(AudioTest, PlaySoundOnlyWhenSoundIsOnAndTheIdIsKnown)
{
    struct Case {
        int soundOn;
        int index;
        bool heard;
    } cases[] = {
        {0, SOUND_BALL_WALL, false}, {0, SOUND_LOST, false}, {1, SOUND_LOST, true},
        {1, -1, false},              {1, SOUND_COUNT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        {
            SDLMikModLock lock;
            for (int v = 0; v < 64; v++)
                Voice_Stop(static_cast<SBYTE>(v));
        }
        SetSoundEnabled(c.soundOn);
        PlaySound(c.index);
        EXPECT_EQ(c.heard, AnyVoiceActive());
    }
}
