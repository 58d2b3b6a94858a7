// The simulated analyzer: the driver protocol on a virtual clock and the signals it generates.

#include "acquisition/simulated_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numeric>

namespace veltrim {
namespace {

const double kPiD = std::acos(-1.0);
constexpr int32_t kBlock = 1024;
constexpr double kFmax = 1000;
constexpr double kRate = 2.56 * kFmax;            // 2560 samples per second
constexpr double kBlockSeconds = kBlock / kRate;  // 0.4 s
constexpr double kWholeTurnsRpm = 1500;           // 25 Hz: exactly 10 turns per block

// One tone's component in a record: the amplitude and phase of a cos(2 pi f t + phase).
std::complex<double> Component(std::span<const float> x, double hz) {
    std::complex<double> sum;
    for (std::size_t n = 0; n < x.size(); ++n) {
        sum += double(x[n]) * std::polar(1.0, -2 * kPiD * hz * double(n) / kRate);
    }
    return sum * (2.0 / double(x.size()));
}

double Degrees(double radians) {
    const double d = std::fmod(radians * 180 / kPiD, 360.0);
    return d < 0 ? d + 360 : d;
}

std::complex<double> Polar(double magnitude, double degrees) {
    return std::polar(magnitude, degrees * kPiD / 180);
}

// Crossings of `level`: downward (above, then at or below) or upward.
int Crossings(std::span<const float> x, double level, bool downward) {
    int count = 0;
    for (std::size_t n = 1; n < x.size(); ++n) {
        if (downward ? (x[n - 1] > level && x[n] <= level) : (x[n - 1] < level && x[n] >= level)) {
            ++count;
        }
    }
    return count;
}

// A rotor on channels 2 and 3 with one plane: 2 at 40 of unbalance, channel 2 answering 0.1 at
// 30 per unit and channel 3 0.05 at 300, so 1x is 0.2 at 70 on channel 2 and 0.1 at 340 on 3.
RotorModel TestRotor() {
    RotorModel r;
    r.SpeedRpm = kWholeTurnsRpm;
    r.Seed = 11;
    r.Unbalance[0] = {2, 40};
    r.Channels[1].Response[0] = {0.1f, 30};
    r.Channels[1].Harmonic2x = {0.03f, 100};
    r.Channels[2].Response[0] = {0.05f, 300};
    return r;
}

class SimulatorTest : public ::testing::Test {
  protected:
    SimulatorTest() {
        g.SetDefaults();  // tach on 1 (level -1 V, downward), accelerometer on 2 (10 g/V, 2 V)
        g.Setup.Analyzer.BlockSize = kBlock;
        g.Setup.Analyzer.AnalysisFrequency = kFmax;
    }

