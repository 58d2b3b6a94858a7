// Block processing against synthetic blocks whose truth is known by construction: a tach pulse
// train at a chosen speed and response channels carrying sinusoids of chosen amplitude and lag
// behind the tach pulses. Expected readings are worked out from the physics and the reading
// conventions (RMS acceleration, peak velocity, peak-to-peak displacement), not from the code.

#include "acquisition/block_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "acquisition/fft_windows.h"
#include "acquisition/spectral_scale.h"

namespace veltrim {
namespace {

constexpr int32_t kN = 2048;
constexpr double kFmax = 1000.0;
constexpr double kRate = 2.56 * kFmax;  // samples per second
constexpr double kDf = 1.25;            // Hz per line
constexpr int kLines = 800;
constexpr int kRun = 3;               // the run slot being written
constexpr double kFirstPulse = 30.0;  // samples; the tach pulses and the lags refer to it
constexpr double kPi = std::numbers::pi;
constexpr double kRms = 1.0 / std::numbers::sqrt2;

// The difference of two angles in degrees, in -180..180.
double AngleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

double ShaftHz(double rpm) { return rpm / 60.0; }

struct Tach {
    double rpm = 1787;
    float pulsesPerRev = 1;
    bool negative = false;  // negative-going pulses with a negative trigger level
};

// 5 V trapezoidal pulses centred on `centres` (in samples), with 5-sample linear edges and flat
// tops of half-width halfTop. The trigger level falls on an edge at least a sample from either
// end of it, so the crossing is found exactly by interpolating between the two samples around it.
void AddPulses(std::span<float> x, const std::vector<double>& centres, double halfTop,
               double sign) {
    constexpr double edge = 5.0;
    for (double centre : centres) {
        for (std::size_t n = 0; n < x.size(); ++n) {
            const double d = std::abs(double(n) - centre);
            if (d <= halfTop) {
                x[n] += float(sign * 5.0);
            } else if (d < halfTop + edge) {
                x[n] += float(sign * 5.0 * (halfTop + edge - d) / edge);
            }
        }
    }
}

// Pulses every `period` samples through the block, one on kFirstPulse, half the period wide.
std::vector<double> SteadyCentres(double period) {
    std::vector<double> centres;
    for (double c = kFirstPulse - period; c < kN + period; c += period) centres.push_back(c);
    return centres;
}

// A cos(2 pi f (t - t0) - lag): its positive peak comes `lagDegrees` after each pulse centre.
void AddCosine(std::span<float> x, double amplitude, double hz, double lagDegrees) {
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double t = (double(n) - kFirstPulse) / kRate;
        x[n] += float(amplitude * std::cos(2 * kPi * hz * t - lagDegrees * kPi / 180.0));
    }
}

class BlockProcessorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.SetDefaults();  // tach on channel 1, Hanning, 2048 samples at 1000 Hz
        g.TachChannel = 1;
        g.Log.CurrentRun = kRun;
        g.Acq.AvgSlot = 1;
        g.Acq.AvgCount = 1;
        block.assign(std::size_t(kN) * kChannels, 0.0f);
    }

    std::span<float> Channel(int c) { return {block.data() + std::size_t(c - 1) * kN, kN}; }

    // Pulses on the tach channel, with the trigger set for their direction.
    void SetTach(const Tach& tach) {
        ChannelConfig& c = g.Setup.Channels;
        const int t = g.TachChannel - 1;
        c.PulsesPerRev[t] = tach.pulsesPerRev;
        c.TriggerSlope[t] = tach.negative ? 0 : 1;
        c.TriggerVolts[t] = tach.negative ? -1.0 : 1.0;
        const double period = kRate * 60.0 / (tach.rpm * tach.pulsesPerRev);
        AddPulses(Channel(g.TachChannel), SteadyCentres(period), period / 4 - 2.5,
                  tach.negative ? -1 : 1);
    }

    void MoveTachTo(int channel) {
        ChannelConfig& c = g.Setup.Channels;
        c.ChannelType[g.TachChannel - 1] = kUnused;
        c.ChannelType[channel - 1] = kTach;
        c.EuPerVolt[channel - 1] = 1.0;
        g.TachChannel = int16_t(channel);
    }

    void SetChannel(int c, int16_t type, double euPerVolt, int16_t integration = kNoIntegration,
                    int16_t units = 0) {
        ChannelConfig& cfg = g.Setup.Channels;
        cfg.ChannelType[c - 1] = type;
        cfg.EuPerVolt[c - 1] = euPerVolt;
        cfg.Integration[c - 1] = integration;
        cfg.IntegrationUnits[c - 1] = units;
        cfg.FullScaleVolts[c - 1] = 10.0;
    }

    void StartAndProcess() {
        processor.Start();
        processor.ProcessBlock(block);
    }

    BalanceRun& Run() { return g.Log.Runs[kRun]; }
    RunHeader& Header() { return g.Log.RunHeaders[kRun]; }
    float SpectrumLine(int c, int line) const {
        return processor.Spectra()[std::size_t(c - 1) * kLines + line];
    }

    GlobalValues g;
    BlockProcessor processor{g};
    std::vector<float> block;
};

