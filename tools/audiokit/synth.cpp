/*
 * Sound building blocks: oscillators computed from a phase, envelopes from a time, filters whose
 * state lives in their own struct and advances one sample per call, and whole-buffer passes that
 * first find the peak and then scale against it. Nothing is shared between calls except the filter
 * and noise objects the caller owns, so each stream needs its own instance.
 */
#include "tools/audiokit/synth.h"

#include <algorithm>
#include <cmath>

float Noise::Next()
{
    // Unsigned arithmetic wraps modulo 2^32; read as a signed value and divided by 2^31, the state
    // gives -1 up to just under 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
}

double NoteHz(double midiNote)
{
    // For example, note 81 gives 440 x 2 = 880 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

float AttackDecay(double t, double attack, double decay)
{
    if (t < 0.0)
        return 0.0f;
    // With attack 0 this branch never runs for t >= 0, so there is no division by zero and the
    // envelope starts at exp(0) = 1.
    if (t < attack)
        return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float Gate(double t, double length, double ramp)
{
    if (t <= 0.0 || t >= length)
        return 0.0f;
    // Distance to the nearer end: with length 1 and ramp 0.1, t = 0.05 gives edge 0.05 and an
    // amplitude of 0.5.
    double edge = std::min(t, length - t);
    if (edge >= ramp)
        return 1.0f;
    return static_cast<float>(0.5 - 0.5 * std::cos(3.141592653589793 * edge / ramp));
}

void OnePole::SetCutoff(double hz, double rate)
{
    // A higher cutoff brings a nearer to 1. The default a of 0 holds y where it is, so this must
    // be called before filtering.
    a = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate));
}

float OnePole::LowPass(float x)
{
    y += a * (x - y);
    return y;
}

float OnePole::HighPass(float x)
{
    // Both LowPass and HighPass advance the same y, so only one of them should be called per
    // sample on a given instance.
    return x - LowPass(x);
}

void StateVariable::Process(float x, double cutoffHz, double q, double rate)
{
    // Stable while the cutoff stays below about a sixth of the rate.
    double f = 2.0 * std::sin(3.141592653589793 * std::min(cutoffHz, rate / 6.0) / rate);
    // low uses the previous band, high the new low, and band the new high; changing this order
    // changes the filter.
    low += static_cast<float>(f) * band;
    high = x - low - static_cast<float>(1.0 / q) * band;
    band += static_cast<float>(f) * high;
}

float Sine(double phase)
{
    return static_cast<float>(std::sin(kTwoPi * phase));
}

float Triangle(double phase)
{
    double p = phase - std::floor(phase);
    // -1 at phase 0, rising to 1 at phase 0.5 and falling back to -1 at phase 1.
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

float SoftSquare(double phase, double hz, double maxHz)
{
    double sum = 0.0;
    // Only odd harmonics below maxHz: hz 1000 with maxHz 5000 sums k = 1 and 3. If hz >= maxHz,
    // the result is 0.
    for (int k = 1; k * hz < maxHz && k < 64; k += 2)
        sum += std::sin(kTwoPi * k * phase) / k;
    return static_cast<float>(sum * 4.0 / 3.141592653589793);
}

float SoftSaw(double phase, double hz, double maxHz)
{
    double sum = 0.0;
    // Every harmonic, not only the odd ones; the same maxHz and 64 limits apply.
    for (int k = 1; k * hz < maxHz && k < 64; k++)
        sum += std::sin(kTwoPi * k * phase) / k;
    return static_cast<float>(sum * 2.0 / 3.141592653589793);
}

void Saturate(Signal& s, double drive)
{
    float top = 0.0f;
    for (float x : s)
        top = std::max(top, std::fabs(x));
    // Empty or silent buffers are left unchanged.
    if (top <= 0.0f || drive <= 0.0)
        return;
    for (float& x : s)
        x = static_cast<float>(std::tanh(drive * x / top));
}

void Compress(Signal& s, double rate, double thresholdDb, double ratio, double attack, double release)
{
    float top = 0.0f;
    for (float x : s)
        top = std::max(top, std::fabs(x));
    if (top <= 0.0f || ratio <= 1.0)
        return;
    // The threshold is relative to the peak: -6 dB puts it at about half the peak.
    const double threshold = top * std::pow(10.0, thresholdDb / 20.0);
    const double up = attack > 0.0 ? 1.0 - std::exp(-1.0 / (attack * rate)) : 1.0;
    const double down = 1.0 - std::exp(-1.0 / (release * rate));
    double env = 0.0;
    for (float& x : s) {
        double level = std::fabs(x);
        env += (level > env ? up : down) * (level - env);
        if (env > threshold)
            x = static_cast<float>(x * std::pow(env / threshold, 1.0 / ratio - 1.0));
    }
}

void Normalize(Signal& s, float peak)
{
    float top = 0.0f;
    for (float x : s)
        top = std::max(top, std::fabs(x));
    if (top <= 0.0f)
        return;
    for (float& x : s)
        x *= peak / top;
}

void FadeTail(Signal& s, double seconds, double rate)
{
    // The fade is clipped to the buffer length; i counts from the end, so the last sample becomes
    // 0.
    size_t n = std::min(s.size(), static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < n; i++)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

double PeakDb(const Signal& s)
{
    float top = 0.0f;
    for (float x : s)
        top = std::max(top, std::fabs(x));
    // Silence reports -200 rather than minus infinity.
    return top > 0.0f ? 20.0 * std::log10(top) : -200.0;
}