    // Configures and starts the analyzer as the acquisition cycle does.
    void Start() {
        if (!sim) sim = std::make_unique<SimulatedAnalyzer>(g, rotor, clock);
        EXPECT_EQ(sim->Init32_8ch(), 0);
        double fmax = kFmax, ratio = 2.56;
        sim->SetFrange(fmax, ratio);
        int32_t size = kBlock;
        sim->SetBSize(size);
        for (int32_t ch = 1; ch <= kChannels; ++ch) {
            double fullScale = g.Setup.Channels.FullScaleVolts[ch - 1];
            sim->SetChannel(ch, fullScale, 1.0, 0, 0, 0, 0, kBlock);
        }
        EXPECT_EQ(sim->SetTrig(0, 0, 0, 0, kBlock), 0);
        int32_t zero = 0, sixteen = 16, eight = 8;
        sim->StartThist(zero, buffers.work1[0], sixteen, buffers.work2, eight);
    }
    int32_t Status() {
        int32_t minusOne = -1, runWord = 0;
        return sim->ThistStatus(minusOne, runWord, buffers.status, buffers.work2, buffers.work3);
    }
    int32_t Read(std::vector<float>& block) {
        block.assign(std::size_t(kChannels) * kBlock, -99.0f);
        int32_t minusOne = -1;
        return sim->ThistData(minusOne, block);
    }
    // The block completed after one more block duration.
    std::vector<float> NextBlock() {
        clock.Advance(kBlockSeconds);
        std::vector<float> block;
        Read(block);
        return block;
    }
    static std::span<const float> Channel(const std::vector<float>& block, int channel) {
        return std::span<const float>(block).subspan(std::size_t(channel - 1) * kBlock, kBlock);
    }
    // A channel's 1x as the tach-referenced reading gives it, in engineering units: amplitude
    // from volts (doubled for peak-to-peak probes), phase the tach's minus the channel's, half a
    // turn added for the downward pulses of a negative trigger level.
    PolarVector Reading(const std::vector<float>& block, int channel, double hz) const {
        const ChannelConfig& c = g.Setup.Channels;
        const std::complex<double> tach = Component(Channel(block, 1), hz);
        const std::complex<double> x = Component(Channel(block, channel), hz);
        const int16_t type = c.ChannelType[channel - 1];
        // Peak of the sinusoid to the quoted amplitude: RMS, peak, peak to peak.
        const double quoted = (type >= kXProbe && type <= kZProbe) ? 2
                              : type == kAccelerometer             ? 1 / std::sqrt(2.0)
                                                                   : 1;
        const double flip = c.TriggerVolts[0] < 0 ? kPiD : 0;
        return {float(std::abs(x) * c.EuPerVolt[channel - 1] * quoted),
                float(Degrees(std::arg(tach) - std::arg(x) + flip))};
    }
    static void ExpectVector(PolarVector actual, std::complex<double> expected,
                             const std::string& what) {
        const std::complex<double> a = Polar(actual.magnitude, actual.angle);
        EXPECT_LE(std::abs(a - expected), 0.005 * std::abs(expected))
            << what << ": " << actual.magnitude << " at " << actual.angle;
    }

