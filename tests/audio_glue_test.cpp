// The audio glue: loading modules and samples from SDL read streams (out of
// data.pak and from memory), and the fatal errors of the loaders.
#include "tests/audio_test_support.h"

#include "audio/wav_sample.h"
#include "res/pak.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

TEST_F(AudioTest, ModuleAndSampleLoadFromDataPak)
{
    SDL_RWops* stream = OpenPakPathRW(musicPaths[MUSIC_GAME2]);
    ASSERT_NE(nullptr, stream);
    MODULE* module = SDLMikMod_LoadModuleRW(stream);
    SDL_RWclose(stream);
    ASSERT_NE(nullptr, module) << MikMod_strerror(MikMod_errno);
    EXPECT_GT(module->numpos, 4);
    EXPECT_GT(module->numchn, 4);
    {
        SDLMikModLock lock;
        Player_Free(module);
    }

    stream = OpenPakPathRW(soundEffectPaths[SOUND_BONUS]);
    ASSERT_NE(nullptr, stream);
    std::string wav(static_cast<size_t>(SDL_RWseek(stream, 0, SEEK_END)), '\0');
    SDL_RWseek(stream, 0, SEEK_SET);
    ASSERT_EQ(1, SDL_RWread(stream, &wav[0], wav.size(), 1));
    SDL_RWclose(stream);
    char why[128] = "";
    SAMPLE* sample = LoadWavSample(reinterpret_cast<const unsigned char*>(wav.data()), wav.size(), why, sizeof why);
    ASSERT_NE(nullptr, sample) << why;
    EXPECT_EQ(44100u, sample->speed);
    EXPECT_GT(sample->length, 4410u);
    SDLMikModLock lock;
    Sample_Free(sample);
}

// An effect freed while it plays (the game frees every effect at shutdown,
// a click's sound may still be playing) must be stopped first: MikMod's
// mixer thread went on reading the freed sample. The sanitizer build sees
// such a read; the mixer gets many chances here.
TEST_F(AudioTest, AnEffectFreedWhilePlayingIsStoppedFirst)
{
    for (int i = 0; i < 60; i++) {
        SoundSample effect;
        effect.Load(soundEffectPaths[SOUND_BONUS]);
        effect.Play();
        EXPECT_GE(effect.voices[0], 0);
        EXPECT_GE(effect.voices[1], 0);
        SDL_Delay(i % 3);
        effect.Free();
        EXPECT_EQ(effect.voices[0], -1);
        EXPECT_EQ(effect.voices[1], -1);
        SDL_Delay(1);
    }
}

TEST_F(AudioTest, EveryEffectAndModuleOfTheTablesLoads)
{
    for (int i = 0; i < SOUND_COUNT; i++) {
        SDL_RWops* stream = OpenPakPathRW(soundEffectPaths[i]);
        ASSERT_NE(nullptr, stream) << soundEffectPaths[i];
        SDL_RWclose(stream);
    }
    for (int i = 0; i < MUSIC_COUNT; i++) {
        SCOPED_TRACE(musicPaths[i]);
        PlayMusic(i);
        ASSERT_NE(nullptr, musicControl.current);
        SDLMikModLock lock;
        EXPECT_TRUE(musicControl.current->module->wrap);
    }
}

// Damaged data is refused with MikMod's error, never read past its end.
TEST_F(AudioTest, DamagedStreamsAreRefused)
{
    std::vector<std::string> blobs = {
        "", "Extended Module: ", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::string(300, '\xff'),
    };
    SDL_RWops* moduleStream = OpenPakPathRW(musicPaths[MUSIC_MENU]);
    ASSERT_NE(nullptr, moduleStream);
    int size = SDL_RWseek(moduleStream, 0, SEEK_END);
    std::string whole(static_cast<size_t>(size), '\0');
    SDL_RWseek(moduleStream, 0, SEEK_SET);
    ASSERT_EQ(size, SDL_RWread(moduleStream, &whole[0], 1, size));
    SDL_RWclose(moduleStream);
    blobs.push_back(whole.substr(0, 400));  // header and a little of the first pattern

    for (const std::string& blob : blobs) {
        SCOPED_TRACE(blob.size());
        SDL_RWops* a = SDL_RWFromConstMem(blob.data(), static_cast<int>(blob.size()));
        EXPECT_EQ(nullptr, SDLMikMod_LoadModuleRW(a));
        SDL_RWclose(a);
        char why[128] = "";
        EXPECT_EQ(nullptr, LoadWavSample(reinterpret_cast<const unsigned char*>(blob.data()), blob.size(), why,
                                         sizeof why));
        EXPECT_NE('\0', why[0]);
    }
    EXPECT_EQ(nullptr, SDLMikMod_LoadModuleRW(nullptr));
}

