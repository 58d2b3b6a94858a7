#pragma once

// Signals of known truth as an audio interface delivers them: an optical tach's once-per-turn
// pulses and response channels with a 1x of chosen amplitude and lag behind the pulses, a 2x and
// noise, every input AC coupled by a first-order high pass. Interleaved frames, full scale +-1.

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace veltrim::test {

struct ResponseSignal {
    double amplitude = 0;   // the 1x peak, as a share of full scale, before the coupling
    double lagDegrees = 0;  // the 1x peak comes this far of a turn after the pulse centre
};

struct SoundScene {
    double rate = 48000;                    // frames a second
    double shaftHz = 30;                    // turns a second, at the first frame
    double rampHzPerSecond = 0;             // how fast the speed changes
    double couplingHz = 5;                  // the AC coupling's corner
    double pulseHeight = 0.8;               // of full scale, before the coupling
    double duty = 0.1;                      // pulse width, a share of the turn
    double highestHz = 1000;                // the pulse train's harmonics reach this far
    double noise = 0.002;                   // RMS, a share of full scale
    std::vector<ResponseSignal> responses;  // channels 2, 3, ... after the tach on channel 1

    // The coupling's gain and phase lead at f: a first-order high pass, j f/fc / (1 + j f/fc).
    std::complex<double> Coupling(double f) const {
        const std::complex<double> s(0.0, f / couplingHz);
        return s / (1.0 + s);
    }
    int Channels() const { return 1 + int(responses.size()); }

    // `frames` interleaved frames; the first pulse centre a fifth of a turn in.
    std::vector<float> Frames(std::size_t frames, uint32_t seed = 1) const {
        constexpr double pi = std::numbers::pi;
        const int channels = Channels();
        std::vector<float> out(frames * std::size_t(channels), 0.0f);
        // The rectangular pulse's harmonics, eased (Lanczos) so its edges ring less; the DC the
        // coupling removes is left out.
        const int harmonics = int(highestHz / shaftHz);
        std::vector<std::complex<double>> tach(std::size_t(harmonics) + 1);
        for (int k = 1; k <= harmonics; ++k) {
            const double u = pi * k / (harmonics + 1);
            const double c = 2 * std::sin(pi * k * duty) / (pi * k) * std::sin(u) / u;
            tach[std::size_t(k)] = pulseHeight * c * Coupling(k * shaftHz);
        }
        std::vector<std::complex<double>> oneX, twoX;
        for (const ResponseSignal& r : responses) {
            const double lag = r.lagDegrees * pi / 180.0;
            oneX.push_back(r.amplitude * std::polar(1.0, -lag) * Coupling(shaftHz));
            twoX.push_back(0.5 * r.amplitude * std::polar(1.0, -2 * lag) * Coupling(2 * shaftHz));
        }
        std::mt19937 random(seed);
        std::normal_distribution<double> gauss(0.0, noise);
        for (std::size_t n = 0; n < frames; ++n) {
            const double t = double(n) / rate;
            const double turns = (shaftHz + rampHzPerSecond * t / 2) * t - 0.2;
            const std::complex<double> turn = std::polar(1.0, 2 * pi * turns);
            float* frame = out.data() + n * std::size_t(channels);
            std::complex<double> e = turn;
            double v = 0;
            for (int k = 1; k <= harmonics; ++k, e *= turn) v += (tach[std::size_t(k)] * e).real();
            frame[0] = float(v);
            for (std::size_t r = 0; r < responses.size(); ++r) {
                const double x = (oneX[r] * turn).real() + (twoX[r] * turn * turn).real();
                frame[r + 1] = float(x + (noise > 0 ? gauss(random) : 0.0));
            }
        }
        return out;
    }

    // The 1x amplitude block processing should read on response r, as a share of full scale
    // (peak); its phase reads as the lag, the coupling's lead being the tach's too.
    double ExpectedPeak(std::size_t r) const {
        return responses[r].amplitude * std::abs(Coupling(shaftHz));
    }
};

}  // namespace veltrim::test
