// The 1x readings against blocks of known truth, with the shaft on a line and between two: the
// reading must not depend on where the shaft falls. Each block carries, besides the 1x, a 2x of
// half its amplitude and noise 40 dB below it, on a tach pulse train band-limited as the
// analyzer delivers it.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "acquisition/block_processor.h"
#include "acquisition/fft_windows.h"
#include "acquisition/spectral_scale.h"
#include "acquisition/synthetic_block.h"

namespace veltrim {
namespace {

using test::AngleDiff;

constexpr double kPi = std::numbers::pi;
constexpr double kVolts = 0.1;        // the 1x on every response channel
constexpr double kEu = 10;            // per volt: 1 g, 1 ips or 1 mil peak
constexpr double kFirstCentre = 17.3;  // samples: the first tach pulse, off the sample grid

// Channel 1 is the tach; the response channels, each with its own lag behind the pulses.
struct Response {
    int channel;
    int16_t type, integration;
    double lag;
};
const std::vector<Response> kResponses = {
    {2, kAccelerometer, kNoIntegration, 30},  {3, kVelocity, kNoIntegration, 135},
    {4, kXProbe, kNoIntegration, 250},        {5, kAccelerometer, kSingleIntegration, 75},
    {6, kAccelerometer, kDoubleIntegration, 320},
};

// What 0.1 V at 10 units per volt reads on each channel, in its units, at shaftHz. 1 g peak
// is 0.7071 g RMS; a velocity channel reads its 1 ips peak; a probe 2 mils peak to peak. An
// accelerometer integrated once reads 386 in/s^2 / omega peak (ips), twice 2 x 386 / omega^2
// peak to peak, in mils (x 1000). Integration delays the peak a quarter turn per stage.
double Expected(const Response& r, double shaftHz) {
    const double w = 2 * kPi * shaftHz;
    const double peak = kVolts * kEu;
    if (r.integration == kSingleIntegration) return 386.0 * peak / w;
    if (r.integration == kDoubleIntegration) return 2 * 386.0 * peak / (w * w) * 1000;
    if (r.type == kAccelerometer) return peak / std::numbers::sqrt2;
    if (r.type == kVelocity) return peak;
    return 2 * peak;
}
double ExpectedLag(const Response& r) { return r.lag + 90.0 * r.integration; }

class OneTimesAccuracyTest : public ::testing::Test {
  protected:
    void Configure(int16_t window, int32_t blockSize, double analysisFrequency) {
        g = GlobalValues{};
        g.SetDefaults();
        g.Setup.Analyzer.FftWindow = window;
        g.Setup.Analyzer.BlockSize = blockSize;
        g.Setup.Analyzer.AnalysisFrequency = analysisFrequency;
        // Integrated channels cut below 2 Hz, under the lowest shaft of these cases.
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
            c.EuPerVolt[r.channel - 1] = kEu;
            c.FullScaleVolts[r.channel - 1] = 10;
        }
        g.TachChannel = 1;
        g.AvgSlot = g.AvgCount = 1;
        processor.Start();
    }

    // One block with the shaft at `shaftLine` (fractional) spectral lines.
    std::vector<float> Block(double shaftLine, uint32_t seed) const {
        const int32_t n = g.Setup.Analyzer.BlockSize;
        const double lines = n / 2.56;
        const double cycles = shaftLine / n;  // turns per sample
        std::vector<float> block(std::size_t(n) * kChannels, 0.0f);
        const auto channel = [&](int c) {
            return std::span<float>(block.data() + std::size_t(c - 1) * n, std::size_t(n));
        };
        test::AddTachPulses(channel(1), cycles, kFirstCentre, lines / n);
        for (const Response& r : kResponses) {
            test::AddHarmonic(channel(r.channel), kVolts, 1, cycles, kFirstCentre, r.lag);
            test::AddHarmonic(channel(r.channel), kVolts / 2, 2, cycles, kFirstCentre, 3 * r.lag);
            // 40 dB below the 1x's RMS.
            test::AddNoise(channel(r.channel), 0.01 * kVolts / std::numbers::sqrt2,
                           seed + uint32_t(r.channel));
        }
        return block;
    }

