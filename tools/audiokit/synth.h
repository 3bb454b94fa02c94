// Building blocks for the generated sounds. Signals are float buffers in
// -1..1 at a given sample rate; everything is deterministic.
#ifndef KV_TOOLS_AUDIOKIT_SYNTH_H
#define KV_TOOLS_AUDIOKIT_SYNTH_H

#include <cstdint>
#include <vector>

typedef std::vector<float> Signal;

const double kTwoPi = 6.283185307179586;

// Deterministic white noise (a 32-bit linear congruential generator).
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed) {}
    float Next();  // -1..1
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midiNote);

// Amplitude of an attack-hold-exponential-decay envelope at time t seconds:
// linear rise over attack, then exp(-(t - attack) / decay).
float AttackDecay(double t, double attack, double decay);

// Smooth 0..1..0 gate: raised-cosine ramps of length ramp at both ends of
// [0, length], so a sound never starts or stops with a click.
float Gate(double t, double length, double ramp);

// One-pole low-pass and high-pass filters, cutoff in hertz.
struct OnePole {
    float a = 0.0f, y = 0.0f;
    void SetCutoff(double hz, double rate);
    float LowPass(float x);
    float HighPass(float x);  // x - LowPass(x)
};

// Chamberlin state-variable filter; outputs of the last Process call.
struct StateVariable {
    float low = 0.0f, band = 0.0f, high = 0.0f;
    void Process(float x, double cutoffHz, double q, double rate);
};

// Band-limited-enough waveforms of a phase in cycles (any real number).
float Sine(double phase);
float Triangle(double phase);
// A square softened by summing odd harmonics below maxHz (no aliasing).
float SoftSquare(double phase, double hz, double maxHz);
float SoftSaw(double phase, double hz, double maxHz);

// Soft clipping: tanh(drive * x / top) with top the signal's peak, which
// raises quiet parts against the peaks (a denser sound that carries without
// more headroom) and adds harmonics. drive near 0 leaves the shape alone.
void Saturate(Signal& s, double drive);

// A compressor: where the signal's envelope (peak follower with the given
// attack and release in seconds) rises above thresholdDb relative to the
// signal's own peak, its level above the threshold is divided by ratio.
// Makes a short sound denser, so it carries at the same peak.
void Compress(Signal& s, double rate, double thresholdDb, double ratio, double attack, double release);

// Scales so that the highest absolute sample is peak (e.g. 0.63 for -4 dBFS).
void Normalize(Signal& s, float peak);
// Fades the last `seconds` of the signal linearly to exactly zero.
void FadeTail(Signal& s, double seconds, double rate);
// Peak level in dBFS.
double PeakDb(const Signal& s);

#endif
