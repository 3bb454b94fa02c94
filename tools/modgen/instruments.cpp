#include "tools/modgen/instruments.h"

#include "tools/audiokit/synth.h"

#include <algorithm>
#include <cmath>

namespace {

// 8363 Hz two octaves up: the rate at which XM's C-4 plays a sample whose
// relative note is +24. Every sample here is made at this rate, and one
// cycle of the base pitch is exactly kCycle samples, so loops are seamless.
const double kSampleRate = 8363.0 * 4.0;
const int kCycle = 128;
const int kRelativeNote = 24;
// kSampleRate / kCycle is 261.34 Hz, 1.9 cents under C4: the fine tune
// (in 1/128 semitone) brings it back.
const int kFineTune = 2;

std::vector<int16_t> ToPcm(const Signal& s, float peak)
{
    float top = 0.0f;
    for (float x : s)
        top = std::max(top, std::fabs(x));
    float gain = top > 0.0f ? peak * 32767.0f / top : 0.0f;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); i++)
        out[i] = static_cast<int16_t>(std::lround(s[i] * gain));
    return out;
}

XmInstrument Tonal(const char* name, const Signal& s, uint32_t loopStart, uint32_t loopLength)
{
    XmInstrument in;
    in.name = name;
    in.data = ToPcm(s, 0.95f);
    in.loopStart = loopStart;
    in.loopLength = loopLength;
    in.finetune = kFineTune;
    in.relativeNote = kRelativeNote;
    return in;
}

// Sum of harmonics h = 1..count with amplitude amp(h), over `cycles` cycles.
template <class Amp>
Signal Additive(int cycles, int count, Amp amp)
{
    Signal s(static_cast<size_t>(cycles * kCycle));
    for (size_t n = 0; n < s.size(); n++) {
        double phase = static_cast<double>(n) / kCycle;
        double sum = 0.0;
        for (int h = 1; h <= count; h++)
            sum += amp(h) * std::sin(kTwoPi * h * phase);
        s[n] = static_cast<float>(sum);
    }
    return s;
}

// A round fundamental with enough upper harmonics that the bass line is
// heard on small speakers too; soft clipping keeps it dense.
XmInstrument Bass()
{
    Signal s = Additive(4, 24, [](int h) { return (h == 1 ? 1.0 : 0.45 / std::pow(h, 1.15)); });
    Saturate(s, 2.2);
    XmInstrument in = Tonal("bass", s, 0, static_cast<uint32_t>(s.size()));
    in.envelope = {{0, 64}, {3, 62}, {20, 56}, {60, 50}};
    in.sustainPoint = 3;
    in.fadeout = 3000;
    return in;
}

// Karplus-Strong with a centred three-tap average, so the loop of one delay
// line length is exactly one cycle.
XmInstrument Pluck()
{
    Noise noise(7);
    OnePole soften;
    soften.SetCutoff(9000.0, kSampleRate);
    const int length = kCycle * 100;
    Signal s(static_cast<size_t>(length));
    for (int n = 0; n < kCycle; n++)
        s[static_cast<size_t>(n)] = soften.LowPass(noise.Next());
    for (int n = kCycle + 1; n < length; n++) {
        size_t i = static_cast<size_t>(n);
        s[i] = 0.998f * (0.25f * s[i - kCycle - 1] + 0.5f * s[i - kCycle] + 0.25f * s[i - kCycle + 1]);
    }
    // The pick's noise burst would set the peak: compressing it lets the
    // string itself ring at a level that carries a melody.
    Compress(s, kSampleRate, -20.0, 4.0, 0.0, 0.08);
    Saturate(s, 1.2);
    XmInstrument in = Tonal("pluck", s, static_cast<uint32_t>(length - kCycle), kCycle);
    in.envelope = {{0, 64}, {10, 60}, {40, 48}, {120, 30}, {250, 0}};
    in.fadeout = 2500;
    return in;
}

// Two-operator FM whose brightness dies away, with a short tine on top.
XmInstrument EPiano()
{
    const int length = kCycle * 90;
    Signal s(static_cast<size_t>(length));
    double tail = static_cast<double>(length - kCycle) / kSampleRate;
    for (int n = 0; n < length; n++) {
        double t = std::min(static_cast<double>(n) / kSampleRate, tail);
        double phase = static_cast<double>(n) / kCycle;
        double index = 0.6 + 3.0 * std::exp(-t / 0.15);
        double tine = 0.3 * std::exp(-t / 0.04) * std::sin(kTwoPi * 7.0 * phase) +
                      0.12 * std::exp(-t / 0.02) * std::sin(kTwoPi * 15.0 * phase);
        s[static_cast<size_t>(n)] = static_cast<float>(std::sin(kTwoPi * phase + index * std::sin(kTwoPi * phase)) + tine);
    }
    Saturate(s, 1.6);
    XmInstrument in = Tonal("epiano", s, static_cast<uint32_t>(length - kCycle), kCycle);
    in.envelope = {{0, 64}, {15, 54}, {60, 40}, {150, 22}, {300, 0}};
    in.fadeout = 1800;
    return in;
}