TEST(AudioGlue, NotReadyWithoutInitAndAfterQuit)
{
    EXPECT_FALSE(SDLMikMod_IsReady());
    SDLMikMod_Quit();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE));
    ASSERT_TRUE(SDLMikMod_Init(44100, 4096, 4, 3));
    EXPECT_TRUE(SDLMikMod_IsReady());
    SDLMikMod_Quit();
    SDLMikMod_Quit();
    EXPECT_FALSE(SDLMikMod_IsReady());
    SDL_Quit();
}

// Without a device every operation is a no-op, the switches still switch.
TEST(AudioGlue, SilentWithoutAudioDevice)
{
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_NOPARACHUTE));
    EXPECT_TRUE(InitAudio());
    EXPECT_FALSE(SDLMikMod_IsReady());
    SetSoundEnabled(1);
    SetMusicEnabled(1);
    PlayMusic(MUSIC_MENU);
    FadeToMusic(MUSIC_GAME1);
    UpdateMusic(1.0f);
    PlaySound(SOUND_BONUS);
    EXPECT_EQ(nullptr, musicControl.current);
    EXPECT_EQ(1, musicControl.soundEnabled);
    EXPECT_EQ(MUSIC_PLAYING, musicControl.state);
    ShutdownAudio();
    SDL_Quit();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// --- Fatal loader errors, each in a child process ---------------------------

// A working directory of its own: no data.pak, optionally loose copies of
// the effects taken out of the real archive, and loose files given by name.
static std::string MakeGameDir(const char* name, bool withSamples)
{
    std::string dir = std::string(KV_BUILD_DIR) + "/audio_test_" + name;
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "/data/sfx'";
    if (system(cmd.c_str()) != 0)
        return "";
    if (withSamples) {
        for (const char* path : soundEffectPaths) {
            std::string pakPath = std::string("zip:") + RunDir() + "/data.pak," + (strchr(path, ',') + 1);
            SDL_RWops* in = OpenPakPathRW(pakPath.c_str());
            if (!in)
                return "";
            std::string out = dir + "/" + (strchr(path, ',') + 1);
            FILE* f = fopen(out.c_str(), "wb");
            char buffer[4096];
            int n;
            while (f && (n = SDL_RWread(in, buffer, 1, sizeof buffer)) > 0)
                fwrite(buffer, 1, static_cast<size_t>(n), f);
            if (f)
                fclose(f);
            SDL_RWclose(in);
        }
    }
    return dir;
}

static void WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

static void StartGameAudioIn(const std::string& dir)
{
    if (chdir(dir.c_str()) != 0)
        exit(3);
    SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE);
    InitAudio();
    if (!SDLMikMod_IsReady())
        exit(4);
    SetMusicEnabled(1);
    PlayMusic(MUSIC_MENU);
    // Shut down as the game does: freeing the samples is part of the test.
    ShutdownAudio();
    exit(0);
}

class AudioFatal : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AudioFatal, MissingSampleEndsTheProgram)
{
    std::string dir = MakeGameDir("no_samples", false);
    ASSERT_FALSE(dir.empty());
    EXPECT_EXIT(StartGameAudioIn(dir), ::testing::ExitedWithCode(1),
                "Error: 'Couldn't Load Sample: zip:data\\.pak,data/sfx/menuchoix\\.wav");
}