TEST_F(BlockProcessorTest, TachPulsesGiveTheSpeed) {
    struct Case {
        Tach tach;
        int speedLine;
    };
    // 1787 RPM is 29.78 Hz, 23.8 lines: between lines. 3000 RPM is line 40 exactly.
    const std::vector<Case> cases = {
        {{1787, 1, false}, 24}, {{1787, 1, true}, 24}, {{1787, 2, false}, 24},
        {{3000, 1, true}, 40},  {{500, 1, false}, 7},
    };
    for (const Case& c : cases) {
        SetUp();
        SetTach(c.tach);
        StartAndProcess();
        const std::string label = std::to_string(c.tach.rpm) + " rpm, " +
                                  std::to_string(c.tach.pulsesPerRev) + " ppr" +
                                  (c.tach.negative ? ", negative" : "");
        for (float speed : {Run().Speed, Header().Speed, Header().SpeedMin, Header().SpeedMax,
                            Run().BlockOverall[0], g.Acq.LiveSpeed}) {
            EXPECT_NEAR(speed, c.tach.rpm, c.tach.rpm * 0.001) << label;
        }
        EXPECT_EQ(processor.SpeedLine(), c.speedLine) << label;
        EXPECT_FLOAT_EQ(g.Acq.LineSpacing, kDf);
    }
}

TEST_F(BlockProcessorTest, SpeedRangeFollowsTheFastestAndSlowestPulse) {
    // Pulses alternately 80 and 90 samples apart, all whole inside the block.
    std::vector<double> centres;
    for (double c = kFirstPulse; c < kN - 30; c += centres.size() % 2 ? 90 : 80) {
        centres.push_back(c);
    }
    AddPulses(Channel(1), centres, 15, 1);
    g.Setup.Channels.TriggerSlope[0] = 1;
    g.Setup.Channels.TriggerVolts[0] = 1.0;
    StartAndProcess();

    double sum = 0;
    for (std::size_t k = 1; k < centres.size(); ++k)
        sum += 60 * kRate / (centres[k] - centres[k - 1]);
    EXPECT_NEAR(Run().Speed, sum / double(centres.size() - 1), 0.01);
    EXPECT_NEAR(Header().SpeedMax, 60 * kRate / 80, 0.01);
    EXPECT_NEAR(Header().SpeedMin, 60 * kRate / 90, 0.01);
}

