// sfxgen OUTDIR: writes the game's sixteen sound effects as 16-bit mono WAV
// files at 44100 Hz. Every effect starts and ends on silence through short
// ramps (no clicks) and is scaled to the same peak, a few decibels under
// full scale; the buzzy and the long ones, loud for their peak, sit lower.
//
// The game's mixer plays an effect at a fixed level against music mastered
// to about -16 LUFS, and peaks cannot rise further without clipping where an
// effect meets a peak of the music: effects are compressed instead (quiet
// parts and tails raised against the attack), so that each is heard over the
// music. The shortest ticks, whose loudest 400 ms hold mostly silence, are
// also soft-clipped first: a denser wave carries more at the same peak.
#include "tools/audiokit/synth.h"
#include "tools/audiokit/wav_file.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

const int kRate = 44100;

typedef std::function<float(double t)> Voice;

Signal Render(double seconds, const Voice& voice)
{
    Signal s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); i++)
        s[i] = voice(static_cast<double>(i) / kRate);
    return s;
}

// Adds b into a, starting at `at` seconds.
void MixAt(Signal& a, const Signal& b, double at, float gain)
{
    size_t start = static_cast<size_t>(at * kRate);
    if (a.size() < start + b.size())
        a.resize(start + b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); i++)
        a[start + i] += gain * b[i];
}

// A struck metal or glass tone: inharmonic partials, the higher ones dying
// first. ratios/levels describe the partials relative to hz.
Signal Bell(double hz, double seconds, double decay, const double* ratios, const double* levels,
            int partials)
{
    return Render(seconds, [=](double t) {
        double sum = 0.0;
        for (int k = 0; k < partials; k++)
            sum += levels[k] * AttackDecay(t, 0.002, decay / ratios[k]) * Sine(hz * ratios[k] * t);
        return static_cast<float>(sum) * Gate(t, seconds, 0.004);
    });
}

const double kBellRatios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
const double kBellLevels[] = {1.0, 0.5, 0.35, 0.2, 0.1};

// Band-passed noise burst with a decay.
Signal NoiseBurst(uint32_t seed, double seconds, double centreHz, double q, double decay)
{
    Noise noise(seed);
    StateVariable filter;
    return Render(seconds, [=](double t) mutable {
        filter.Process(noise.Next(), centreHz, q, kRate);
        return filter.band * AttackDecay(t, 0.001, decay) * Gate(t, seconds, 0.003);
    });
}

// A sine whose pitch glides exponentially from hz0 to hz1 over the length.
Signal Glide(double hz0, double hz1, double seconds, double attack, double release)
{
    double phase = 0.0;
    return Render(seconds, [=](double t) mutable {
        double hz = hz0 * std::pow(hz1 / hz0, t / seconds);
        phase += hz / kRate;
        float env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
        return Sine(phase) * env;
    });
}

Signal Finish(Signal s, double peakDb, double drive, double ratio)
{
    Saturate(s, drive);
    Compress(s, kRate, -18.0, ratio, 0.0, 0.06);
    Normalize(s, static_cast<float>(std::pow(10.0, peakDb / 20.0)));
    FadeTail(s, 0.005, kRate);
    return s;
}

// --- The effects -----------------------------------------------------------------

Signal MenuChoice()  // a soft, short blip for moving the selection
{
    return Render(0.14, [](double t) {
        float env = AttackDecay(t, 0.003, 0.045) * Gate(t, 0.14, 0.004);
        return env * (Sine(1046.5 * t) + 0.25f * Sine(2093.0 * t));
    });
}

Signal MenuClick()  // a brighter two-step confirmation
{
    Signal s = Bell(784.0, 0.16, 0.06, kBellRatios, kBellLevels, 3);
    MixAt(s, Bell(1174.7, 0.2, 0.07, kBellRatios, kBellLevels, 3), 0.05, 0.9f);
    return s;
}

Signal BallOnBall()  // two glass marbles: a hard, bright, very short tick
{
    const double ratios[] = {1.0, 1.48, 2.31, 3.1};
    const double levels[] = {1.0, 0.7, 0.5, 0.3};
    Signal s = Bell(2650.0, 0.14, 0.04, ratios, levels, 4);
    MixAt(s, NoiseBurst(11, 0.02, 5000.0, 1.5, 0.004), 0.0, 0.6f);
    return s;
}