TEST_F(AudioFatal, MissingModuleEndsTheProgram)
{
    std::string dir = MakeGameDir("no_module", true);
    ASSERT_FALSE(dir.empty());
    EXPECT_EXIT(StartGameAudioIn(dir), ::testing::ExitedWithCode(1),
                "Error: 'Couldn't Load Module: zip:data\\.pak,data/sfx/musicmenu\\.zik");
}

TEST_F(AudioFatal, UnreadableModuleEndsTheProgramWithMikModsReason)
{
    std::string dir = MakeGameDir("bad_module", true);
    ASSERT_FALSE(dir.empty());
    WriteFile(dir + "/data/sfx/musicmenu.zik", "this is not a tracker module");
    EXPECT_EXIT(StartGameAudioIn(dir), ::testing::ExitedWithCode(1),
                "Error: 'Cannot Load Module: 'zip:data\\.pak,data/sfx/musicmenu\\.zik' \n mikmod said: '.+'");
}

// A WAV cut short: its data chunk claims 11,024 bytes and holds 2,756. MikMod
// took the claim as the sample's length and its mixer read past the sample
// at the first menu click; such a file is refused at start-up instead.
TEST_F(AudioFatal, TruncatedSampleIsRefusedAtStartUp)
{
    std::string dir = MakeGameDir("cut_sample", true);
    ASSERT_FALSE(dir.empty());
    std::string path = dir + "/data/sfx/menuclic.wav";
    std::string header("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0data", 40);
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back((char)(v >> (8 * i)));
    };
    std::string wav = header;
    put32(wav, 11024);
    wav.append(2756, '\x10');
    uint32_t riff = 11024 + 36;  // the header too claims the whole sample
    for (int i = 0; i < 4; ++i)
        wav[4 + i] = (char)(riff >> (8 * i));
    WriteFile(path, wav);
    EXPECT_EXIT(StartGameAudioIn(dir), ::testing::ExitedWithCode(1),
                "Error: 'Couldn't Load Sample: zip:data\\.pak,data/sfx/menuclic\\.wav");
}

// Loose effects beside the data that MikMod's own WAV reader got wrong: a
// one-byte chunk shifted its walk (a load that failed half-way, then a crash
// when the sample was freed), and 16-bit data of one byte made a sample that
// freed another's. The first is a sound file and plays; the second is
// refused at start-up with its reason.
TEST_F(AudioFatal, LooseSamplesLoadByTheRiffRulesOrAreRefusedWithTheReason)
{
    std::string pcm8 = "fmt " + std::string("\x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x22\x56\0\0\x01\0\x08\0", 20);
    std::string pcm16 = "fmt " + std::string("\x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0", 20);
    std::string odd = std::string("junk\x01\0\0\0\x01", 9);
    std::string decoy = std::string("data\0\x10\0\0\0", 9) + std::string(16, '\x33');
    std::string data4 = std::string("data\x04\0\0\0\x10\x20\x30\x40", 12);
    std::string oneByte = std::string("data\x01\0\0\0\x01\0", 10);
    auto riff = [](const std::string& chunks) {
        uint32_t n = static_cast<uint32_t>(4 + chunks.size());
        return "RIFF" + std::string{(char)n, (char)(n >> 8), (char)(n >> 16), (char)(n >> 24)} + "WAVE" + chunks;
    };
    struct Case {
        const char* name;
        std::string wav;
        int exitCode;
        const char* message;
    } cases[] = {
        {"shifted_walk", riff(pcm8 + odd + decoy + data4), 0, ""},
        {"one_byte_16bit", riff(pcm16 + oneByte), 1,
         "menuclic\\.wav: less than one sample frame of data.*Couldn't Load Sample: zip:data\\.pak,data/sfx/menuclic\\.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = MakeGameDir(c.name, true);
        ASSERT_FALSE(dir.empty());
        std::string modules = "ln -s '" + std::string(RunDir()) + "/data.pak' '" + dir + "/'";
        ASSERT_EQ(0, system(modules.c_str()));
        WriteFile(dir + "/data/sfx/menuclic.wav", c.wav);
        EXPECT_EXIT(StartGameAudioIn(dir), ::testing::ExitedWithCode(c.exitCode), c.message);
    }
}
