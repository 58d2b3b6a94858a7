#pragma once

// Blocks of known truth for the 1x readings: a tach pulse train as the analyzer delivers it and
// response channels carrying a 1x of chosen amplitude and lag behind the pulses, a 2x and noise.
// Shared by the accuracy test and the accuracy report in bench/.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>

namespace veltrim::test {

// Once-per-turn pulses of 5 V, a quarter turn wide, centred on `firstCentre` (samples) and every
// turn after and before it, with `cyclesPerSample` turns per sample. The analyzer's anti-alias
// filter passes nothing above its analysis frequency, so the train is built from its harmonics
// up to `highestCyclesPerSample`, each eased (Lanczos) so the edges ring less. Every harmonic
// peaks at the pulse centre: the fundamental's phase is the centre's.
inline void AddTachPulses(std::span<float> x, double cyclesPerSample, double firstCentre,
                          double highestCyclesPerSample) {
    constexpr double pi = std::numbers::pi;
    constexpr double duty = 0.25;
    const int harmonics = int(highestCyclesPerSample / cyclesPerSample);
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double turns = cyclesPerSample * (double(n) - firstCentre);
        double v = duty;  // the train's mean, which processing removes
        for (int k = 1; k <= harmonics; ++k) {
            const double coefficient = 2 * std::sin(pi * k * duty) / (pi * k);
            const double u = pi * k / (harmonics + 1);
            v += coefficient * std::sin(u) / u * std::cos(2 * pi * k * turns);
        }
        x[n] += float(5.0 * v);
    }
}

// amplitude cos(2 pi harmonic f (n - firstCentre) - lag): for harmonic 1 its positive peak comes
// `lagDegrees` of a turn after each pulse centre.
inline void AddHarmonic(std::span<float> x, double amplitude, int harmonic, double cyclesPerSample,
                        double firstCentre, double lagDegrees) {
    constexpr double pi = std::numbers::pi;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double turns = cyclesPerSample * (double(n) - firstCentre);
        x[n] += float(amplitude * std::cos(2 * pi * harmonic * turns - lagDegrees * pi / 180.0));
    }
}

inline void AddNoise(std::span<float> x, double rms, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, rms);
    for (float& v : x) v += float(noise(random));
}

// The difference of two angles in degrees, in -180..180.
inline double AngleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

}  // namespace veltrim::test
