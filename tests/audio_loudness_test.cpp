// How loud the music and the effects come out of the game's own mixer: each
// module is played through the game's audio code at full music volume and
// one pass of the song is mixed offline (the test pulls the mix itself while
// holding the glue's lock, so the device thread takes none of it), then
// measured with a BS.1770 meter: integrated loudness with gating, true peak
// 4x oversampled, and the share of the energy above 5 kHz.
#include "tests/audio_test_support.h"

#include "tools/audiokit/loudness.h"

#include <cmath>
#include <cstdlib>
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

// The next three seconds of the mix after the game plays one effect, with
// what was still sounding flushed first.
std::vector<short> MixEffect(int sound)
{
    std::vector<short> pcm;
    SDLMikModLock lock;
    Mix(pcm, static_cast<long>(kRate / 10));
    pcm.clear();
    PlaySound(sound);
    Mix(pcm, static_cast<long>(3 * kRate));
    return pcm;
}

// Frame of the highest absolute sample of frames [from, to), either channel.
long PeakFrame(const std::vector<short>& pcm, long from, long to)
{
    long best = from;
    int top = -1;
    for (long f = from; f < to && 2 * f + 1 < static_cast<long>(pcm.size()); f++) {
        for (int c = 0; c < 2; c++) {
            int v = std::abs(static_cast<int>(pcm[static_cast<size_t>(2 * f + c)]));
            if (v > top) {
                top = v;
                best = f;
            }
        }
    }
    return best;
}

int ClippedSamples(const std::vector<short>& pcm)
{
    int clipped = 0;
    for (short v : pcm)
        clipped += v == 32767 || v == -32768;
    return clipped;
}

struct EffectStart {
    long frame;
    int sound;
};

// `frames` frames of the current module from its first row, the game
// starting each effect at its frame (in frame order) as play would.
std::vector<short> MixFromStart(long frames, const std::vector<EffectStart>& starts)
{
    std::vector<short> pcm;
    SDLMikModLock lock;
    // The mixer calls the player once a tick and keeps its place within the
    // tick from one call to the next: starting over at a tick's beginning
    // makes every pass the same.
    MODULE* m = Player_GetModule();
    std::vector<short> scratch;
    for (int tick = m ? m->vbtick : 0; m && m->vbtick == tick && scratch.size() < 2 * kRate;)
        Mix(scratch, 1);
    Player_SetPosition(0);
    long at = 0;
    for (const EffectStart& s : starts) {
        Mix(pcm, s.frame - at);
        at = s.frame;
        PlaySound(s.sound);
    }
    Mix(pcm, frames - at);
    return pcm;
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
// music's -16 LUFS: none may blare over the music, and none may sink more
// than 6 LU under it, where a marble's knock is lost in the music (the
// shortest ticks, whose 400 ms hold mostly silence, read lowest).
TEST_F(AudioTest, EffectsSitAroundTheMusicLevel)
{
    SetVolumes(100, 100);
    SetMusicEnabled(0);
    UpdateMusic(1.0f);
    for (int i = 0; i < SOUND_COUNT; i++) {
        SCOPED_TRACE(soundEffectPaths[i]);
        LoudnessReport r = Measure(MixEffect(i));
        std::printf("%s: momentary max %.1f LUFS, true peak %.1f dBTP\n", soundEffectPaths[i], r.momentaryMaxLufs,
                    r.truePeakDb);
        EXPECT_GT(r.momentaryMaxLufs, -22.0);
        EXPECT_LT(r.momentaryMaxLufs, -12.0);
        EXPECT_LT(r.truePeakDb, -1.0);
    }
}

// The effects volume scales both sides of an effect alike, and at 0 % no
// effect starts at all: the output stays digital silence.
TEST_F(AudioTest, TheEffectsVolumeScalesEffectsAndZeroStartsNone)
{
    SetMusicEnabled(0);
    UpdateMusic(1.0f);
    struct Case {
        int percent;
        double db;  // peak against 100 %
    } cases[] = {{100, 0.0}, {50, -6.2}, {25, -12.5}, {0, -HUGE_VAL}};
    double full = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        SetVolumes(100, c.percent);
        std::vector<short> pcm = MixEffect(SOUND_LOST);
        long at = PeakFrame(pcm, 0, static_cast<long>(pcm.size() / 2));
        double peak = std::abs(static_cast<double>(pcm[static_cast<size_t>(2 * at)]));
        if (c.percent == 100)
            full = peak;
        if (c.percent == 0) {
            EXPECT_EQ(0.0, peak);
            continue;
        }
        EXPECT_NEAR(c.db, 20.0 * std::log10(peak / full), 0.5);
        for (size_t i = 0; i < pcm.size(); i += 2)
            ASSERT_EQ(pcm[i], pcm[i + 1]) << "frame " << i / 2;
    }
}

// The worst moment of the mix: each effect started so that its own peak
// falls on one of the loudest peaks of the music, in the menus and in play.
// The sum must keep clear of full scale, where the mixer clips hard.
TEST_F(AudioTest, EffectsOverTheLoudestMusicDoNotClip)
{
    SetVolumes(100, 100);
    SetMusicEnabled(0);
    UpdateMusic(1.0f);
    long effectPeak[SOUND_COUNT];
    for (int i = 0; i < SOUND_COUNT; i++) {
        std::vector<short> pcm = MixEffect(i);
        effectPeak[i] = PeakFrame(pcm, 0, static_cast<long>(pcm.size() / 2));
    }
    SetMusicEnabled(1);
    // Only the passes below may move the player on.
    SDL_PauseAudio(1);
    const long slot = static_cast<long>(2.5 * kRate), frames = slot * SOUND_COUNT;
    for (int music : {MUSIC_MENU, MUSIC_GAME1}) {
        SCOPED_TRACE(musicPaths[music]);
        PlayFullVolume(music);
        // A pass leaves the channels as the next pass finds them: after one
        // pass, starting over from the first row gives the same music again,
        // so the peaks found in one pass are where the next has them.
        MixFromStart(frames, {});
        std::vector<short> alone = MixFromStart(frames, {});
        ASSERT_EQ(alone, MixFromStart(frames, {}));
        std::vector<EffectStart> starts;
        for (int i = 0; i < SOUND_COUNT; i++) {
            long peak = PeakFrame(alone, i * slot + effectPeak[i], (i + 1) * slot);
            starts.push_back({peak - effectPeak[i], i});
        }
        std::vector<short> mixed = MixFromStart(frames, starts);
        LoudnessReport before = Measure(alone), after = Measure(mixed);
        std::printf("%s: music alone true peak %.1f dBTP, with the effects on its peaks %.1f dBTP, %d samples "
                    "at full scale\n",
                    musicPaths[music], before.truePeakDb, after.truePeakDb, ClippedSamples(mixed));
        EXPECT_EQ(0, ClippedSamples(mixed));
        EXPECT_LT(after.truePeakDb, -1.0);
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