Signal BallOnWall()  // marble against stone: a dull knock with a low body
{
    double phase = 0.0;
    Signal s = Render(0.16, [&phase](double t) {
        phase += (140.0 + 160.0 * std::exp(-t / 0.015)) / kRate;
        return Sine(phase) * AttackDecay(t, 0.001, 0.045) * Gate(t, 0.16, 0.003);
    });
    MixAt(s, NoiseBurst(23, 0.05, 1400.0, 1.2, 0.008), 0.0, 1.5f);
    return s;
}

Signal BallFall()  // a long falling whistle that fades into the depth
{
    Signal s = Glide(880.0, 110.0, 0.9, 0.01, 0.3);
    for (size_t i = 0; i < s.size(); i++)
        s[i] *= static_cast<float>(1.0 - 0.6 * i / s.size());
    Signal air = NoiseBurst(37, 0.9, 700.0, 0.8, 0.5);
    MixAt(s, air, 0.0, 0.35f);
    return s;
}

Signal Button()  // a mechanical click-clack
{
    Signal s = NoiseBurst(41, 0.04, 2500.0, 3.0, 0.01);
    MixAt(s, NoiseBurst(43, 0.05, 1800.0, 3.0, 0.012), 0.045, 0.8f);
    MixAt(s, Render(0.1, [](double t) {
              return Sine(620.0 * t) * AttackDecay(t, 0.001, 0.035) * Gate(t, 0.1, 0.003);
          }), 0.045, 0.8f);
    return s;
}

Signal Door()  // a heavy slab sliding, ending in a soft thud
{
    Noise noise(53);
    StateVariable filter;
    Signal s = Render(0.7, [&](double t) {
        filter.Process(noise.Next(), 260.0, 0.9, kRate);
        float rumble = filter.low * (0.7f + 0.3f * Sine(9.0 * t));
        return (rumble + 0.3f * Sine(75.0 * t)) * Gate(t, 0.7, 0.12);
    });
    Signal thud = Render(0.25, [](double t) {
        return Sine(60.0 * t + 0.6 * std::exp(-t / 0.02)) * AttackDecay(t, 0.002, 0.06) * Gate(t, 0.25, 0.004);
    });
    MixAt(s, thud, 0.58, 1.4f);
    return s;
}

// A shimmering sweep with a tremolo, up or down.
Signal Shimmer(double hz0, double hz1, double seconds)
{
    double phase = 0.0, phase2 = 0.0;
    return Render(seconds, [=](double t) mutable {
        double hz = hz0 * std::pow(hz1 / hz0, t / seconds);
        phase += hz / kRate;
        phase2 += hz * 1.5 / kRate;
        float tremolo = 0.65f + 0.35f * Sine(18.0 * t);
        return (Sine(phase) + 0.4f * Triangle(phase2)) * tremolo * Gate(t, seconds, 0.05);
    });
}

Signal TeleportStart()
{
    return Shimmer(300.0, 1600.0, 0.6);
}

Signal TeleportEnd()
{
    Signal s = Shimmer(1400.0, 350.0, 0.45);
    MixAt(s, Bell(1568.0, 0.3, 0.1, kBellRatios, kBellLevels, 5), 0.3, 0.5f);
    return s;
}

// A short soft-square note with a little vibrato, for the jingles.
Signal Note(double midi, double seconds, double vibrato)
{
    double hz = NoteHz(midi);
    double phase = 0.0;
    return Render(seconds, [=](double t) mutable {
        phase += hz * (1.0 + vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.2)) / kRate;
        float body = 0.6f * SoftSquare(phase, hz, 3000.0) + 0.4f * Sine(phase);
        return body * AttackDecay(t, 0.01, seconds * 0.6) * Gate(t, seconds, 0.03);
    });
}

Signal Lost()  // a sad descending line
{
    Signal s;
    MixAt(s, Note(67, 0.35, 0.004), 0.0, 1.0f);
    MixAt(s, Note(63, 0.35, 0.004), 0.3, 1.0f);
    MixAt(s, Note(60, 0.35, 0.004), 0.6, 1.0f);
    MixAt(s, Note(55, 1.1, 0.012), 0.9, 1.0f);
    return s;
}

