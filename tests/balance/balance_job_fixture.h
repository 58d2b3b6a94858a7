#pragma once

// A balancing job held in the engine alone: the readings of each run and the trial weights set
// directly, the solution worked by the balance arithmetic.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "balance/balance_calcs.h"
#include "core/test_support.h"

namespace veltrim::test {

using Complex = std::complex<double>;

struct RecordingHost : SolutionHost {
    void SelectStep(int row) override { selected.push_back(row); }
    void ShowResults() override { ++shown; }
    std::vector<int> selected;
    int shown = 0;
};

// A job with `planes` balance planes and `sensors` response channels on channels 2, 3, ...
class BalanceJobFixture : public ::testing::Test {
  protected:
    void Job(int planes, int sensors) {
        g.MakeNewProject();
        g.Setup.Channels.ChannelType.fill(kUnused);
        g.Setup.Channels.ChannelType[0] = kTach;
        for (int s = 0; s < sensors; ++s) g.Setup.Channels.ChannelType[1 + s] = kVelocity;
        g.Log.PlaneCount = int16_t(planes);
        g.Log.ResponseCount = int16_t(sensors);
        g.RecomputeDerived();
    }
    // Reading of response column `sensor` (1-based) in run slot `slot`.
    void Reading(int slot, int sensor, Complex v) {
        g.Log.Runs[slot].Amp1x[sensor] = float(std::abs(v));
        double angle = std::arg(v) * 180 / std::acos(-1.0);
        g.Log.Runs[slot].Phase1x[sensor] = float(angle < 0 ? angle + 360 : angle);
    }
    void Weight(int plane, float magnitude, float angle, bool keep) {
        g.Log.Planes[plane - 1].WeightMag[0] = magnitude;
        g.Log.Planes[plane - 1].WeightAngle[0] = angle;
        g.Log.Planes[plane - 1].KeepTrialWeights = keep ? kTrue : kFalse;
    }
    // Two planes and three sensors, both trial weights (10 @ 0 and 10 @ 90) removed: a job whose
    // least-squares solution leaves one sensor higher than min-max does.
    void TwoPlanesThreeSensors() {
        const Complex i(0, 1);
        Job(2, 3);
        const std::vector<Complex> initial = {4.0, 2.0 * i, 3.0 - 1.0 * i};
        const std::vector<Complex> effect1 = {1.0 + 2.0 * i, 0.5, -1.0 * i};
        const std::vector<Complex> effect2 = {0.5 * i, 2.0 - 1.0 * i, 1.5};
        for (int s = 1; s <= 3; ++s) {
            Reading(0, s, initial[s - 1]);
            Reading(1, s, initial[s - 1] + effect1[s - 1]);
            Reading(2, s, initial[s - 1] + effect2[s - 1]);
        }
        Weight(1, 10, 0, false);
        Weight(2, 10, 90, false);
    }
    void Solve(bool trim = false) {
        g.TrimMode = trim ? kTrue : kFalse;
        calcs.BalanceSolution(host);
    }
    Complex Correction(int plane) const {
        const PolarVector w = calcs.CorrectionWeights[plane - 1];
        return std::polar(double(w.magnitude), w.angle * std::acos(-1.0) / 180);
    }

    GlobalValues g;
    test::RecordingMessages messages;
    RecordingHost host;
    BalanceCalcs calcs{g, messages};
};

}  // namespace veltrim::test