// Where the analyzer gives the tach's crossings (found in its own samples before resampling),
// they are the block's: a tach record with pulses at another speed, or with none, is not scanned.
TEST_F(BlockProcessorTest, CrossingsTheAnalyzerGivesTakeThePlaceOfTheTachRecords) {
    struct Case {
        const char* name;
        double recordRpm;  // of the pulses on the tach record; 0 for none
        std::vector<double> given;
    };
    // At 2560 samples a second, crossings 80 and 90 samples apart are 1920 and 1706.7 RPM; the
    // block's speed is the mean of the rates. One crossing alone times nothing.
    const std::vector<Case> cases = {
        {"pulses at 1787 RPM on the record", 1787, {30.25, 110.25, 200.25, 280.25}},
        {"no pulse on the record", 0, {30.25, 110.25, 200.25, 280.25}},
        {"one crossing given", 1787, {500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g.Setup.Channels.PulsesPerRev[0] = 1;
        g.Setup.Channels.TriggerSlope[0] = 1;
        g.Setup.Channels.TriggerVolts[0] = 1.0;
        if (c.recordRpm > 0) {
            const double period = kRate * 60.0 / c.recordRpm;
            AddPulses(Channel(1), SteadyCentres(period), period / 4 - 2.5, 1);
        }
        processor.Start();
        processor.ProcessBlock(block, nullptr);  // none given: the record's own crossings
        EXPECT_NEAR(Run().Speed, c.recordRpm, c.recordRpm * 0.001);
        const TachEdges edges{c.given};
        processor.ProcessBlock(block, &edges);
        const bool timed = c.given.size() >= 2;
        const double fast = 60 * kRate / 80, slow = 60 * kRate / 90;
        EXPECT_NEAR(Run().Speed, timed ? (2 * fast + slow) / 3 : 0, 1e-2);
        EXPECT_NEAR(Header().SpeedMax, timed ? fast : 0, 1e-2);
        EXPECT_NEAR(Header().SpeedMin, timed ? slow : 0, 1e-2);
        // Three intervals over the 250 samples from the first crossing to the last.
        EXPECT_NEAR(processor.ShaftHz(), timed ? 3 * kRate / 250 : 0, 1e-9);
        ASSERT_EQ(processor.TachCrossings().size(), c.given.size());
        for (std::size_t k = 0; k < c.given.size(); ++k) {
            EXPECT_EQ(processor.TachCrossings()[k], c.given[k]);
        }
    }
}

// Averaged over two blocks, 1500 then 1800 RPM: the speed is 1650 and its range spans both
// blocks; once the 1500 RPM block has left the ring, so has its end of the range.
TEST_F(BlockProcessorTest, SpeedRangeCoversTheBlocksTheSpeedAverages) {
    struct Case {
        double rpm;
        double speed, slowest, fastest;
    };
    const std::vector<Case> cases = {
        {1500, 1500, 1500, 1500}, {1800, 1650, 1500, 1800}, {1800, 1800, 1800, 1800}};
    g.Acq.RestartAverage();
    processor.Start();
    for (const Case& c : cases) {
        std::fill(block.begin(), block.end(), 0.0f);
        SetTach({c.rpm, 1, false});
        g.Acq.AdvanceAverage(2);
        processor.ProcessBlock(block);
        const std::string label = "block at " + std::to_string(int(c.rpm)) + " RPM, slot " +
                                  std::to_string(g.Acq.AvgSlot);
        EXPECT_NEAR(Header().Speed, c.speed, 0.5) << label;
        EXPECT_NEAR(Header().SpeedMin, c.slowest, 0.5) << label;
        EXPECT_NEAR(Header().SpeedMax, c.fastest, 0.5) << label;
    }
}

TEST_F(BlockProcessorTest, WithoutTwoTriggerCrossingsSpeedAnd1xAreZero) {
    struct Case {
        const char* name;
        int16_t slope;
        double level;
        bool pulses;
    };
    const std::vector<Case> cases = {
        {"no slope", 2, 1.0, true},
        {"level above the pulses", 1, 10.0, true},
        {"flat tach", 1, 1.0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.pulses) AddPulses(Channel(1), SteadyCentres(85.95), 19, 1);
        g.Setup.Channels.TriggerSlope[0] = c.slope;
        g.Setup.Channels.TriggerVolts[0] = c.level;
        SetChannel(2, kAccelerometer, 10);
        AddCosine(Channel(2), 0.1, ShaftHz(1787), 30);
        Run().Amp1x[1] = Run().Phase1x[1] = 5;  // left over from an earlier block
        StartAndProcess();
        EXPECT_EQ(Run().Speed, 0) << c.name;
        EXPECT_EQ(Header().SpeedMin, 0) << c.name;
        EXPECT_EQ(Header().SpeedMax, 0) << c.name;
        EXPECT_EQ(g.Acq.LiveSpeed, 0) << c.name;
        EXPECT_EQ(Run().Amp1x[1], 0) << c.name;
        EXPECT_EQ(Run().Phase1x[1], 0) << c.name;
        EXPECT_EQ(Run().Amp1xMeasured[1], 0) << c.name;
        EXPECT_NEAR(Run().Overall[1], kRms, 0.01) << c.name;  // the overall does not need speed
    }
}

TEST_F(BlockProcessorTest, SpeedLineBeyondTheSpectrumGivesNo1x) {
    // 120 pulses a second at a tenth of a pulse per turn: 72000 RPM, 1200 Hz, past the 1000 Hz
    // of the last line.
    SetTach({72000, 0.1f, false});
    SetChannel(2, kAccelerometer, 10);
    AddCosine(Channel(2), 0.1, 100, 0);
    StartAndProcess();
    EXPECT_NEAR(Run().Speed, 72000, 72);
    EXPECT_EQ(processor.SpeedLine(), 0);
    EXPECT_EQ(Run().Amp1x[1], 0);
}

// Each case reads a sinusoid of `volts` at the shaft speed on channel 2, and the same volts on
// channel 3 as an unintegrated accelerometer, the phase reference.
TEST_F(BlockProcessorTest, OneTimesAndOverallReadThePhysicalAmplitude) {
    struct Case {
        const char* name;
        int16_t window;
        double rpm;
        int16_t type, integration, units;
        double eu, volts;
        double expected;  // in the channel's units, worked out below from the physics
        double phaseShift;
    };
    // 10 g/V and 0.1 V make 1 g peak: 0.7071 g RMS. At 1787 RPM omega is 187.13 rad/s.
    // 1 g is 386 in/s^2 or 9805 mm/s^2; velocity = a / omega peak; displacement = 2 a / omega^2
    // peak to peak, with 1000 mils per inch or microns per mm. Integration delays the peak by a
    // quarter turn per stage.
    const double w = 2 * kPi * ShaftHz(1787);
    const std::vector<Case> cases = {
        {"accelerometer, Hanning", kHanningWindow, 1787, kAccelerometer, 0, 0, 10, 0.1, kRms, 0},
        {"accelerometer, Hanning on a line", kHanningWindow, 1800, kAccelerometer, 0, 0, 10, 0.1,
         kRms, 0},
        {"accelerometer, flat top", kFlatTopWindow, 1787, kAccelerometer, 0, 0, 10, 0.1, kRms, 0},
        {"accelerometer, Blackman-Harris on a line", kBlackmanHarrisWindow, 1800, kAccelerometer, 0,
         0, 10, 0.1, kRms, 0},
        {"accelerometer, no window on a line", kNoWindow, 1800, kAccelerometer, 0, 0, 10, 0.1, kRms,
         0},
        {"velocity ips peak", kHanningWindow, 1787, kVelocity, 0, 0, 10, 0.1, 1.0, 0},
        {"X probe mils peak to peak", kHanningWindow, 1787, kXProbe, 0, 0, 5, 0.2, 2.0, 0},
        {"g to ips", kHanningWindow, 1787, kAccelerometer, 1, 0, 10, 0.1, 386.0 / w, 90},
        {"g to mm/s", kHanningWindow, 1787, kAccelerometer, 1, 1, 10, 0.1, 9805.0 / w, 90},
        {"g to mils", kHanningWindow, 1787, kAccelerometer, 2, 0, 10, 0.1,
         2 * 386.0 / (w * w) * 1000, 180},
        {"g to mm", kHanningWindow, 1787, kAccelerometer, 2, 3, 10, 0.1, 2 * 9805.0 / (w * w), 180},
        {"ips to mils", kHanningWindow, 1787, kVelocity, 1, 0, 10, 0.1, 2 * 1.0 / w * 1000, 90},
        {"mm/s to microns", kHanningWindow, 1787, kVelocity, 1, 1, 10, 0.1, 2 * 1.0 / w * 1000, 90},
        {"ips to inches", kHanningWindow, 1787, kVelocity, 1, 2, 10, 0.1, 2 * 1.0 / w, 90},
    };
    for (const Case& c : cases) {
        SetUp();
        g.Setup.Analyzer.FftWindow = c.window;
        SetTach({c.rpm, 1, false});
        SetChannel(2, c.type, c.eu, c.integration, c.units);
        SetChannel(3, kAccelerometer, 10);
        AddCosine(Channel(2), c.volts, ShaftHz(c.rpm), 40);
        AddCosine(Channel(3), c.volts, ShaftHz(c.rpm), 40);
        StartAndProcess();
        const double tolerance = c.integration == kNoIntegration ? 0.01 : 0.015;
        EXPECT_NEAR(Run().Amp1x[1] / c.expected, 1.0, tolerance) << c.name;
        EXPECT_EQ(Run().Amp1xMeasured[1], Run().Amp1x[1]) << c.name;
        EXPECT_NEAR(Run().Overall[1] / c.expected, 1.0, 0.01) << c.name;
        EXPECT_EQ(Run().BlockOverall[1], Run().Overall[1]) << c.name;
        EXPECT_NEAR(AngleDiff(Run().Phase1x[1] - Run().Phase1x[2], c.phaseShift), 0, 0.5) << c.name;
    }
}

// Probes on channels 2 to 4 read 0.2 V of 1x at 5 mils per volt, 1 mil peak, around a -8 V gap;
// at 1920 RPM a turn is 80 samples, so each record meets its crest and its trough exactly. Their
// records start on the crest, a quarter turn later and half a turn later: 2.0 mils peak to peak
// each, whether the first sample is the highest, neither, or the lowest.
TEST_F(BlockProcessorTest, AProbeReadsItsPeakToPeakWhereverItsRecordStarts) {
    SetTach({1920, 1, false});
    const double starts[] = {0, 90, 180};
    for (int k = 0; k < 3; ++k) {
        const int c = 2 + k;
        SetChannel(c, k == 0 ? kXProbe : k == 1 ? kYProbe : kZProbe, 5);
        std::span<float> x = Channel(c);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double degrees = starts[k] + 360.0 * double(i) / 80;
            x[i] = float(-8 + 0.2 * std::cos(degrees * kPi / 180));
        }
    }
    StartAndProcess();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(Run().Overall[std::size_t(1 + k)], 2.0, 1e-4)
            << "record starting at " << starts[k] << " degrees";
    }
}

