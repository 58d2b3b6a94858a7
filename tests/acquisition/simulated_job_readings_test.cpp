// The whole acquisition path on the simulated analyzer: the cycle, the simulated rotor and
// block processing together give readings proportional to the rotor's 1x vector.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "acquisition/acquisition_cycle.h"
#include "acquisition/block_processor.h"
#include "acquisition/simulated_analyzer.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

// Runs a simulated analyzer, the block processor and the acquisition cycle together on a
// hand-advanced clock, then compares the processed 1x reading with the rotor vector the simulator
// reports. The host stub keeps just the status text, which the tests read to see how far the cycle
// has got. The cycle must be switched on before averages are taken, and each weight needs a full
// set of new blocks before its reading is compared.
struct QuietHost : AcquisitionView, AcquisitionSteps {
    void SetStatus(const std::string& text) override { status = text; }
    void SetSwitch(bool) override {}
    void SetPauseColour(PauseColour) override {}
    void EnableStartTimer(bool) override {}
    void EnableProjectCommands(bool) override {}
    void SetBusyCursor(bool) override {}
    void UpdateStepControls() override {}
    bool NextStepButtonEnabled() const override { return true; }
    std::string status;
};

class SimulatedJobReadings : public ::testing::Test {
  protected:
    SimulatedJobReadings() {
        g.MakeNewProject();
        g.Setup.Analyzer.Averages = 4;
        g.RecomputeDerived();
        g.ResizeBuffers(messages);
        cycle.JoinSteps(host);
    }
    void SwitchOn() {
        cycle.SwitchClicked();
        cycle.StartTimerFired();
        // Bounded, so a cycle that never reaches this status ends in failed expectations instead
        // of a hang.
        for (int i = 0; i < 100 && host.status != "Acquisition OK"; ++i) cycle.Step();
        for (int i = 0; i < 20; ++i) cycle.Step();  // through the start-up wait
    }
    // Enough new blocks to fill the averaging ring with blocks of the rotor as it is now.
    void FreshAverage() {
        // 2048 samples at 2560 a second last 0.8 s, so the four passes advance the clock 3.2 s.
        // The four must match Averages, or blocks from before the weight change stay in the
        // average.
        const double blockSeconds = 2048 / (2.56 * 1000);
        for (int block = 0; block < 4; ++block) {
            clock.Advance(blockSeconds);
            cycle.Step();
        }
    }
    std::complex<double> Reading(int channel) const {
        const BalanceRun& run = g.Log.Runs[g.Log.CurrentRun];
        return std::polar(double(run.Amp1x[channel - 1]),
                          run.Phase1x[channel - 1] * std::acos(-1.0) / 180);
    }
    std::complex<double> Model(int channel) const {
        const ComplexValue v = simulator.OneTimes(channel);
        return {v.re, v.im};
    }

    GlobalValues g;
    test::RecordingMessages messages;
    test::FixedClock wallClock;
    VirtualClock clock;
    SimulatedAnalyzer simulator{g, BuiltInRotor(), clock};
    BlockProcessor processor{g};
    QuietHost host;
    AcquisitionCycle cycle{g, simulator, processor, host, messages, wallClock};
};

TEST_F(SimulatedJobReadings, ReadingsFollowTheRotorsVectorForEveryMountedWeight) {
    SwitchOn();
    const std::vector<std::pair<int, PolarVector>> weights = {
        {0, {}}, {1, {2.0f, 0.0f}}, {1, {3.0f, 120.0f}}, {2, {1.5f, 250.0f}}};
    std::complex<double> ratio;
    for (const auto& [plane, weight] : weights) {
        if (plane > 0) simulator.Weights().Mount(plane, weight);
        FreshAverage();
        EXPECT_EQ(host.status, "Average  4 /  4");
        // Dividing by the model leaves the constant gain and phase offset between reading and
        // rotor. The unweighted first entry sets that constant and the later ones must reproduce
        // it.
        const std::complex<double> r = Reading(2) / Model(2);
        if (plane == 0) {
            ratio = r;
            continue;
        }
        SCOPED_TRACE("plane " + std::to_string(plane));
        EXPECT_NEAR(std::abs(r) / std::abs(ratio), 1.0, 0.01);
        // Taking the angle of the quotient avoids the wrap at 180 degrees: 179 against -179 counts
        // as 2 degrees apart, not 358.
        EXPECT_NEAR(std::arg(r / ratio) * 180 / std::acos(-1.0), 0.0, 1.0);
    }
    EXPECT_NEAR(g.Log.Runs[0].Speed, 1780, 1780 * 0.002);  // the built-in rotor with its wander
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
}  // namespace veltrim
