// Reading a sinusoid at its own frequency: exact wherever that frequency lies between lines and
// whatever the window, and, over whole turns, blind to the shaft's harmonics.

#include "acquisition/shaft_component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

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
