#pragma once

// Blocks of known truth for the 1x readings: a tach pulse train as the analyzer delivers it and
// response channels carrying a 1x of chosen amplitude and lag behind the pulses, a 2x of half
// its amplitude and noise 40 dB below it. Shared by the accuracy test and the accuracy report
// in bench/.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "acquisition/spectral_scale.h"
#include "core/global_values.h"

namespace veltrim::test {

// The shaft's angle in turns at each of n samples: `turnsPerSample` at the first sample,
// changing by `turnsPerSampleSquared` each sample (a speed ramp), and 0 at sample `firstCentre`.
inline std::vector<double> ShaftTurns(std::size_t n, double turnsPerSample, double firstCentre,
                                      double turnsPerSampleSquared = 0) {
    std::vector<double> turns(n);
    const double atCentre =
        firstCentre * (turnsPerSample + turnsPerSampleSquared * firstCentre / 2);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = double(k);
        turns[k] = t * (turnsPerSample + turnsPerSampleSquared * t / 2) - atCentre;
    }
    return turns;
}

// Once-per-turn pulses of 5 V, a quarter turn wide, centred on each whole turn of the shaft's
// angle `turns`. The analyzer's anti-alias filter passes nothing above its analysis frequency,
// so the train is built from its harmonics up to `highestCyclesPerSample` at the shaft's
// fastest, `fastestTurnsPerSample`, each eased (Lanczos) so the edges ring less. Every harmonic
// peaks at the pulse centre: the fundamental's phase is the centre's.
inline void AddTachPulsesAt(std::span<float> x, const std::vector<double>& turns,
                            double fastestTurnsPerSample, double highestCyclesPerSample) {
    constexpr double pi = std::numbers::pi;
    constexpr double duty = 0.25;
    const int harmonics = int(highestCyclesPerSample / fastestTurnsPerSample);
    std::vector<double> coefficient(std::size_t(harmonics) + 1, 0.0);
    for (int k = 1; k <= harmonics; ++k) {
        const double u = pi * k / (harmonics + 1);
        coefficient[std::size_t(k)] = 2 * std::sin(pi * k * duty) / (pi * k) * std::sin(u) / u;
    }
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double angle = 2 * pi * turns[n];
        double v = duty;  // the train's mean, which processing removes
        for (int k = 1; k <= harmonics; ++k) v += coefficient[std::size_t(k)] * std::cos(k * angle);
        x[n] += float(5.0 * v);
    }
}

// The same at a steady `cyclesPerSample`, the first pulse centred on `firstCentre` (samples).
inline void AddTachPulses(std::span<float> x, double cyclesPerSample, double firstCentre,
                          double highestCyclesPerSample) {
    AddTachPulsesAt(x, ShaftTurns(x.size(), cyclesPerSample, firstCentre), cyclesPerSample,
                    highestCyclesPerSample);
}

// amplitude cos(2 pi harmonic a - lag) of the shaft's angle a in turns: for harmonic 1 its
// positive peak comes `lagDegrees` of a turn after each pulse centre.
inline void AddHarmonicAt(std::span<float> x, double amplitude, int harmonic,
                          const std::vector<double>& turns, double lagDegrees) {
    constexpr double pi = std::numbers::pi;
    for (std::size_t n = 0; n < x.size(); ++n) {
        x[n] += float(amplitude * std::cos(2 * pi * harmonic * turns[n] - lagDegrees * pi / 180.0));
    }
}

// The same at a steady `cyclesPerSample`, turns counted from `firstCentre`.
inline void AddHarmonic(std::span<float> x, double amplitude, int harmonic, double cyclesPerSample,
                        double firstCentre, double lagDegrees) {
    AddHarmonicAt(x, amplitude, harmonic, ShaftTurns(x.size(), cyclesPerSample, firstCentre),
                  lagDegrees);
}

inline void AddNoise(std::span<float> x, double rms, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, rms);
    for (float& v : x) v += float(noise(random));
}

// The difference of two angles in degrees, in -180..180.
inline double AngleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

// The rig: channel 1 is the tach, then one response channel of each kind, each with its own lag
// behind the pulses. Every response carries 0.1 V of 1x at 10 units per volt.
struct Response {
    int channel;
    int16_t type, integration;
    double lag;
};
inline const std::vector<Response> kResponses = {
    {2, kAccelerometer, kNoIntegration, 30},
    {3, kVelocity, kNoIntegration, 135},
    {4, kXProbe, kNoIntegration, 250},
    {5, kAccelerometer, kSingleIntegration, 75},
    {6, kAccelerometer, kDoubleIntegration, 320},
};
inline constexpr double kVolts = 0.1;
inline constexpr double kEuPerVolt = 10;
inline constexpr double kFirstCentre = 17.3;  // samples: the first tach pulse, off the grid