    const BalanceRun& Run() const { return g.Log.Runs[g.Log.CurrentRun]; }

    GlobalValues g;
    BlockProcessor processor{g};
};

TEST_F(OneTimesAccuracyTest, ReadingsHoldWhereverTheShaftFallsBetweenLines) {
    struct Case {
        int16_t window;
        int32_t blockSize;
        double analysisFrequency;
        double shaftLine;
        double ampPercent, phaseDegrees;  // allowed, unintegrated channels
    };
    // The cases where the readings used to drift furthest: the lowest lines, where a signal's
    // own image and the tach's harmonics lie nearest; half a line off, where the windows lose
    // most; and line 960.5, where a speed read 0.003 % off moved the old correction 1.45 %.
    // Integrated channels are allowed 1 %.
    const std::vector<Case> cases = {
        {kHanningWindow, 512, 1000, 6.25, 0.5, 0.5},
        {kHanningWindow, 2048, 200, 24.5, 0.5, 0.5},
        {kHanningWindow, 8192, 5000, 960.5, 0.5, 0.5},
        {kFlatTopWindow, 512, 1000, 6.25, 0.5, 0.5},
        {kFlatTopWindow, 2048, 1000, 96.0, 0.5, 0.5},
        {kBlackmanHarrisWindow, 512, 200, 6.5, 0.5, 0.5},
        {kBlackmanHarrisWindow, 8192, 1000, 24.25, 0.5, 0.5},
        {kNoWindow, 512, 1000, 6.0, 0.2, 0.2},  // on a line: no leakage at all
        {kNoWindow, 2048, 1000, 12.25, 3, 1},
        {kNoWindow, 2048, 5000, 12.5, 3, 1},
    };
    for (const Case& c : cases) {
        Configure(c.window, c.blockSize, c.analysisFrequency);
        processor.ProcessBlock(Block(c.shaftLine, 1));
        const double df = 2.56 * c.analysisFrequency / c.blockSize;
        const double shaftHz = c.shaftLine * df;
        for (const Response& r : kResponses) {
            const std::string label = "window " + std::to_string(c.window) + ", " +
                                      std::to_string(c.blockSize) + " samples, line " +
                                      std::to_string(c.shaftLine) + ", channel " +
                                      std::to_string(r.channel);
            const int i = r.channel - 1;
            const bool integrated = r.integration != kNoIntegration;
            const double amp = integrated ? std::max(1.0, c.ampPercent) : c.ampPercent;
            const double phase = integrated ? std::max(1.0, c.phaseDegrees) : c.phaseDegrees;
            EXPECT_NEAR(100 * (Run().Amp1x[i] / Expected(r, shaftHz) - 1), 0, amp)
                << label;
            EXPECT_NEAR(AngleDiff(Run().Phase1x[i], ExpectedLag(r)), 0, phase) << label;
        }
    }
}

TEST_F(OneTimesAccuracyTest, AWanderingShaftAveragesToItsOwn1x) {
    // Four blocks with the shaft moving across most of a line: each block's reading is taken at
    // its own speed, so the vector average is the 1x itself, not the loss at the averaged speed.
    Configure(kHanningWindow, 8192, 1000);
    const std::vector<double> lines = {960.0, 960.3, 960.6, 960.2};
    g.Setup.Analyzer.Averages = 4;
    for (std::size_t b = 0; b < lines.size(); ++b) {
        g.AvgSlot = g.AvgCount = int32_t(b + 1);
        processor.ProcessBlock(Block(lines[b], uint32_t(10 * b)));
    }
    const Response& accelerometer = kResponses[0];
    EXPECT_NEAR(100 * (Run().Amp1x[1] / Expected(accelerometer, 0) - 1), 0, 0.5);
    EXPECT_NEAR(AngleDiff(Run().Phase1x[1], accelerometer.lag), 0, 0.5);
}

}  // namespace
}  // namespace veltrim
