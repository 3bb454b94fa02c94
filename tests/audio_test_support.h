// Shared set-up of the audio tests: the game's working directory (the run
// directory, where "zip:data.pak,..." resolves) and SDL's audio subsystem.
#ifndef KV_TESTS_AUDIO_TEST_SUPPORT_H
#define KV_TESTS_AUDIO_TEST_SUPPORT_H

#include "audio/sound.h"
#include "platform/sdl_mikmod.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

inline const char* RunDir()
{
    const char* dir = getenv("KV_RUN_DIR");
    return dir ? dir : KV_RUN_DIR;
}

// Audio up with music and sound switched on, the given module playing at
// full volume after its fade-in.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(RunDir()));
        ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
        ASSERT_TRUE(InitAudio());
        ASSERT_TRUE(SDLMikMod_IsReady()) << "no audio device: SDL_AUDIODRIVER should be dummy or disk";
        SetSoundEnabled(1);
        SetMusicEnabled(1);
    }

    void TearDown() override
    {
        ShutdownAudio();
        SDL_Quit();
    }

    static void Frames(int count, float factor = 1.0f)
    {
        for (int i = 0; i < count; i++)
            UpdateMusic(factor);
    }

    // The player's own volume, as the mixer uses it.
    static int PlayerVolume()
    {
        SDLMikModLock lock;
        MODULE* m = Player_GetModule();
        return m ? m->volume : -1;
    }

    static void PlayFullVolume(int index)
    {
        PlayMusic(index);
        Frames(124);
        ASSERT_EQ(MUSIC_PLAYING, musicControl.state);
    }
};

#endif