// What the 1x reads on a channel, in its units, at shaftHz. 0.1 V at 10 units per volt is 1 g
// peak, 0.7071 g RMS; a velocity channel reads its 1 ips peak; a probe 2 mils peak to peak. An
// accelerometer integrated once reads 386 in/s^2 / omega peak (ips), twice 2 x 386 / omega^2
// peak to peak, in mils (x 1000).
inline double ExpectedAmplitude(const Response& r, double shaftHz) {
    const double w = 2 * std::numbers::pi * shaftHz;
    const double peak = kVolts * kEuPerVolt;
    if (r.integration == kSingleIntegration) return 386.0 * peak / w;
    if (r.integration == kDoubleIntegration) return 2 * 386.0 * peak / (w * w) * 1000;
    if (r.type == kAccelerometer) return peak / std::numbers::sqrt2;
    if (r.type == kVelocity) return peak;
    return 2 * peak;
}
// Integration delays the peak a quarter turn per stage.
inline double ExpectedPhase(const Response& r) { return r.lag + 90.0 * r.integration; }

// The rig's configuration: one block per average, integrated channels cut below 2 Hz.
inline void ConfigureRig(GlobalValues& g, int16_t window, int32_t blockSize,
                         double analysisFrequency) {
    g = GlobalValues{};
    g.SetDefaults();
    g.Setup.Analyzer.FftWindow = window;
    g.Setup.Analyzer.BlockSize = blockSize;
    g.Setup.Analyzer.AnalysisFrequency = analysisFrequency;
    g.Setup.Analyzer.LowCutoffSingle = 2;
    g.Setup.Analyzer.LowCutoffDouble = 2;
    ChannelConfig& c = g.Setup.Channels;
    for (int i = 0; i < kChannels; ++i) c.ChannelType[i] = kUnused;
    c.ChannelType[0] = kTach;
    c.EuPerVolt[0] = 1;
    c.TriggerSlope[0] = 1;
    c.TriggerVolts[0] = 1;
    c.PulsesPerRev[0] = 1;
    for (const Response& r : kResponses) {
        c.ChannelType[r.channel - 1] = r.type;
        c.Integration[r.channel - 1] = r.integration;
        c.IntegrationUnits[r.channel - 1] = 0;
        c.EuPerVolt[r.channel - 1] = kEuPerVolt;
        c.FullScaleVolts[r.channel - 1] = 10;
    }
    g.TachChannel = 1;
    g.Acq.AvgSlot = g.Acq.AvgCount = 1;
}

// One block of the rig with the shaft's angle `turns` (see ShaftTurns), at most
// `fastestTurnsPerSample`.
inline std::vector<float> RigBlockAt(const std::vector<double>& turns, double fastestTurnsPerSample,
                                     uint32_t seed) {
    const std::size_t n = turns.size();
    std::vector<float> block(n * kChannels, 0.0f);
    const auto channel = [&](int c) { return std::span<float>(block.data() + (c - 1) * n, n); };
    AddTachPulsesAt(channel(1), turns, fastestTurnsPerSample, 1 / 2.56);
    for (const Response& r : kResponses) {
        AddHarmonicAt(channel(r.channel), kVolts, 1, turns, r.lag);
        AddHarmonicAt(channel(r.channel), kVolts / 2, 2, turns, 3 * r.lag);
        AddNoise(channel(r.channel), 0.01 * kVolts / std::numbers::sqrt2,
                 seed + uint32_t(r.channel));
    }
    return block;
}

// One block of the rig with the shaft at `shaftLine` (fractional) spectral lines. In samples
// it does not depend on the analysis frequency.
inline std::vector<float> RigBlock(int32_t blockSize, double shaftLine, uint32_t seed) {
    const double cycles = shaftLine / double(blockSize);  // turns per sample
    return RigBlockAt(ShaftTurns(std::size_t(blockSize), cycles, kFirstCentre), cycles, seed);
}

// The rig's shaft on a speed ramp, one continuous angle through successive blocks: block b holds
// samples b N .. b N + N - 1 at `rate` samples a second, the shaft at `rpm` at the first sample
// of block 0 and changing by `rpmPerSecond`, its angle 0 at the rig's first pulse centre.
struct Ramp {
    double rpm, rpmPerSecond, rate;
    int32_t blockSize;

    double TurnsPerSample() const { return rpm / 60 / rate; }
    double TurnsPerSampleSquared() const { return rpmPerSecond / 60 / (rate * rate); }
    double Turns(double t) const {
        return t * (TurnsPerSample() + TurnsPerSampleSquared() * t / 2);
    }
    // The block's mean shaft frequency in Hz: turns over its span.
    double MeanHz(int block) const {
        const double start = double(block) * blockSize;
        return (Turns(start + blockSize) - Turns(start)) / blockSize * rate;
    }
    std::vector<float> Block(int block) const {
        const double start = double(block) * blockSize;
        std::vector<double> turns(std::size_t(blockSize), 0.0);
        for (std::size_t k = 0; k < turns.size(); ++k) {
            turns[k] = Turns(start + double(k)) - Turns(kFirstCentre);
        }
        const double fastest =
            std::max(TurnsPerSample(),
                     TurnsPerSample() + TurnsPerSampleSquared() * (start + double(blockSize)));
        return RigBlockAt(turns, fastest, uint32_t(7 + block));
    }
};

}  // namespace veltrim::test