TEST_F(BlockProcessorTest, AConfigurationEditTakesEffectWithoutARestart) {
    SetTach({1787, 1, false});
    SetChannel(2, kAccelerometer, 10);
    AddCosine(Channel(2), 0.1, ShaftHz(1787), 0);
    processor.Start();
    g.Setup.Channels.EuPerVolt[1] = 20;  // now 2 g peak
    g.Setup.Analyzer.FftWindow = kFlatTopWindow;
    processor.ComputeSpectralScales();
    processor.ProcessBlock(block);
    EXPECT_NEAR(Run().Amp1x[1] / (2 * kRms), 1.0, 0.01);
}

TEST_F(BlockProcessorTest, PhaseIsTheLagOfTheResponsePeakBehindThePulse) {
    struct Case {
        bool negativePulses;
        double lag2, lag3;
        int tachChannel;
    };
    const std::vector<Case> cases = {
        {false, 0, 30, 1},  {true, 45, 135, 1},   {false, 160, 0, 1},
        {true, 300, 10, 1}, {false, 200, 290, 6},  // the tach after the responses
    };
    for (const Case& c : cases) {
        SetUp();
        MoveTachTo(c.tachChannel);
        SetTach({1787, 1, c.negativePulses});
        SetChannel(2, kAccelerometer, 10);
        SetChannel(3, kYProbe, 5);
        AddCosine(Channel(2), 0.1, ShaftHz(1787), c.lag2);
        AddCosine(Channel(3), 0.3, ShaftHz(1787), c.lag3);
        StartAndProcess();
        const std::string label = std::to_string(c.lag2) + " " + std::to_string(c.lag3) +
                                  (c.negativePulses ? " negative" : "") + " tach on " +
                                  std::to_string(c.tachChannel);
        EXPECT_NEAR(AngleDiff(Run().Phase1x[1], c.lag2), 0, 1.5) << label;
        EXPECT_NEAR(AngleDiff(Run().Phase1x[2], c.lag3), 0, 1.5) << label;
        EXPECT_NEAR(AngleDiff(Run().Phase1x[2] - Run().Phase1x[1], c.lag3 - c.lag2), 0, 1.0)
            << label;
        for (float phase : {Run().Phase1x[1], Run().Phase1x[2]}) {
            EXPECT_GE(phase, 0) << label;
            EXPECT_LE(phase, 360) << label;
        }
    }
}

