// The AC coupling's response against its figures, and a coupled signal (high-passed here in the
// time domain, as an interface's input does) read back as the signal was before the coupling.

#include "acquisition/ac_coupling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "acquisition/analyzer_choice.h"
#include "acquisition/block_processor.h"
#include "acquisition/fft_windows.h"
#include "acquisition/synthetic_block.h"

namespace veltrim {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

TEST(AcCoupling, ResponseMatchesTheHighPassFigures) {
    struct Case {
        AcCoupling coupling;
        double hz;
        double gainPercent;  // |H| - 1, in percent
        double leadDegrees;
    };
    // First order: |H| = x / sqrt(1 + x^2), lead atan(1 / x) at x = f / fc; 5 x the corner
    // reads 1.94 % low, 8.2 x 0.74 %, 10 x 0.50 %. A Butterworth of any order is 3 dB down at
    // its corner, with a lead of order x 45 degrees there; order 2 at 3 x the corner has
    // |H| = 9 / sqrt(82) and a lead of atan2(sqrt(2) x, x^2 - 1) = atan2(3 sqrt(2), 8).
    const std::vector<Case> cases = {
        {{3, 1}, 15, 100 * (5 / std::sqrt(26.0) - 1), std::atan(0.2) * kDegrees},
        {{3, 1},
         3 * 8.2,
         100 * (8.2 / std::sqrt(1 + 8.2 * 8.2) - 1),
         std::atan(1 / 8.2) * kDegrees},
        {{3, 1}, 30, 100 * (10 / std::sqrt(101.0) - 1), std::atan(0.1) * kDegrees},
        {{3, 1}, 3, 100 * (1 / std::sqrt(2.0) - 1), 45},
        {{5, 2}, 5, 100 * (1 / std::sqrt(2.0) - 1), 90},
        {{5, 2}, 15, 100 * (9 / std::sqrt(82.0) - 1), std::atan2(3 * std::sqrt(2.0), 8) * kDegrees},
        {{5, 4}, 5, 100 * (1 / std::sqrt(2.0) - 1), 180},
        {{0, 1}, 15, 0, 0},  // DC coupled
    };
    for (const Case& c : cases) {
        const std::complex<double> h = CouplingResponse(c.coupling, c.hz);
        const std::string label = std::to_string(c.coupling.cornerHz) + " Hz order " +
                                  std::to_string(c.coupling.order) + " at " + std::to_string(c.hz);
        EXPECT_NEAR(100 * (std::abs(h) - 1), c.gainPercent, 1e-9) << label;
        EXPECT_NEAR(std::remainder(std::arg(h) * kDegrees - c.leadDegrees, 360), 0, 1e-9) << label;
    }
}

TEST(AcCoupling, OnlyTheStreamAnalyzersAreCorrected) {
    AnalyzerChoice choice{AnalyzerKind::Sound, {"default", 0, {}}};
    choice.stream.coupling = {3, 1};
    EXPECT_EQ(CouplingOf(choice), (AcCoupling{3, 1}));
    choice.kind = AnalyzerKind::Recording;
    EXPECT_EQ(CouplingOf(choice), (AcCoupling{3, 1}));
    for (AnalyzerKind kind : {AnalyzerKind::Simulated, AnalyzerKind::Hardware}) {
        choice.kind = kind;
        EXPECT_FALSE(CouplingOf(choice).Given());
    }
    std::string error;
    EXPECT_FALSE(CheckedCoupling(-1, 1, error));
    EXPECT_FALSE(CheckedCoupling(3, 0, error));
    EXPECT_FALSE(CheckedCoupling(3, 5, error));
    EXPECT_FALSE(CheckedCoupling(std::nan(""), 1, error));
    EXPECT_TRUE(CheckedCoupling(0, 1, error));
}

// A digital Butterworth high pass of order 1 or 2 (the bilinear transform, its corner prewarped),
// run over the whole record from rest.
std::vector<float> HighPassed(const std::vector<float>& x, double cornerHz, int order,
                              double sampleRate) {
    const double k = std::tan(std::numbers::pi * cornerHz / sampleRate);
    double b0, b1, b2 = 0, a1, a2 = 0;
    if (order == 1) {
        b0 = 1 / (1 + k);
        b1 = -b0;
        a1 = (k - 1) / (k + 1);
    } else {
        const double norm = 1 / (1 + std::numbers::sqrt2 * k + k * k);
        b0 = norm;
        b1 = -2 * norm;
        b2 = norm;
        a1 = 2 * (k * k - 1) * norm;
        a2 = (1 - std::numbers::sqrt2 * k + k * k) * norm;
    }
    std::vector<float> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double out = b0 * x[n] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x[n];
        y2 = y1;
        y1 = out;
        y[n] = float(out);
    }
    return y;
}