Signal Won()  // a bright rising arpeggio that rings out
{
    const double notes[] = {72, 76, 79, 84};
    Signal s;
    for (int i = 0; i < 4; i++)
        MixAt(s, Bell(NoteHz(notes[i]), i == 3 ? 1.0 : 0.5, i == 3 ? 0.45 : 0.2, kBellRatios, kBellLevels, 5),
              0.09 * i, 1.0f);
    MixAt(s, Note(72, 0.9, 0.003), 0.27, 0.35f);
    MixAt(s, Note(79, 0.9, 0.003), 0.27, 0.25f);
    return s;
}

Signal Refusal()  // two low buzzes: "no"
{
    Signal s;
    for (int i = 0; i < 2; i++) {
        OnePole smooth;
        smooth.SetCutoff(1200.0, kRate);
        Signal buzz = Render(0.11, [&](double t) {
            return smooth.LowPass(SoftSquare(150.0 * t, 150.0, 2500.0)) * Gate(t, 0.11, 0.01);
        });
        MixAt(s, buzz, 0.15 * i, 1.0f);
    }
    return s;
}

Signal Bonus()  // a coin-like double cling
{
    Signal s = Bell(NoteHz(83), 0.12, 0.05, kBellRatios, kBellLevels, 4);
    MixAt(s, Bell(NoteHz(88), 0.5, 0.16, kBellRatios, kBellLevels, 5), 0.07, 1.0f);
    return s;
}

Signal Start()  // "ready, go": a low chime then its octave
{
    Signal s = Bell(NoteHz(67), 0.3, 0.12, kBellRatios, kBellLevels, 5);
    MixAt(s, Bell(NoteHz(79), 0.6, 0.22, kBellRatios, kBellLevels, 5), 0.18, 1.0f);
    MixAt(s, Note(67, 0.6, 0.0), 0.18, 0.3f);
    return s;
}

Signal TimeUp()  // three falling alarm beeps
{
    Signal s;
    const double notes[] = {76, 72, 67};
    for (int i = 0; i < 3; i++) {
        double hz = NoteHz(notes[i]);
        Signal beep = Render(0.22, [hz](double t) {
            return (0.7f * SoftSquare(hz * t, hz, 4000.0) + 0.3f * Sine(hz * 2.0 * t)) * Gate(t, 0.22, 0.01);
        });
        MixAt(s, beep, 0.25 * i, 1.0f);
    }
    return s;
}

Signal TimeTick()  // a woodblock tick for each second of the countdown
{
    Signal s = Render(0.11, [](double t) {
        return (Sine(1250.0 * t) + 0.5f * Sine(2800.0 * t)) * AttackDecay(t, 0.001, 0.03) * Gate(t, 0.11, 0.002);
    });
    MixAt(s, NoiseBurst(61, 0.01, 4000.0, 2.0, 0.002), 0.0, 0.3f);
    return s;
}

struct Effect {
    const char* file;
    Signal (*make)();
    double peakDb;
    double drive;  // of the soft clipping before the compressor, 0 for none
    double ratio;  // of the compressor, 1 for none
};

// In the order of the game's sound table.
const Effect kEffects[] = {
    {"menuchoix.wav", MenuChoice, -3.5, 0.0, 6.0},
    {"menuclic.wav", MenuClick, -3.5, 0.0, 4.0},
    {"balleballe.wav", BallOnBall, -3.5, 1.0, 6.0},
    {"ballemur.wav", BallOnWall, -3.5, 2.0, 6.0},
    {"balletombe.wav", BallFall, -5.0, 0.0, 1.5},
    {"bouton.wav", Button, -3.5, 2.0, 6.0},
    {"porte.wav", Door, -3.5, 0.0, 3.0},
    {"teleportstart.wav", TeleportStart, -3.5, 0.0, 1.5},
    {"teleportend.wav", TeleportEnd, -3.5, 0.0, 2.0},
    {"perdu.wav", Lost, -5.0, 0.0, 1.5},
    {"gagne.wav", Won, -3.5, 0.0, 3.0},
    {"error.wav", Refusal, -5.0, 0.0, 1.5},
    {"cling.wav", Bonus, -3.5, 0.0, 3.0},
    {"start.wav", Start, -3.5, 0.0, 3.0},
    {"timeup.wav", TimeUp, -6.0, 0.0, 1.5},
    {"time.wav", TimeTick, -3.5, 2.0, 6.0},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUTDIR\n");
        return 2;
    }
    for (const Effect& e : kEffects) {
        std::string path = std::string(argv[1]) + "/" + e.file;
        if (!WriteWav16(path, Finish(e.make(), e.peakDb, e.drive, e.ratio), kRate)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
