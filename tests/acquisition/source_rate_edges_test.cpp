// Short tach pulses through the recording analyzer at analysis frequencies from 1000 down to
// 50 Hz: the tach's edges, found in the recording's own samples before resampling, give the
// generated speed and 1x phase at every one, for levels near the baseline and levels of either
// sign with either slope; and each edge lands on the block's time base where the signal put it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "acquisition/block_processor.h"
#include "acquisition/narrow_pulses.h"
#include "acquisition/sound_file_stream.h"
#include "acquisition/sound_test_rig.h"
#include "acquisition/stream_analyzer.h"

namespace veltrim {
namespace {

struct Trigger {
    double level;   // volts, against the block's mean as block processing takes it
    int16_t slope;  // 1 positive-going, 0 negative-going
};

// The tach on input 1 (10 V full scale), the accelerometer on input 2, one average, blocks of
// 2048 at 1000 Hz (0.8 s) and of 512 below (1 s at 200 Hz to 4 s at 50 Hz).
GlobalValues Project(double analysisHz, const Trigger& trigger) {
    GlobalValues g = test::SoundProject(1, 1);
    ChannelConfig& c = g.Setup.Channels;
    c.FullScaleVolts[0] = 10.0;
    c.TriggerVolts[0] = trigger.level;
    c.TriggerSlope[0] = trigger.slope;
    g.Setup.Analyzer.AnalysisFrequency = analysisHz;
    g.Setup.Analyzer.BlockSize = analysisHz >= 1000 ? 2048 : 512;
    g.RecomputeDerived();
    test::RecordingMessages messages;
    g.ResizeBuffers(messages);  // the tach channel and the run's buffers, as opening a project does
    return g;
}

void StartAnalyzer(StreamAnalyzer& analyzer, const GlobalValues& g) {
    ASSERT_EQ(analyzer.Init32_8ch(), 0);
    double frequency = g.Setup.Analyzer.AnalysisFrequency, ratio = 2.56;
    int32_t size = g.Setup.Analyzer.BlockSize, zero = 0, sixteen = 16, eight = 8;
    analyzer.SetFrange(frequency, ratio);
    analyzer.SetBSize(size);
    for (int c = 1; c <= kChannels; ++c) {
        double volts = g.Setup.Channels.FullScaleVolts[c - 1];
        analyzer.SetChannel(c, volts, 1.0, 0, 0, 0, 0, size);
    }
    DriverBuffers buffers;
    analyzer.StartThist(zero, buffers.work1[0], sixteen, buffers.work2, eight);
}

struct BlockReading {
    double speed, speedMin, speedMax, amp1x, phase1x;
    std::vector<double> edges;  // as the analyzer gave them
};

// Every whole block of the recording, each processed as acquisition processes it.
std::vector<BlockReading> Play(const std::string& path, GlobalValues& g) {
    StreamAnalyzer analyzer(g, std::make_unique<RecordingOpener>(path, nullptr));
    BlockProcessor processor(g);
    processor.KeepFftPlansIn("");
    processor.Start();
    g.Acq.RestartAverage();
    StartAnalyzer(analyzer, g);
    std::vector<float> block(std::size_t(g.Setup.Analyzer.BlockSize) * kChannels);
    std::vector<BlockReading> readings;
    int32_t minusOne = -1, last = 0;
    try {
        for (;;) {
            const int32_t number = analyzer.ThistData(minusOne, block);
            if (number == last) continue;
            last = number;
            const TachEdges* edges = analyzer.TachEdgesOfLastBlock();
            if (!edges) {
                ADD_FAILURE() << "the recording analyzer gave no edges";
                return readings;
            }
            g.Acq.AdvanceAverage(1);
            processor.ProcessBlock(block, edges);
            const BalanceRun& run = g.Log.Runs[g.Log.CurrentRun];
            const RunHeader& header = g.Log.RunHeaders[g.Log.CurrentRun];
            readings.push_back({run.Speed, header.SpeedMin, header.SpeedMax, run.Amp1x[1],
                                run.Phase1x[1], edges->positions});
        }
    } catch (const AnalyzerFault&) {
        EXPECT_TRUE(analyzer.Ended());
    }
    return readings;
}

double AngleError(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

TEST(SourceRateEdges, ANarrowPulseGivesTheGeneratedSpeedAndPhaseAtEveryAnalysisFrequency) {
    struct Case {
        const char* name;
        double sign;  // of the pulses
        Trigger trigger;
    };
    // Against the block's mean (0.048 V for the positive pulses: -0.1 V for 97 % of the turn,
    // 4.9 V for 3 %) a level of 0.2 V is 0.35 V above the baseline, and -0.05 V is 0.05 V above.
    const std::vector<Case> cases = {
        {"positive pulses, mid-edge level", 1, {2.5, 1}},
        {"positive pulses, level near the baseline", 1, {0.2, 1}},
        {"positive pulses, negative level, positive slope", 1, {-0.05, 1}},
        {"positive pulses, trailing edge", 1, {0.2, 0}},
        {"negative pulses, negative level", -1, {-0.2, 0}},
        {"negative pulses, positive level, negative slope", -1, {0.05, 0}},
    };
    test::ScratchFolder folder;
    test::NarrowPulses positive;
    test::NarrowPulses negative;
    negative.sign = -1;
    positive.Write(folder / "positive.wav", 8.5);
    negative.Write(folder / "negative.wav", 8.5);
    // The accelerometer reads RMS, 1 g per volt.
    const double amplitude = positive.amplitude / std::sqrt(2.0);
    for (double analysisHz : {1000.0, 200.0, 100.0, 50.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << analysisHz << " Hz");
            GlobalValues g = Project(analysisHz, c.trigger);
            const std::vector<BlockReading> blocks =
                Play(folder / (c.sign > 0 ? "positive.wav" : "negative.wav"), g);
            ASSERT_GE(blocks.size(), 2u);
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                SCOPED_TRACE(::testing::Message() << "block " << b + 1);
                const BlockReading& r = blocks[b];
                EXPECT_NEAR(r.speed, 1480, 1480 * 2e-4);
                // Each interval on its own: an edge's sample falls anywhere on it.
                EXPECT_NEAR(r.speedMin, 1480, 1480 * 1e-3);
                EXPECT_NEAR(r.speedMax, 1480, 1480 * 1e-3);
                EXPECT_NEAR(r.amp1x, amplitude, amplitude * 5e-3);
                // The phase is taken against the tach's own fundamental, turned half a turn for
                // a negative level (negative-going pulses): only where the level's sign is the
                // pulses' is the lag read as it is.
                if ((c.trigger.level < 0) == (c.sign < 0)) {
                    EXPECT_LT(AngleError(r.phase1x, positive.lagDegrees), 0.1) << r.phase1x;
                }
            }
        }
    }
}

// The edges the analyzer gives lie where the signal crossed the level, in samples of the block:
// the recording's rate carried onto the block rate with the resampler's delay taken out.
TEST(SourceRateEdges, EachEdgeLiesOnTheBlocksTimeBaseWhereTheSignalCrossed) {
    test::ScratchFolder folder;
    const test::NarrowPulses pulses;
    pulses.Write(folder / "pulses.wav", 4.5);
    for (double analysisHz : {1000.0, 100.0}) {
        SCOPED_TRACE(::testing::Message() << analysisHz << " Hz");
        const Trigger trigger{2.5, 1};
        GlobalValues g = Project(analysisHz, trigger);
        const double blockRate = 2.56 * analysisHz;
        const int n = g.Setup.Analyzer.BlockSize;
        const std::vector<BlockReading> blocks = Play(folder / "pulses.wav", g);
        ASSERT_GE(blocks.size(), 2u);
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            SCOPED_TRACE(::testing::Message() << "block " << b + 1);
            const double start = double(b) * n / blockRate;
            const double end = double(b + 1) * n / blockRate;
            // The level is taken against the block's mean: the signal's mean over the block.
            double sum = 0;
            const int steps = 200000;
            for (int k = 0; k < steps; ++k) {
                sum += pulses.TachVolts(start + (k + 0.5) * (end - start) / steps);
            }
            const double crossedAt = trigger.level + sum / steps;
            std::vector<double> expected;
            for (double centre = pulses.firstCentre; centre < end + 1; centre += pulses.Period()) {
                const double t = pulses.LeadingEdgeAt(centre, crossedAt);
                if (t >= start && t < end) expected.push_back((t - start) * blockRate);
            }
            const std::vector<double>& edges = blocks[b].edges;
            ASSERT_EQ(edges.size(), expected.size());
            // A thousandth of a block sample: 0.4 us at 1000 Hz, 4 us at 100 Hz.
            for (std::size_t k = 0; k < edges.size(); ++k) {
                EXPECT_NEAR(edges[k], expected[k], 1e-3) << "edge " << k;
            }
        }
    }
}

}  // namespace
}  // namespace veltrim