TEST_F(BlockProcessorTest, OffsetHarmonicAndNoiseLeaveThe1xAlone) {
    SetTach({1787, 1, false});
    SetChannel(2, kAccelerometer, 10);
    SetChannel(3, kAccelerometer, 10);
    const double f = ShaftHz(1787);
    AddCosine(Channel(2), 0.1, f, 40);
    AddCosine(Channel(2), 0.05, 2 * f, 75);
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.005f);
    for (float& x : Channel(2)) x += 0.7f + noise(random);
    AddCosine(Channel(3), 0.1, f, 40);
    StartAndProcess();
    EXPECT_NEAR(Run().Amp1x[1] / kRms, 1.0, 0.01);
    EXPECT_NEAR(AngleDiff(Run().Phase1x[1], Run().Phase1x[2]), 0, 1.0);
    EXPECT_NEAR(Run().MeanVolts[1], 0.7, 0.003);
    EXPECT_NEAR(Run().MeanVolts[2], 0.0, 0.003);
}

TEST_F(BlockProcessorTest, LinesBelowTheCutAreZeroAndA1xOnTheCutIsRejected) {
    struct Case {
        const char* name;
        int16_t type, integration;
        float lowCutoffSingle;
        int cut;
        bool has1x;  // the shaft at 1800 RPM is line 24
    };
    const std::vector<Case> cases = {
        {"probe", kXProbe, 0, 5, 4, true},
        {"accelerometer", kAccelerometer, 0, 5, 1, true},
        {"integrated, cut below the shaft", kAccelerometer, 1, 28.75f, 23, true},
        {"integrated, cut on the shaft", kAccelerometer, 1, 30.0f, 24, false},
        {"integrated, cut above the shaft", kAccelerometer, 1, 40.0f, 32, false},
        {"double integrated", kAccelerometer, 2, 5, 12, true},  // the 15 Hz double cutoff
    };
    for (const Case& c : cases) {
        SetUp();
        g.Setup.Analyzer.LowCutoffSingle = c.lowCutoffSingle;
        SetTach({1800, 1, false});
        SetChannel(2, c.type, 10, c.integration);
        AddCosine(Channel(2), 0.1, ShaftHz(1800), 0);
        std::mt19937 random(3);
        std::normal_distribution<float> noise(0.0f, 0.05f);
        for (float& x : Channel(2)) x += noise(random);
        StartAndProcess();
        EXPECT_EQ(processor.ChannelCutLine(2), c.cut) << c.name;
        for (int line = 0; line < c.cut; ++line) EXPECT_EQ(SpectrumLine(2, line), 0) << c.name;
        EXPECT_GT(SpectrumLine(2, c.cut), 0) << c.name;
        EXPECT_EQ(Run().Amp1x[1] > 0, c.has1x) << c.name;
        EXPECT_EQ(g.Spectrum, processor.Spectra()) << c.name;
    }
}