TEST(AcCoupling, ACoupledSignalReadsAsTheSignalBeforeTheCoupling) {
    // 8192 samples at 1000 Hz (2560 a second), the shaft at line 96: 30 Hz. Every input, the tach
    // included, is high-passed from a lead-in of one block before the block read, so the filter
    // has settled (its time constant is a few hundred samples).
    constexpr int32_t kBlock = 8192;
    constexpr double kRate = 2560;
    const double cycles = 96.0 / kBlock;
    const double shaftHz = cycles * kRate;
    struct Case {
        AcCoupling coupling;
        double uncorrectedGain;  // what the 1x reads without the correction, of the truth
    };
    const std::vector<Case> cases = {
        {{6, 1}, 5 / std::sqrt(26.0)},            // 5 x the corner: 1.94 % low
        {{10, 2}, 9 / std::sqrt(82.0)},           // 3 x the corner, second order: 0.6 % low
        {{shaftHz, 1}, 1 / std::numbers::sqrt2},  // at the corner: 3 dB down
    };
    for (const Case& c : cases) {
        std::vector<float> block(std::size_t(kBlock) * kChannels, 0.0f);
        const auto filtered = [&](auto add) {
            std::vector<float> signal(2 * std::size_t(kBlock), 0.0f);
            add(std::span<float>(signal));
            return HighPassed(signal, c.coupling.cornerHz, c.coupling.order, kRate);
        };
        const auto keep = [&](int channel, const std::vector<float>& signal) {
            std::copy(signal.begin() + kBlock, signal.end(),
                      block.begin() + std::ptrdiff_t(channel - 1) * kBlock);
        };
        const double centre = test::kFirstCentre + kBlock;  // the block's own first pulse
        keep(1, filtered(
                    [&](std::span<float> x) { test::AddTachPulses(x, cycles, centre, 1 / 2.56); }));
        for (const test::Response& r : test::kResponses) {
            keep(r.channel, filtered([&](std::span<float> x) {
                     test::AddHarmonic(x, test::kVolts, 1, cycles, centre, r.lag);
                 }));
        }

        for (const bool corrected : {false, true}) {
            GlobalValues g;
            test::ConfigureRig(g, kHanningWindow, kBlock, 1000);
            BlockProcessor processor(g);
            processor.CorrectCoupling(corrected ? c.coupling : AcCoupling{});
            processor.Start();
            processor.ProcessBlock(block);
            const BalanceRun& run = g.Log.Runs[g.Log.CurrentRun];
            for (const test::Response& r : test::kResponses) {
                const std::string label = std::to_string(c.coupling.cornerHz) + " Hz order " +
                                          std::to_string(c.coupling.order) + ", channel " +
                                          std::to_string(r.channel) +
                                          (corrected ? ", corrected" : ", as read");
                const int i = r.channel - 1;
                const double truth = test::ExpectedAmplitude(r, shaftHz);
                const double expected = corrected ? truth : truth * c.uncorrectedGain;
                EXPECT_NEAR(100 * (run.Amp1x[i] / expected - 1), 0, 0.1) << label;
                // The tach leads by as much as the sensors, so even the uncorrected phase holds.
                EXPECT_NEAR(test::AngleDiff(run.Phase1x[i], test::ExpectedPhase(r)), 0, 0.1)
                    << label;
            }
        }
    }
}

}  // namespace
}  // namespace veltrim
