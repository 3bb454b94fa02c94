// What the player hears during a cross-fade: the audio is captured through
// SDL's disk driver while the game thread runs 60 Hz frames, then measured
// in short windows. Positions in the capture are taken from the file's size
// at each step, so a slow machine only stretches the timeline.
#include "tests/audio_test_support.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kRate = 44100;
const char* kCaptureFile = KV_BUILD_DIR "/audio_capture.raw";

long FramesWritten()
{
    struct stat st;
    return stat(kCaptureFile, &st) == 0 ? static_cast<long>(st.st_size / 4) : 0;
}

// Runs 60 Hz game frames for the given number of frames.
void RunFrames(int count)
{
    for (int i = 0; i < count; i++) {
        UpdateMusic(1.0f);
        SDL_Delay(16);
    }
}

// RMS in dBFS of frames [from, to) of interleaved 16-bit stereo.
double RmsDb(const std::vector<short>& pcm, long from, long to)
{
    from = std::max(0L, from);
    to = std::min(static_cast<long>(pcm.size() / 2), to);
    if (to <= from)
        return -200.0;
    double sum = 0.0;
    for (long i = from * 2; i < to * 2; i++)
        sum += static_cast<double>(pcm[static_cast<size_t>(i)]) * pcm[static_cast<size_t>(i)];
    double rms = std::sqrt(sum / ((to - from) * 2)) / 32768.0;
    return rms > 0.0 ? 20.0 * std::log10(rms) : -200.0;
}

std::vector<short> ReadCapture()
{
    std::vector<short> pcm;
    FILE* f = fopen(kCaptureFile, "rb");
    if (!f)
        return pcm;
    short buffer[4096];
    size_t n;
    while ((n = fread(buffer, sizeof(short), 4096, f)) > 0)
        pcm.insert(pcm.end(), buffer, buffer + n);
    fclose(f);
    return pcm;
}

}  // namespace

TEST(AudioCapture, CrossFadeIsHeardAsFadeOutThenTheNewModuleFadingIn)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", kCaptureFile, 1);
    setenv("SDL_DISKAUDIODELAY", "90", 1);  // about one 4096-frame buffer of real time
    ASSERT_EQ(0, chdir(RunDir()));
    ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
    ASSERT_TRUE(InitAudio());
    if (!SDLMikMod_IsReady())
        GTEST_SKIP() << "this SDL has no disk audio driver";
    SetMusicEnabled(1);

    PlayMusic(MUSIC_MENU);
    RunFrames(124);
    long steadyStart = FramesWritten();
    RunFrames(90);
    long fadeStart = FramesWritten();
    FadeToMusic(MUSIC_GAME1);
    while (musicControl.state == MUSIC_FADING_OUT)
        RunFrames(1);
    long switchAt = FramesWritten();
    ASSERT_EQ(MUSIC_GAME1, musicControl.currentIndex);
    while (musicControl.state == MUSIC_FADING_IN)
        RunFrames(1);
    long fadeInEnd = FramesWritten();
    RunFrames(90);
    long end = FramesWritten();
    ShutdownAudio();
    SDL_Quit();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::vector<short> pcm = ReadCapture();
    ASSERT_GE(static_cast<long>(pcm.size() / 2), end);
    ASSERT_GT(switchAt - fadeStart, kRate);
    ASSERT_GT(fadeInEnd - switchAt, kRate);

    double before = RmsDb(pcm, steadyStart, fadeStart);
    double after = RmsDb(pcm, fadeInEnd, end);
    long third = (switchAt - fadeStart) / 3;
    double outEarly = RmsDb(pcm, fadeStart, fadeStart + third);
    double outLate = RmsDb(pcm, switchAt - third, switchAt);
    third = (fadeInEnd - switchAt) / 3;
    double inEarly = RmsDb(pcm, switchAt, switchAt + third);
    double inLate = RmsDb(pcm, fadeInEnd - third, fadeInEnd);

    // The quietest tenth of a second lies at the switch of modules.
    const long window = kRate / 10;
    double quietest = 0.0;
    long quietestAt = 0;
    for (long at = fadeStart; at + window <= fadeInEnd; at += window / 2) {
        double db = RmsDb(pcm, at, at + window);
        if (at == fadeStart || db < quietest) {
            quietest = db;
            quietestAt = at;
        }
    }
    printf("before %.1f dB, fade-out %.1f -> %.1f dB, quietest %.1f dB at %+.2f s from the switch, "
           "fade-in %.1f -> %.1f dB, after %.1f dB\n",
           before, outEarly, outLate, quietest, static_cast<double>(quietestAt + window / 2 - switchAt) / kRate,
           inEarly, inLate, after);

    EXPECT_GT(before, -40.0);
    EXPECT_GT(after, -40.0);
    EXPECT_GT(outEarly, outLate + 6.0);
    EXPECT_LT(inEarly + 6.0, inLate);
    EXPECT_LT(quietest, before - 20.0);
    EXPECT_LT(std::labs(quietestAt + window / 2 - switchAt), kRate / 2);
    remove(kCaptureFile);
}