TEST_F(BlockProcessorTest, SpectraAreTheLinesOfTheWindowedRecord) {
    // Against a direct DFT of the record about its mean times the window, 512 samples: each line
    // reads sqrt(2) |X| / N in volts, times EU per volt and the window's amplitude factor.
    constexpr int32_t n = 512;
    constexpr int lines = 200;
    g.Setup.Analyzer.BlockSize = n;
    block.assign(std::size_t(n) * kChannels, 0.0f);
    SetChannel(2, kAccelerometer, 3);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> volts(-1.0f, 2.0f);
    for (std::size_t k = n; k < 2 * std::size_t(n); ++k) block[k] = volts(random);
    double mean = 0;
    for (std::size_t k = n; k < 2 * std::size_t(n); ++k) mean += block[k] / double(n);

    for (int16_t window : {kNoWindow, kHanningWindow, kFlatTopWindow, kBlackmanHarrisWindow}) {
        g.Setup.Analyzer.FftWindow = window;
        StartAndProcess();
        std::vector<float> w(n);
        FillWindow(window, w);
        EXPECT_EQ(processor.Spectra()[lines], 0.0f) << "line 0, below the cut";
        for (int line = 1; line < lines; ++line) {
            std::complex<double> x = 0;
            for (int k = 0; k < n; ++k) {
                const double v = (block[n + k] - mean) * w[k];
                x += v * std::polar(1.0, -2 * kPi * line * k / n);
            }
            const double expected =
                std::numbers::sqrt2 * std::abs(x) / n * 3 * WindowAmpFactor(window);
            EXPECT_NEAR(processor.Spectra()[lines + line], expected, 2e-5)
                << "window " << window << ", line " << line;
        }
    }
}