    GlobalValues g;
    VirtualClock clock;
    RotorModel rotor = TestRotor();
    DriverBuffers buffers;
    std::unique_ptr<SimulatedAnalyzer> sim;
};

TEST_F(SimulatorTest, ProtocolFollowsTheClock) {
    rotor.SpeedRpm = 1530;  // not whole turns a block, so that blocks differ
    Start();
    for (int poll = 0; poll < SimulatedAnalyzer::kStartingPolls; ++poll) EXPECT_LT(Status(), 0);
    EXPECT_EQ(Status(), 0);
    std::vector<float> block;
    EXPECT_EQ(Read(block), 0);

    clock.Advance(kBlockSeconds / 2);
    EXPECT_EQ(Status(), 0);
    clock.Advance(kBlockSeconds / 2);
    EXPECT_EQ(Status(), 1);
    EXPECT_EQ(Read(block), 1);
    EXPECT_EQ(Status(), 0);
    std::vector<float> again;
    EXPECT_EQ(Read(again), 1);  // nothing new: the same block
    EXPECT_EQ(again, block);

    clock.Advance(2.5 * kBlockSeconds);
    EXPECT_EQ(Status(), 2);
    EXPECT_EQ(Read(block), 3);  // the latest; block 2 was never read
    EXPECT_NE(again, block);
    EXPECT_EQ(Status(), 0);

    sim->CallDo32(-1);
    EXPECT_LT(Status(), 0);
    sim->ThistFree();

    // A new start counts from 1 again.
    Start();
    for (int poll = 0; poll < SimulatedAnalyzer::kStartingPolls; ++poll) EXPECT_LT(Status(), 0);
    clock.Advance(kBlockSeconds);
    EXPECT_EQ(Status(), 1);
    EXPECT_EQ(Read(block), 1);
}

TEST_F(SimulatorTest, OneTimesComponentIsTheRotorsVectorOnEveryKindOfChannel) {
    struct Case {
        const char* what;
        int16_t type;
        double euPerVolt;
        double triggerVolts;
        int16_t slope;
        int channel;
        std::complex<double> expected;  // engineering units
    };
    const std::vector<Case> cases = {
        {"accelerometer, downward tach", kAccelerometer, 10, -1, 0, 2, Polar(0.2, 70)},
        {"accelerometer, upward tach", kAccelerometer, 10, 2, 1, 2, Polar(0.2, 70)},
        {"velocity on channel 3", kVelocity, 0.1, -1, 0, 3, Polar(0.1, 340)},
        {"X probe, peak to peak", kXProbe, 5, -1, 0, 2, Polar(0.2, 70)},
    };
    for (const Case& c : cases) {
        g.SetDefaults();
        g.Setup.Analyzer.BlockSize = kBlock;
        g.Setup.Analyzer.AnalysisFrequency = kFmax;
        ChannelConfig& cfg = g.Setup.Channels;
        cfg.ChannelType[c.channel - 1] = c.type;
        cfg.EuPerVolt[c.channel - 1] = c.euPerVolt;
        cfg.FullScaleVolts[c.channel - 1] = 10;
        cfg.GapVolts[c.channel - 1] = c.type == kXProbe ? -8 : 0;
        cfg.TriggerVolts[0] = c.triggerVolts;
        cfg.TriggerSlope[0] = c.slope;
        sim.reset();
        Start();
        ExpectVector(Reading(NextBlock(), c.channel, kWholeTurnsRpm / 60), c.expected, c.what);
    }
}

TEST_F(SimulatorTest, ProbeSitsAtItsGap) {
    g.Setup.Channels.ChannelType[1] = kYProbe;
    g.Setup.Channels.EuPerVolt[1] = 5;
    g.Setup.Channels.GapVolts[1] = -8;
    g.Setup.Channels.FullScaleVolts[1] = 20;
    Start();
    const std::vector<float> block = NextBlock();
    const std::span<const float> probe = Channel(block, 2);
    // Whole turns: the 1x and 2x average out, leaving the gap.
    EXPECT_NEAR(std::accumulate(probe.begin(), probe.end(), 0.0) / kBlock, -8, 1e-4);
    // Unused channels stay at zero.
    const std::span<const float> unused = Channel(block, 5);
    EXPECT_TRUE(std::all_of(unused.begin(), unused.end(), [](float v) { return v == 0; }));
}

TEST_F(SimulatorTest, SignalsContinueFromBlockToBlock) {
    rotor.SpeedRpm = 1530;  // 10.2 turns a block: a restart of the shaft angle would show
    rotor.Channels[1].Harmonic2x = {};
    Start();
    const std::vector<float> first = NextBlock();
    const std::vector<float> second = NextBlock();
    std::vector<float> joined(Channel(first, 2).begin(), Channel(first, 2).end());
    joined.insert(joined.end(), Channel(second, 2).begin(), Channel(second, 2).end());
    // A sampled sinusoid obeys x[n+1] + x[n-1] = 2 cos(w) x[n], across the join as inside.
    const double twoCos = 2 * std::cos(2 * kPiD * 1530 / 60 / kRate);
    for (std::size_t n : {std::size_t(kBlock - 1), std::size_t(kBlock)}) {
        EXPECT_NEAR(joined[n + 1] + joined[n - 1], twoCos * joined[n], 1e-5) << n;
    }
    // The tach's pulses keep their spacing across the join: the last one of the first block and
    // the first of the second lie one turn (2560 / 25.5 samples) apart.
    std::vector<float> tach(Channel(first, 1).begin(), Channel(first, 1).end());
    tach.insert(tach.end(), Channel(second, 1).begin(), Channel(second, 1).end());
    std::vector<double> edges;
    for (std::size_t n = 1; n < tach.size(); ++n) {
        if (tach[n - 1] > -1 && tach[n] <= -1) edges.push_back(double(n));
    }
    ASSERT_GE(edges.size(), 20u);
    for (std::size_t k = 1; k < edges.size(); ++k) {
        EXPECT_NEAR(edges[k] - edges[k - 1], kRate / 25.5, 1.0) << k;
    }
}

TEST_F(SimulatorTest, ChannelsClipAtFullScale) {
    rotor.Channels[1].Response[0] = {25, 0};  // 50 g: 5 V peak against 2 V full scale
    Start();
    const std::vector<float> block = NextBlock();
    const std::span<const float> x = Channel(block, 2);
    EXPECT_EQ(*std::max_element(x.begin(), x.end()), 2.0f);
    EXPECT_EQ(*std::min_element(x.begin(), x.end()), -2.0f);
    EXPECT_TRUE(std::any_of(x.begin(), x.end(), [](float v) { return std::abs(v) < 1.9f; }));
}

TEST_F(SimulatorTest, TachPulsesCrossTheLevelPerTurn) {
    struct Case {
        double level;  // volts, with 2 EU per volt configured
        int16_t slope;
        float pulsesPerRev;
        bool downward;
    };
    const std::vector<Case> cases = {
        {-1, 0, 1, true}, {-1, 0, 4, true},  {3, 1, 1, false},
        {3, 1, 2, false}, {-1, 1, 1, false},  // upward trigger on downward pulses: trailing edge
    };
    for (const Case& c : cases) {
        ChannelConfig& cfg = g.Setup.Channels;
        cfg.EuPerVolt[0] = 2;
        cfg.TriggerVolts[0] = c.level * 2;
        cfg.TriggerSlope[0] = c.slope;
        cfg.PulsesPerRev[0] = c.pulsesPerRev;
        sim.reset();
        Start();
        const std::vector<float> block = NextBlock();
        // 10 turns in the block.
        EXPECT_EQ(Crossings(Channel(block, 1), c.level, c.downward), int(10 * c.pulsesPerRev))
            << c.level << " slope " << c.slope << " ppr " << c.pulsesPerRev;
        EXPECT_EQ(Crossings(Channel(block, 1), c.level, !c.downward), int(10 * c.pulsesPerRev));
    }
}

TEST_F(SimulatorTest, ChangesBetweenBlocksShowFromTheNextBlock) {
    Start();
    const double hz = kWholeTurnsRpm / 60;
    ExpectVector(Reading(NextBlock(), 2, hz), Polar(0.2, 70), "as found");

    // 2 at 150 through 0.1 at 30 adds 0.2 at 180.
    sim->Weights().Mount(1, {2, 150});
    ExpectVector(Reading(NextBlock(), 2, hz), Polar(0.2, 70) + Polar(0.2, 180), "weight mounted");

    sim->SetSpeed(1800);  // 30 Hz, 12 turns a block
    const std::vector<float> faster = NextBlock();
    ExpectVector(Reading(faster, 2, 30), Polar(0.2, 70) + Polar(0.2, 180), "faster");
    EXPECT_EQ(Crossings(Channel(faster, 1), -1, true), 12);
}

TEST_F(SimulatorTest, NoiseIsSeededAndFollowsItsSetting) {
    rotor.Channels[1] = {};
    rotor.Channels[1].NoiseRms = 0.05;  // g: 5 mV
    sim = std::make_unique<SimulatedAnalyzer>(g, rotor, clock);
    std::unique_ptr<SimulatedAnalyzer> twin = std::make_unique<SimulatedAnalyzer>(g, rotor, clock);
    std::swap(sim, twin);
    Start();
    std::swap(sim, twin);
    Start();

    const std::vector<float> noisy = NextBlock();
    const std::span<const float> x = Channel(noisy, 2);
    const double rms =
        std::sqrt(std::inner_product(x.begin(), x.end(), x.begin(), 0.0) / double(kBlock));
    EXPECT_NEAR(rms, 0.005, 0.0005);
    std::vector<float> same(noisy.size());
    int32_t minusOne = -1;
    EXPECT_EQ(twin->ThistData(minusOne, same), 1);
    EXPECT_EQ(same, noisy);

    sim->SetNoise(2, 0);
    const std::vector<float> quiet = NextBlock();
    const std::span<const float> q = Channel(quiet, 2);
    EXPECT_TRUE(std::all_of(q.begin(), q.end(), [](float v) { return v == 0; }));
}

}  // namespace
}  // namespace veltrim
