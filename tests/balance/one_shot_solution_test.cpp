// Balancing from stored coefficients: an earlier two-plane job's coefficients cancel a new initial
// run on the same rotor, and coefficients for another speed are refused.

#include "balance/one_shot_solution.h"

#include <gtest/gtest.h>

#include "balance/balance_job_fixture.h"
#include "balance/predicted_vibration.h"

namespace veltrim {
namespace {

using test::Complex;
using OneShotTest = test::BalanceJobFixture;

// A linear rotor: coefficients h[response][plane] per unit weight at 0 degrees.
const std::vector<std::vector<Complex>> kRotor = {{{0.2, 0.1}, {-0.05, 0.12}},
                                                  {{0.03, -0.15}, {0.18, 0.02}}};

TEST_F(OneShotTest, StoredCoefficientsCancelANewInitialRun) {
    // The earlier job: initial run y0, trial weights 5 @ 0 and 4 @ 0, removed.
    Job(2, 2);
    Weight(1, 5, 0, false);
    Weight(2, 4, 0, false);
    const std::vector<Complex> y0 = {{3, 1}, {-1, 2}};
    for (int r = 0; r < 2; ++r) {
        Reading(0, r + 1, y0[r]);
        Reading(1, r + 1, y0[r] + kRotor[r][0] * 5.0);
        Reading(2, r + 1, y0[r] + kRotor[r][1] * 4.0);
    }
    for (int slot = 0; slot < 3; ++slot) g.Log.Runs[slot].Speed = 1800;
    Solve();
    ASSERT_EQ(g.SolutionValid, kTrue);
    const StoredCoefficients stored = CoefficientsOfJob(g, calcs, "2026-12-15");

    // Months later: the trial runs are gone, the rotor has another unbalance.
    g.ClearAllRuns();
    const std::vector<Complex> y1 = {{-2, 0.5}, {1.5, 1}};
    for (int r = 0; r < 2; ++r) Reading(0, r + 1, y1[r]);
    g.Log.Runs[0].Speed = 1820;  // 1.1 % faster
    ASSERT_TRUE(OneShotSolution(g, calcs, stored, messages, host));
    EXPECT_EQ(g.SolutionValid, kTrue);
    EXPECT_EQ(host.shown, 2);
    // The weights cancel y1 on the rotor itself: y1 + h w = 0 on both sensors.
    for (int r = 0; r < 2; ++r) {
        const Complex left = y1[r] + kRotor[r][0] * Correction(1) + kRotor[r][1] * Correction(2);
        EXPECT_NEAR(std::abs(left), 0, 1e-4) << "sensor " << r + 1;
    }
    // And the prediction starts from the initial run.
    for (const PolarVector& v : PredictVibration(g, calcs).afterCorrection) {
        EXPECT_NEAR(v.magnitude, 0, 1e-4);
    }

    // A trial solution afterwards is an ordinary one again.
    Solve();
    EXPECT_FALSE(calcs.FromStoredCoefficients);
}

TEST_F(OneShotTest, CoefficientsForAnotherSpeedAreRefused) {
    Job(1, 1);
    Reading(0, 1, 4.0);
    Reading(1, 1, 2.0);
    Weight(1, 10, 0, false);
    g.Log.Runs[0].Speed = g.Log.Runs[1].Speed = 1800;
    Solve();
    const StoredCoefficients stored = CoefficientsOfJob(g, calcs, "2026-12-15");
    g.Log.Runs[0].Speed = 1980;  // 10 % faster
    EXPECT_FALSE(OneShotSolution(g, calcs, stored, messages, host));
    EXPECT_EQ(g.SolutionValid, kFalse);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0],
              "The coefficients were measured at 1800 rpm; the machine runs at 1980 rpm now (more "
              "than 5 % away).");

    // 5 % is taken of the stored speed: 1710 is 90 rpm (5 % of 1800) below it and still fits,
    // though 90 is 5.3 % of 1710; one rpm further does not.
    for (auto [speed, fits] : {std::pair{1710.f, true}, std::pair{1890.f, true},
                               std::pair{1709.f, false}, std::pair{1891.f, false}}) {
        messages.texts.clear();
        g.Log.Runs[0].Speed = speed;
        EXPECT_EQ(OneShotSolution(g, calcs, stored, messages, host), fits) << speed;
        EXPECT_EQ(messages.texts.empty(), fits) << speed;
    }
}

}  // namespace
}  // namespace veltrim