TEST_F(BlockProcessorTest, ReadingsAverageOverTheRingAndWrap) {
    // Three averages. Blocks 1..4 go to slots 1, 2, 3, 1; block 1 differs in speed, amplitude and
    // offset, block 4 lags blocks 2 and 3 by a quarter turn. On a line with no window the speed
    // change moves nothing between lines.
    g.Setup.Analyzer.FftWindow = kNoWindow;
    SetChannel(2, kAccelerometer, 10);
    processor.Start();
    struct Block {
        double rpm, volts, lag, offset;
        int32_t slot, count;
    };
    const std::vector<Block> blocks = {
        {1500, 0.5, 0, 0.1, 1, 1},
        {1800, 0.1, 0, 0.2, 2, 2},
        {1800, 0.1, 0, 0.3, 3, 3},
        {1800, 0.1, 90, 0.4, 1, 3},
    };
    for (const Block& b : blocks) {
        std::fill(block.begin(), block.end(), 0.0f);
        SetTach({b.rpm, 1, false});
        AddCosine(Channel(2), b.volts, ShaftHz(b.rpm), b.lag);
        for (float& x : Channel(2)) x += float(b.offset);
        g.Acq.AvgSlot = b.slot;
        g.Acq.AvgCount = b.count;
        processor.ProcessBlock(block);
        if (b.slot == 3) {
            EXPECT_NEAR(Run().Speed, (1500 + 1800 + 1800) / 3.0, 0.5);
            EXPECT_NEAR(Run().Overall[1], (5 + 1 + 1) / 3.0 * kRms, 0.003);
            EXPECT_NEAR(Run().Amp1x[1], (5 + 1 + 1) / 3.0 * kRms, 0.003);
            EXPECT_NEAR(Run().MeanVolts[1], 0.2, 1e-4);
        }
    }
    // Blocks 4, 2 and 3: the vectors 1, 1 and 1 a quarter turn later average to |2 + j| / 3
    // lagging by atan(1/2).
    EXPECT_NEAR(Run().Speed, 1800, 0.5);
    EXPECT_NEAR(Run().Overall[1], kRms, 0.002);
    EXPECT_NEAR(Run().Amp1x[1], std::sqrt(5.0) / 3 * kRms, 0.002);
    EXPECT_NEAR(AngleDiff(Run().Phase1x[1], std::atan(0.5) * 180 / kPi), 0, 2.0);
    EXPECT_NEAR(Run().MeanVolts[1], (0.4 + 0.2 + 0.3) / 3, 1e-4);

    // Their spread about the average: deviations a (1 - j) / 3 twice and a (-2 + 2j) / 3, with
    // a = kRms, so each part varies by a^2 / 3 (over n - 1 = 2), and the two parts move against
    // each other by -a^2 / 3 (turned by the phase of the readings, so its sum is what is
    // compared, with the determinant: the three deviations lie on one line).
    const OneXSpread& spread = g.Spreads[kRun][1];
    EXPECT_EQ(spread.blocks, 3);
    EXPECT_NEAR(spread.varRe + spread.varIm, 2 * kRms * kRms / 3, 0.003);
    EXPECT_NEAR(spread.varRe * spread.varIm - spread.covReIm * spread.covReIm, 0, 1e-3);
    EXPECT_EQ(spread.amplitude, Run().Amp1x[1]);
    EXPECT_EQ(spread.phase, Run().Phase1x[1]);
    EXPECT_TRUE(spread.BelongsTo(Run(), 2));

    // A single block is measured, but its spread is not known.
    g.Acq.AvgSlot = 1;
    g.Acq.AvgCount = 1;
    processor.ProcessBlock(block);
    EXPECT_EQ(g.Spreads[kRun][1].blocks, 1);
    EXPECT_FALSE(g.Spreads[kRun][1].Known());
}

