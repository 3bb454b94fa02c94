// How loud the music and the effects come out of the game's own mixer: each
// module is played through the game's audio code at full music volume and
// one pass of the song is mixed offline (the test pulls the mix itself while
// holding the glue's lock, so the device thread takes none of it), then
// measured with a BS.1770 meter: integrated loudness with gating, true peak
// 4x oversampled, and the share of the energy above 5 kHz.
#include "tests/audio_test_support.h"

#include "tools/audiokit/loudness.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const double kRate = 44100.0;

// Interleaved stereo of the mixer's next `frames` frames.
void Mix(std::vector<short>& pcm, long frames)
{
    size_t at = pcm.size();
    pcm.resize(at + static_cast<size_t>(frames) * 2);
    VC_WriteBytes(reinterpret_cast<SBYTE*>(&pcm[at]), static_cast<ULONG>(frames * 4));
}

// One pass of the current module from its first row: mixes until the song
// position wraps back to the start.
std::vector<short> MixOnePass()
{
    std::vector<short> pcm;
    SDLMikModLock lock;
    MODULE* m = Player_GetModule();
    if (!m)
        return pcm;
    Player_SetPosition(0);
    const long chunk = 441;  // 10 ms
    int last = 0;
    while (pcm.size() / 2 < static_cast<size_t>(300 * kRate)) {
        Mix(pcm, chunk);
        if (m->sngpos < last) {
            pcm.resize(pcm.size() - static_cast<size_t>(chunk) * 2);
            return pcm;
        }
        last = m->sngpos;
    }
    pcm.clear();  // never wrapped: not a looping song
    return pcm;
}

LoudnessReport Measure(const std::vector<short>& pcm)
{
    return MeasureLoudness(pcm.data(), pcm.size() / 2, kRate);
}

}  // namespace

// The music as heard in the menus and in play: about -16 LUFS like other
// games' music, a true peak clear of clipping after conversion, and real
// content above 5 kHz (hats, bright pads and leads).
TEST_F(AudioTest, EveryModuleIsMasteredToTheTargetLoudnessWithHeadroomAndHighEnd)
{
    for (int i = 0; i < MUSIC_COUNT; i++) {
        SCOPED_TRACE(musicPaths[i]);
        PlayFullVolume(i);
        ASSERT_EQ(MUSIC_FULL_VOLUME, PlayerVolume());
        std::vector<short> pcm = MixOnePass();
        ASSERT_GT(pcm.size() / 2, static_cast<size_t>(30 * kRate));
        LoudnessReport r = Measure(pcm);
        std::printf("%s: %.1f LUFS, true peak %.1f dBTP, %.2f %% above 5 kHz\n", musicPaths[i], r.integratedLufs,
                    r.truePeakDb, 100.0 * r.highShare);
        EXPECT_NEAR(-16.0, r.integratedLufs, 1.0);
        EXPECT_LT(r.truePeakDb, -1.0);
        EXPECT_GT(r.highShare, 0.01);
    }
}

// Effects are short, so each is judged by its loudest 400 ms against the
// music's -16 LUFS: none may blare over the music, and none may sink so far
// under it that it is lost (the shortest ticks, whose 400 ms hold mostly
// silence, read lowest).
TEST_F(AudioTest, EffectsSitAroundTheMusicLevel)
{
    SetMusicEnabled(0);
    UpdateMusic(1.0f);
    for (int i = 0; i < SOUND_COUNT; i++) {
        SCOPED_TRACE(soundEffectPaths[i]);
        std::vector<short> pcm;
        {
            SDLMikModLock lock;
            Mix(pcm, static_cast<long>(kRate / 10));  // flush what was playing
            pcm.clear();
        }
        PlaySound(i);
        {
            SDLMikModLock lock;
            Mix(pcm, static_cast<long>(3 * kRate));
        }
        LoudnessReport r = Measure(pcm);
        std::printf("%s: momentary max %.1f LUFS, true peak %.1f dBTP\n", soundEffectPaths[i], r.momentaryMaxLufs,
                    r.truePeakDb);
        EXPECT_GT(r.momentaryMaxLufs, -30.0);
        EXPECT_LT(r.momentaryMaxLufs, -12.0);
        EXPECT_LT(r.truePeakDb, -1.0);
    }
}

// The meter itself, on signals whose readings were checked against ffmpeg's
// ebur128 filter: a 997 Hz sine in both channels reads its peak level in
// LUFS; silence before it is gated away, but the blocks that straddle the
// start count; K-weighting lifts a 10 kHz tone by 3.4 dB; a full-scale
// square's overshoot between samples shows in the true peak only; a 10 kHz
// tone lies wholly above 5 kHz.
TEST(LoudnessMeter, ReadsKnownSignals)
{
    struct Case {
        const char* name;
        double hz, dbfs, silenceSeconds;
        bool square;
        double lufs, truePeakAtLeast, highShareMin, highShareMax;
    };
    const Case cases[] = {
        {"sine at -20 dBFS", 997.0, -20.0, 0.0, false, -20.0, -20.1, 0.0, 0.01},
        {"after silence", 997.0, -20.0, 5.0, false, -20.2, -20.1, 0.0, 0.01},
        {"sine at -6 dBFS", 997.0, -6.0, 0.0, false, -6.0, -6.1, 0.0, 0.01},
        {"10 kHz", 10000.0, -12.0, 0.0, false, -8.6, -12.1, 0.95, 1.0},
        {"square", 2756.25, -1.0, 0.0, true, -HUGE_VAL, 0.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long silent = static_cast<long>(c.silenceSeconds * kRate), frames = silent + static_cast<long>(4 * kRate);
        std::vector<short> pcm(static_cast<size_t>(frames) * 2, 0);
        double amplitude = 32768.0 * std::pow(10.0, c.dbfs / 20.0);
        for (long n = silent; n < frames; n++) {
            double phase = c.hz * static_cast<double>(n - silent) / kRate;
            double x = c.square ? (std::fmod(phase + 0.125, 1.0) < 0.5 ? 1.0 : -1.0) : std::sin(6.283185307179586 * phase);
            pcm[static_cast<size_t>(2 * n)] = pcm[static_cast<size_t>(2 * n + 1)] = static_cast<short>(std::lround(amplitude * x));
        }
        LoudnessReport r = Measure(pcm);
        if (c.lufs > -HUGE_VAL) {
            EXPECT_NEAR(c.lufs, r.integratedLufs, 0.1);
        }
        EXPECT_GE(r.truePeakDb, c.truePeakAtLeast);
        EXPECT_GE(r.highShare, c.highShareMin);
        EXPECT_LE(r.highShare, c.highShareMax);
        if (c.square) {
            EXPECT_NEAR(-1.0, r.samplePeakDb, 0.01);
            EXPECT_GT(r.truePeakDb, r.samplePeakDb + 0.5);
        }
    }
}