// A saw-like tone and a copy 13.5 cents sharp (129 against 128 cycles), so
// the chorus beats slowly and the whole loop is still periodic. The wide
// variant is detuned flat (127 cycles) with other phases, so the pair heard
// left and right does not fold into one centred sound. `harmonics` keeps the
// highest one under the mixer's 22 kHz at the highest note the part plays
// (the pads reach C5, twice the sample's pitch; the shimmer C6, four times).
XmInstrument Pad(int detuneCycles, double spread, int harmonics, const char* name)
{
    const int cycles = 128;
    const size_t length = static_cast<size_t>(cycles * kCycle);
    Signal s(length);
    for (size_t n = 0; n < length; n++) {
        double a = static_cast<double>(n) / kCycle;
        double b = a * (cycles + detuneCycles) / cycles;
        double sum = 0.0;
        for (int h = 1; h <= harmonics; h++) {
            double amp = std::pow(h, -0.8) * std::exp(-0.015 * h);
            sum += amp * (std::sin(kTwoPi * h * a) + std::sin(kTwoPi * h * b + spread * h));
        }
        s[n] = static_cast<float>(sum);
    }
    Saturate(s, 2.0);
    XmInstrument in = Tonal(name, s, 0, static_cast<uint32_t>(length));
    in.envelope = {{0, 0}, {12, 64}, {30, 60}};
    in.sustainPoint = 2;
    in.fadeout = 700;
    return in;
}

XmInstrument Square()
{
    // Odd harmonics up to the 11th: the lead climbs to A6, and more would
    // fold back under the mixer's rate as harsh off-key tones.
    Signal s = Additive(4, 11, [](int h) { return h % 2 ? 1.0 / h * std::exp(-0.02 * h) : 0.0; });
    XmInstrument in = Tonal("square", s, 0, static_cast<uint32_t>(s.size()));
    in.envelope = {{0, 0}, {2, 64}, {16, 56}, {40, 52}};
    in.sustainPoint = 3;
    in.fadeout = 2200;
    in.vibratoType = 0;
    in.vibratoSweep = 40;
    in.vibratoDepth = 3;
    in.vibratoRate = 10;
    return in;
}

// Inharmonic partials do not loop: one shot that rings out.
XmInstrument Glock()
{
    const double ratios[] = {1.0, 2.76, 5.4, 8.93, 13.34};
    const double levels[] = {1.0, 0.4, 0.2, 0.1, 0.06};
    const size_t length = static_cast<size_t>(kSampleRate * 0.8);
    double hz = kSampleRate / kCycle;
    Signal s(length);
    for (size_t n = 0; n < length; n++) {
        double t = static_cast<double>(n) / kSampleRate;
        double sum = 0.0;
        for (int k = 0; k < 5; k++)
            sum += levels[k] * AttackDecay(t, 0.001, 0.3 / ratios[k]) * std::sin(kTwoPi * hz * ratios[k] * t);
        s[n] = static_cast<float>(sum) * Gate(t, 0.8, 0.01);
    }
    XmInstrument in = Tonal("glock", s, 0, 0);
    return in;
}

XmInstrument Drum(const char* name, const Signal& s)
{
    XmInstrument in;
    in.name = name;
    in.data = ToPcm(s, 0.95f);
    in.relativeNote = kRelativeNote;
    return in;
}

template <class Voice>
Signal RenderDrum(double seconds, Voice voice)
{
    Signal s(static_cast<size_t>(kSampleRate * seconds));
    for (size_t n = 0; n < s.size(); n++) {
        double t = static_cast<double>(n) / kSampleRate;
        s[n] = voice(t) * Gate(t, seconds, 0.002);
    }
    return s;
}

XmInstrument Kick()
{
    double phase = 0.0;
    Noise noise(11);
    StateVariable click;
    return Drum("kick", RenderDrum(0.35, [&](double t) {
        phase += (48.0 + 110.0 * std::exp(-t / 0.035)) / kSampleRate;
        click.Process(noise.Next(), 4000.0, 0.7, kSampleRate);
        return Sine(phase) * AttackDecay(t, 0.001, 0.13) + 0.3f * click.band * AttackDecay(t, 0.0005, 0.006);
    }));
}

XmInstrument Snare()
{
    Noise noise(19);
    StateVariable band, air;
    return Drum("snare", RenderDrum(0.25, [&](double t) {
        float n = noise.Next();
        band.Process(n, 3200.0, 0.8, kSampleRate);
        air.Process(n, 5500.0, 0.7, kSampleRate);
        return 0.6f * Sine(185.0 * t) * AttackDecay(t, 0.001, 0.04) + 0.9f * band.band * AttackDecay(t, 0.001, 0.07) +
               0.35f * air.high * AttackDecay(t, 0.001, 0.09);
    }));
}

XmInstrument Hat(const char* name, double decay, uint32_t seed)
{
    Noise noise(seed);
    StateVariable filter;
    return Drum(name, RenderDrum(decay * 5.0, [&](double t) {
        filter.Process(noise.Next(), 5500.0, 0.9, kSampleRate);
        return filter.high * AttackDecay(t, 0.0005, decay);
    }));
}

}  // namespace

int NoteForMidi(int midi)
{
    return midi - 11;  // MIDI 60 (C4) is XM note 49 (C-4)
}

std::vector<XmInstrument> MakeInstruments()
{
    std::vector<XmInstrument> list = {Bass(),           Pluck(),  EPiano(),
                                      Pad(1, 0.7, 40, "pad"), Kick(), Snare(),
                                      Hat("hat", 0.07, 31), Hat("openhat", 0.25, 37),
                                      Square(),         Glock(),  Pad(-1, 2.3, 40, "pad wide"),
                                      Pad(1, 1.3, 20, "shimmer")};
    return list;
}
