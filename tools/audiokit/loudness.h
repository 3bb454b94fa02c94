// A small loudness meter for interleaved 16-bit stereo: integrated loudness
// (ITU-R BS.1770 K-weighting, 400 ms blocks overlapping by 75 %, absolute
// gate at -70 LUFS and relative gate 10 LU below), the loudest 400 ms block
// (momentary maximum), true peak (4x oversampled) and the share of the energy
// above a frequency. Header-only, so tools and tests use the very same code
// without an extra library.
#ifndef KV_TOOLS_AUDIOKIT_LOUDNESS_H
#define KV_TOOLS_AUDIOKIT_LOUDNESS_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

struct LoudnessReport {
    double integratedLufs = -HUGE_VAL;  // -inf when every block is gated away
    double momentaryMaxLufs = -HUGE_VAL;
    double truePeakDb = -HUGE_VAL;      // dBTP, relative to full scale 32768
    double samplePeakDb = -HUGE_VAL;
    double highShare = 0.0;             // energy share above highSplitHz, 0..1
};

namespace loudness_detail {

const double kPi = 3.14159265358979323846;

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;  // transposed direct form II state
    double Run(double x)
    {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (a high shelf for the head, then a high pass),
// designed for any rate from their analogue prototypes; at 48 kHz they give
// the coefficients tabled in BS.1770.
inline Biquad KShelf(double rate)
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(kPi * f0 / rate);
    double vh = std::pow(10.0, gainDb / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

inline Biquad KHighPass(double rate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(kPi * f0 / rate);
    double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

// Butterworth high pass, one second-order section with the given Q.
inline Biquad HighPass(double hz, double q, double rate)
{
    double w = 2.0 * kPi * hz / rate;
    double alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w);
    double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (1.0 + c) / 2.0 / a0;
    f.b1 = -(1.0 + c) / a0;
    f.b2 = (1.0 + c) / 2.0 / a0;
    f.a1 = -2.0 * c / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

inline double ToDb(double amplitude)
{
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -HUGE_VAL;
}

inline double BlockLufs(double meanSquare)
{
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : -HUGE_VAL;
}

// Peak of the signal between samples: a 4x polyphase windowed-sinc
// interpolator (12 taps a phase, Hann window), as the true-peak meters of
// BS.1770 annex 2 do at 44.1 and 48 kHz.
inline double TruePeak(const std::vector<double>& x)
{
    const int kFactor = 4, kTaps = 12;
    double h[kFactor][kTaps];
    for (int p = 0; p < kFactor; p++) {
        for (int t = 0; t < kTaps; t++) {
            double pos = (t - kTaps / 2 + 1) - static_cast<double>(p) / kFactor;  // in input samples
            double sinc = pos == 0.0 ? 1.0 : std::sin(kPi * pos) / (kPi * pos);
            double window = 0.5 + 0.5 * std::cos(kPi * pos / (kTaps / 2.0));
            h[p][t] = sinc * window;
        }
    }
    double peak = 0.0;
    const long n = static_cast<long>(x.size());
    for (long i = 0; i < n; i++) {
        peak = std::max(peak, std::fabs(x[static_cast<size_t>(i)]));
        for (int p = 1; p < kFactor; p++) {
            double sum = 0.0;
            for (int t = 0; t < kTaps; t++) {
                long at = i + t - kTaps / 2 + 1;
                if (at >= 0 && at < n)
                    sum += h[p][t] * x[static_cast<size_t>(at)];
            }
            peak = std::max(peak, std::fabs(sum));
        }
    }
    return peak;
}

}  // namespace loudness_detail

// pcm holds interleaved stereo frames at `rate` hertz.
inline LoudnessReport MeasureLoudness(const short* pcm, size_t frames, double rate, double highSplitHz = 5000.0)
{
    using namespace loudness_detail;
    LoudnessReport r;
    const size_t step = static_cast<size_t>(std::lround(rate * 0.1));  // a quarter block
    std::vector<double> quarterSums;                                   // K-weighted energy per 100 ms
    double total = 0.0, high = 0.0, peak = 0.0, truePeak = 0.0;
    for (int ch = 0; ch < 2; ch++) {
        Biquad shelf = KShelf(rate), pass = KHighPass(rate);
        Biquad split1 = HighPass(highSplitHz, 0.5411961, rate), split2 = HighPass(highSplitHz, 1.3065630, rate);
        std::vector<double> x(frames);
        for (size_t i = 0; i < frames; i++)
            x[i] = pcm[2 * i + static_cast<size_t>(ch)] / 32768.0;
        quarterSums.resize(frames / step, 0.0);
        for (size_t i = 0; i < frames; i++) {
            double k = pass.Run(shelf.Run(x[i]));
            if (i / step < quarterSums.size())
                quarterSums[i / step] += k * k;
            double hf = split2.Run(split1.Run(x[i]));
            total += x[i] * x[i];
            high += hf * hf;
            peak = std::max(peak, std::fabs(x[i]));
        }
        truePeak = std::max(truePeak, TruePeak(x));
    }
    r.samplePeakDb = ToDb(peak);
    r.truePeakDb = ToDb(truePeak);
    r.highShare = total > 0.0 ? high / total : 0.0;

    std::vector<double> blocks;  // mean square of each 400 ms block, channels summed
    for (size_t q = 0; q + 4 <= quarterSums.size(); q++)
        blocks.push_back((quarterSums[q] + quarterSums[q + 1] + quarterSums[q + 2] + quarterSums[q + 3]) /
                         static_cast<double>(4 * step));
    double gatedSum = 0.0;
    size_t gatedCount = 0;
    for (double b : blocks) {
        r.momentaryMaxLufs = std::max(r.momentaryMaxLufs, BlockLufs(b));
        if (BlockLufs(b) > -70.0) {
            gatedSum += b;
            gatedCount++;
        }
    }
    if (gatedCount == 0)
        return r;
    double relativeGate = BlockLufs(gatedSum / static_cast<double>(gatedCount)) - 10.0;
    double sum = 0.0;
    size_t count = 0;
    for (double b : blocks) {
        if (BlockLufs(b) > -70.0 && BlockLufs(b) > relativeGate) {
            sum += b;
            count++;
        }
    }
    if (count > 0)
        r.integratedLufs = BlockLufs(sum / static_cast<double>(count));
    return r;
}

#endif
