// Reading a sinusoid at its own frequency: exact wherever that frequency lies between lines and
// whatever the window, and, over whole turns, blind to the shaft's harmonics.

#include "acquisition/shaft_component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "acquisition/shaft_angle.h"

namespace veltrim {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kN = 512;

// 0.7 cos(2 pi f n + 40°), plus `harmonic` times cos(2 pi 2f n) and cos(2 pi 3f n): as a DFT
// bin states it, 0.7 e^(j 40°).
std::vector<float> Record(double cyclesPerSample, double harmonic) {
    std::vector<float> x(kN);
    for (int n = 0; n < kN; ++n) {
        const double a = 2 * kPi * cyclesPerSample * n;
        x[std::size_t(n)] = float(0.7 * std::cos(a + 40 * kPi / 180) +
                                  harmonic * (std::cos(2 * a) + std::cos(3 * a + 1)));
    }
    return x;
}

void ExpectReads(std::complex<double> z, double tolerance, const std::string& label) {
    EXPECT_NEAR(std::abs(z), 0.7, 0.7 * tolerance) << label;
    EXPECT_NEAR(std::arg(z) * 180 / kPi, 40, 180 / kPi * tolerance) << label;
}

TEST(ShaftComponent, AWindowedSinusoidReadsExactlyBetweenLines) {
    // From the lowest lines, where the image lies nearest, to half a line off.
    for (int16_t window : {kNoWindow, kHanningWindow, kFlatTopWindow, kBlackmanHarrisWindow}) {
        for (double line : {2.5, 6.0, 6.25, 6.5, 60.37}) {
            const double cycles = line / kN;
            std::vector<float> x = Record(cycles, 0);
            std::vector<float> w(kN);
            FillWindow(window, w);
            for (int n = 0; n < kN; ++n) x[std::size_t(n)] *= w[std::size_t(n)];
            ShaftComponent shaft;
            shaft.Resize(kN);
            shaft.Tune(cycles, CosineTerms(window));
            ExpectReads(shaft.Of(x.data()), 1e-5,
                        "window " + std::to_string(window) + ", line " + std::to_string(line));
        }
    }
}

TEST(ShaftComponent, WholeTurnsDoNotSeeTheHarmonics) {
    // Harmonics as strong as the 1x and more: a rectangular record would take in up to
    // 1 / (pi x 6.5) = 5 % of them at line 6.5.
    for (double line : {2.3, 6.0, 6.5, 12.25, 60.37}) {
        const double cycles = line / kN;
        const std::vector<float> x = Record(cycles, 1.0);
        ShaftComponent shaft;
        shaft.Resize(kN);
        shaft.Tune(cycles, CosineTerms(kNoWindow));
        ExpectReads(shaft.OfWholeTurns(x.data()), 2e-3, "line " + std::to_string(line));
    }
}

// A shaft speeding up by 2 % over the record, at `cyclesPerSample` at its middle, and a record of
// 0.7 cos(2 pi a + 40°) of its angle a in turns (0 at the first edge, sample 10.5), with
// `harmonic` times the 2x and 3x as in Record().
struct Ramp {
    double cyclesPerSample;
    double accel() const { return 0.02 * cyclesPerSample / kN; }
    double start() const { return cyclesPerSample - accel() * kN / 2; }  // at sample 0
    double Turns(double t) const {
        const auto at = [&](double u) { return u * (start() + accel() * u / 2); };
        return at(t) - at(10.5);
    }
    std::vector<double> Edges() const {
        std::vector<double> edges;
        for (double t = 10.5; t < kN;) {
            edges.push_back(t);
            // The next whole turn, by Newton's method from one turn at the present rate.
            double next = t + 1 / (start() + accel() * t);
            for (int i = 0; i < 4; ++i) {
                next -= (Turns(next) - double(edges.size())) / (start() + accel() * next);
            }
            t = next;
        }
        return edges;
    }
    std::vector<float> Record(double harmonic) const {
        std::vector<float> x(kN);
        for (int n = 0; n < kN; ++n) {
            const double a = 2 * kPi * Turns(n);
            x[std::size_t(n)] = float(0.7 * std::cos(a + 40 * kPi / 180) +
                                      harmonic * (std::cos(2 * a) + std::cos(3 * a + 1)));
        }
        return x;
    }
};

TEST(ShaftComponent, ASpeedRampReadsAgainstTheShaftsAngle) {
    // Read against a steady sinusoid the ramp turns a Hanning-windowed phase by
    // pi x 0.02 f T / (2 pi^2) radians (T = kN samples): 11° at line 60 of 512.
    for (int16_t window : {kNoWindow, kHanningWindow, kFlatTopWindow, kBlackmanHarrisWindow}) {
        for (double line : {6.25, 24.5, 60.37}) {
            const std::string label =
                "window " + std::to_string(window) + ", line " + std::to_string(line);
            const Ramp ramp{line / kN};
            ShaftAngle angle;
            angle.Resize(kN);
            ASSERT_TRUE(angle.Follow(ramp.Edges(), 1)) << label;
            std::vector<float> w(kN);
            FillWindow(window, w);
            ShaftComponent shaft;
            shaft.Resize(kN);
            shaft.TuneToAngle(angle, ramp.cyclesPerSample, CosineTerms(window), w);

            std::vector<float> x = ramp.Record(0);
            for (int n = 0; n < kN; ++n) x[std::size_t(n)] *= w[std::size_t(n)];
            // Linear within each turn of T samples, the angle runs ahead of the shaft's by
            // accel (t - e0) (e1 - t) / 2, on average accel T^2 / 12 turns: 0.096° at line 6.25,
            // 0.010° at line 60.37. The tach, read against the same angle, is behind its own
            // by as much, so a phase against it loses nothing.
            const double t = 1 / ramp.cyclesPerSample;
            const double lead = 360 * ramp.accel() * t * t / 12;
            const std::complex<double> z = shaft.Of(x.data());
            EXPECT_NEAR(std::abs(z), 0.7, 0.7 * 2e-4) << label;
            EXPECT_NEAR(std::arg(z) * 180 / kPi, 40 - lead, 0.1 * lead) << label;
            // Over whole turns, blind to harmonics as strong as the 1x.
            ExpectReads(shaft.OfWholeTurns(ramp.Record(1.0).data()), 2e-3, label + ", whole turns");
        }
    }
}

TEST(ShaftComponent, ReadsNothingUntilTuned) {
    ShaftComponent shaft;
    shaft.Resize(kN);
    const std::vector<float> x = Record(0.01, 0);
    EXPECT_EQ(shaft.Of(x.data()), std::complex<double>());
    EXPECT_EQ(shaft.OfWholeTurns(x.data()), std::complex<double>());
    shaft.Tune(0.5, CosineTerms(kHanningWindow));  // the Nyquist frequency: no phase to read
    EXPECT_EQ(shaft.Of(x.data()), std::complex<double>());
}

}  // namespace
}  // namespace veltrim