TEST_F(BlockProcessorTest, RunoutIsSubtractedFromTheMeasured1x) {
    SetTach({1787, 1, false});
    SetChannel(2, kXProbe, 5);
    AddCosine(Channel(2), 0.2, ShaftHz(1787), 60);
    StartAndProcess();
    const float m = Run().Amp1xMeasured[1];
    const float mu = Run().Phase1xMeasured[1];
    ASSERT_NEAR(m, 2.0, 0.02);

    struct Case {
        double runoutAmp, runoutPhase, amp, phase;
    };
    // Relative to the measured vector m at mu: its half leaves the other half; its opposite
    // doubles it; an equal vector a quarter turn later leaves sqrt(2) m an eighth turn earlier.
    const std::vector<Case> cases = {
        {m / 2, mu, m / 2, mu},
        {m, mu + 180, 2 * m, mu},
        {m, mu + 90, std::sqrt(2.0) * m, mu - 45},
    };
    g.Acq.RunoutOn = true;
    for (const Case& c : cases) {
        g.Setup.Channels.RunoutAmplitude[1] = c.runoutAmp;
        g.Setup.Channels.RunoutPhase[1] = c.runoutPhase;
        processor.ProcessBlock(block);
        EXPECT_FLOAT_EQ(Run().Amp1xMeasured[1], m);
        EXPECT_NEAR(Run().Amp1x[1], c.amp, 1e-4 * m) << c.runoutAmp << " " << c.runoutPhase;
        EXPECT_NEAR(AngleDiff(Run().Phase1x[1], c.phase), 0, 0.01)
            << c.runoutAmp << " " << c.runoutPhase;
        EXPECT_GE(Run().Phase1x[1], 0);
    }

    // With no speed the 1x is cleared, and what remains is the runout turned half a turn.
    std::fill(Channel(1).begin(), Channel(1).end(), 0.0f);
    g.Setup.Channels.RunoutAmplitude[1] = 0.5;
    g.Setup.Channels.RunoutPhase[1] = 30;
    processor.Start();
    processor.ProcessBlock(block);
    EXPECT_EQ(Run().Amp1xMeasured[1], 0);
    EXPECT_NEAR(Run().Amp1x[1], 0.5, 1e-6);
    EXPECT_NEAR(Run().Phase1x[1], 210, 1e-4);
}

TEST_F(BlockProcessorTest, TimeRecordsAreEngineeringUnitsAboutTheMean) {
    // Channel 2 alternates 1.5 and 2.5 V: mean 2 V, then +-0.5 V at 4 EU/V is +-2 EU, RMS 2.
    SetTach({1787, 1, false});
    SetChannel(2, kAccelerometer, 4);
    std::span<float> x = Channel(2);
    for (std::size_t n = 0; n < x.size(); ++n) x[n] = n % 2 ? 1.5f : 2.5f;
    g.Acq.TimeSnapshotDue = true;
    StartAndProcess();

    const std::vector<float>& records = processor.TimeRecords();
    ASSERT_EQ(records.size(), std::size_t(kN) * kChannels);
    ASSERT_EQ(processor.Spectra().size(), std::size_t(kLines) * kChannels);
    for (int n = 0; n < 4; ++n) EXPECT_FLOAT_EQ(records[kN + n], n % 2 ? -2.0f : 2.0f);
    EXPECT_EQ(records[std::size_t(kN) * 5], 0.0f) << "an unused channel";
    EXPECT_FLOAT_EQ(Run().MeanVolts[1], 2.0f);
    EXPECT_NEAR(Run().Overall[1], 2.0, 1e-5);
    EXPECT_EQ(g.TimeBlock, records) << "the snapshot that was due";
    EXPECT_FALSE(g.Acq.TimeSnapshotDue);

    // No snapshot is due for the next block: the plots' copy keeps the last one.
    for (float& v : x) v *= 2;
    processor.ProcessBlock(block);
    EXPECT_FLOAT_EQ(processor.TimeRecords()[kN], 4.0f);
    EXPECT_FLOAT_EQ(g.TimeBlock[kN], 2.0f);
}

}  // namespace
}  // namespace veltrim
