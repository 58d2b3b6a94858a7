// The 1x readings against blocks of known truth, with the shaft on a line and between two: the
// reading must not depend on where the shaft falls. Each block carries, besides the 1x, a 2x of
// half its amplitude and noise 40 dB below it, on a tach pulse train band-limited as the
// analyzer delivers it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "acquisition/block_processor.h"
#include "acquisition/fft_windows.h"
#include "acquisition/spectral_scale.h"
#include "acquisition/synthetic_block.h"

namespace veltrim {
namespace {

using test::AngleDiff;

class OneTimesAccuracyTest : public ::testing::Test {
  protected:
    void Configure(int16_t window, int32_t blockSize, double analysisFrequency) {
        test::ConfigureRig(g, window, blockSize, analysisFrequency);
        processor.Start();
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
        processor.ProcessBlock(test::RigBlock(c.blockSize, c.shaftLine, 1));
        const double df = 2.56 * c.analysisFrequency / c.blockSize;
        const double shaftHz = c.shaftLine * df;
        for (const test::Response& r : test::kResponses) {
            const std::string label = "window " + std::to_string(c.window) + ", " +
                                      std::to_string(c.blockSize) + " samples, line " +
                                      std::to_string(c.shaftLine) + ", channel " +
                                      std::to_string(r.channel);
            const int i = r.channel - 1;
            const bool integrated = r.integration != kNoIntegration;
            const double amp = integrated ? std::max(1.0, c.ampPercent) : c.ampPercent;
            const double phase = integrated ? std::max(1.0, c.phaseDegrees) : c.phaseDegrees;
            EXPECT_NEAR(100 * (Run().Amp1x[i] / test::ExpectedAmplitude(r, shaftHz) - 1), 0, amp)
                << label;
            EXPECT_NEAR(AngleDiff(Run().Phase1x[i], test::ExpectedPhase(r)), 0, phase) << label;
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
        g.Acq.AvgSlot = g.Acq.AvgCount = int32_t(b + 1);
        processor.ProcessBlock(test::RigBlock(8192, lines[b], uint32_t(10 * b)));
    }
    const test::Response& accelerometer = test::kResponses[0];
    EXPECT_NEAR(100 * (Run().Amp1x[1] / test::ExpectedAmplitude(accelerometer, 0) - 1), 0, 0.5);
    EXPECT_NEAR(AngleDiff(Run().Phase1x[1], accelerometer.lag), 0, 0.5);
}

// Every 1x of the rig within `phaseDegrees` of its lag behind the tach and within `ampPercent`
// of its amplitude (integrated channels 1 %) averaged over blocks at the mean speeds `shaftHz`:
// vectors of one phase average to the mean of their amplitudes.
void ExpectRigReadings(const BalanceRun& run, const std::vector<double>& shaftHz, double ampPercent,
                       double phaseDegrees, const std::string& label) {
    for (const test::Response& r : test::kResponses) {
        const int i = r.channel - 1;
        const double amp = r.integration != kNoIntegration ? 1.0 : ampPercent;
        double expected = 0;
        for (double hz : shaftHz)
            expected += test::ExpectedAmplitude(r, hz) / double(shaftHz.size());
        EXPECT_NEAR(100 * (run.Amp1x[i] / expected - 1), 0, amp)
            << label << ", channel " << r.channel;
        EXPECT_NEAR(AngleDiff(run.Phase1x[i], test::ExpectedPhase(r)), 0, phaseDegrees)
            << label << ", channel " << r.channel;
    }
}

TEST_F(OneTimesAccuracyTest, ASpeedRampBendsNoPhaseInLongBlocks) {
    // 2.6 RPM a second near 1480 RPM in blocks of 3.2 s (8192 samples at 1000 Hz): read against
    // a steady sinusoid at the block's mean speed, the phase of a Hanning-windowed channel drifts
    // by pi a T^2 / (2 pi^2) = 4.0° (a = 2.6 / 60 Hz/s, T = 3.2 s) from the tach's, read
    // evenly over whole turns. In 16 s blocks (200 Hz) the shaft's angle at either end of the
    // block lies pi a (T / 2)^2 = 8.7 rad from a steady sinusoid's: more than a turn.
    struct Case {
        int16_t window;
        double analysisFrequency, rpmPerSecond;
    };
    const std::vector<Case> cases = {
        {kHanningWindow, 1000, 2.6},
        {kHanningWindow, 1000, -2.6},
        {kFlatTopWindow, 1000, 2.6},
        {kBlackmanHarrisWindow, 1000, -2.6},
        {kNoWindow, 1000, 2.6},
        {kHanningWindow, 200, 2.6},
        {kBlackmanHarrisWindow, 200, -2.6},
    };
    for (const Case& c : cases) {
        Configure(c.window, 8192, c.analysisFrequency);
        const test::Ramp ramp{1480, c.rpmPerSecond, 2.56 * c.analysisFrequency, 8192};
        processor.ProcessBlock(ramp.Block(0));
        const std::string label = "window " + std::to_string(c.window) + " at " +
                                  std::to_string(c.analysisFrequency) + " Hz, " +
                                  std::to_string(c.rpmPerSecond) + " RPM/s";
        EXPECT_NEAR(processor.ShaftHz(), ramp.MeanHz(0), 1e-4 * ramp.MeanHz(0)) << label;
        ExpectRigReadings(Run(), {ramp.MeanHz(0)}, 0.5, 0.3, label);
    }
}

TEST_F(OneTimesAccuracyTest, ARampThroughSuccessiveBlocksAveragesToItsOwn1x) {
    // Four blocks of one ramp, each read against its own stretch of the shaft's angle; the
    // vector average of blocks taken at four speeds keeps the phase.
    Configure(kHanningWindow, 8192, 1000);
    g.Setup.Analyzer.Averages = 4;
    const test::Ramp ramp{1480, 2.6, 2560, 8192};
    std::vector<double> speeds;
    for (int b = 0; b < 4; ++b) {
        g.Acq.AvgSlot = g.Acq.AvgCount = b + 1;
        processor.ProcessBlock(ramp.Block(b));
        speeds.push_back(ramp.MeanHz(b));
        ExpectRigReadings(Run(), speeds, 0.5, 0.3, "blocks 0 to " + std::to_string(b));
    }
    EXPECT_NEAR(Run().Speed, 60 * (ramp.MeanHz(0) + ramp.MeanHz(3)) / 2, 0.05);
}

}  // namespace
}  // namespace veltrim
