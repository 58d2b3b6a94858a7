// Trial and trim solutions: single plane, least squares over several planes and sensors, checks.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "balance/balance_job_fixture.h"

namespace veltrim {
namespace {

using Complex = std::complex<double>;

using SolutionTest = test::BalanceJobFixture;

TEST_F(SolutionTest, SinglePlaneRemoveAndKeep) {
    Job(1, 1);
    Reading(0, 1, std::polar(4.0, 0.0));
    Reading(1, 1, Complex(0, 2));
    g.Log.Runs[1].Phase1x[1] = 90;  // exactly 2 at 90 degrees
    Weight(1, 10, 0, false);
    Solve();
    EXPECT_EQ(g.SolutionValid, kTrue);
    EXPECT_EQ(host.shown, 1);
    EXPECT_NEAR(calcs.InfluenceCoeff(1, 1).re, -0.4, 1e-6);
    EXPECT_NEAR(calcs.InfluenceCoeff(1, 1).im, 0.2, 1e-6);
    EXPECT_NEAR(calcs.CorrectionWeights[0].magnitude, 8.944, 5e-4);
    EXPECT_NEAR(calcs.CorrectionWeights[0].angle, 26.57, 5e-3);

    Weight(1, 10, 0, true);
    Solve();
    EXPECT_NEAR(calcs.CorrectionWeights[0].magnitude, 4.472, 5e-4);
    EXPECT_NEAR(calcs.CorrectionWeights[0].angle, 116.57, 5e-3);
    EXPECT_EQ(host.selected, (std::vector<int>{4, 4}));  // the "Calc Trial Solution" row, 2P + 2
}

TEST_F(SolutionTest, SinglePlaneTrimSolvesAgainstTheTrimRun) {
    Job(1, 1);
    Reading(0, 1, 4.0);
    Reading(1, 1, 2.0);  // effect -2 per weight 10 at 0: coefficient -0.2
    Reading(2, 1, 1.0);
    Weight(1, 10, 0, false);
    Solve(true);
    EXPECT_EQ(host.selected.back(), 6);  // "Calc Trim Solution", 2P + 4
    // t = 1 / -0.2 = -5: angle 180, which the single-plane half turn makes 360.
    EXPECT_NEAR(calcs.CorrectionWeights[0].magnitude, 5, 1e-5);
    EXPECT_EQ(calcs.CorrectionWeights[0].angle, 360);
}

TEST_F(SolutionTest, AMultiPlaneAngleOf180BecomesZero) {
    Job(1, 2);
    Reading(0, 1, 4.0);
    Reading(0, 2, 2.0);
    Reading(1, 1, 2.0);
    Reading(1, 2, 1.0);
    Weight(1, 10, 0, false);
    Solve();
    ASSERT_EQ(g.SolutionValid, kTrue);
    EXPECT_NEAR(calcs.CorrectionWeights[0].magnitude, 20, 1e-4);  // (0.8 + 0.2) / 0.05
    EXPECT_EQ(calcs.CorrectionWeights[0].angle, 0);
}

// The least-squares correction worked out independently in double precision: the weights w that
// minimise |y + A w|, with A(r, p) the influence coefficients.
std::vector<Complex> LeastSquaresCorrection(const std::vector<std::vector<Complex>>& a,
                                            const std::vector<Complex>& y) {
    const std::size_t n = a.size(), p = a[0].size();
    std::vector<std::vector<Complex>> normal(p, std::vector<Complex>(p));
    std::vector<Complex> rhs(p);
    for (std::size_t i = 0; i < p; ++i) {
        for (std::size_t r = 0; r < n; ++r) rhs[i] -= std::conj(a[r][i]) * y[r];
        for (std::size_t j = 0; j < p; ++j) {
            for (std::size_t r = 0; r < n; ++r) normal[i][j] += std::conj(a[r][i]) * a[r][j];
        }
    }
    // Two unknowns at most in these tests: Cramer's rule.
    if (p == 1) return {rhs[0] / normal[0][0]};
    const Complex det = normal[0][0] * normal[1][1] - normal[0][1] * normal[1][0];
    return {(rhs[0] * normal[1][1] - normal[0][1] * rhs[1]) / det,
            (normal[0][0] * rhs[1] - rhs[0] * normal[1][0]) / det};
}

TEST_F(SolutionTest, TwoPlanesAndThreeSensorsGiveTheLeastSquaresCorrection) {
    // A rotor model: initial vibration y0 and coefficients H (per unit weight at 0 degrees).
    const std::vector<Complex> y0 = {{3, 1}, {-1, 2}, {0.5, -2.5}};
    const std::vector<std::vector<Complex>> h = {
        {{0.2, 0.1}, {-0.05, 0.12}}, {{0.03, -0.15}, {0.18, 0.02}}, {{-0.1, 0.04}, {0.07, 0.09}}};
    const Complex w1 = std::polar(5.0, 30 * std::acos(-1.0) / 180);
    const Complex w2 = std::polar(4.0, 200 * std::acos(-1.0) / 180);
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "Keep" : "Remove");
        Job(2, 3);
        Weight(1, 5, 30, keep);
        Weight(2, 4, 200, keep);
        for (int r = 0; r < 3; ++r) {
            Reading(0, r + 1, y0[r]);
            Reading(1, r + 1, y0[r] + h[r][0] * w1);
            // With Keep, the first trial weight is still on for the second trial run.
            Reading(2, r + 1, y0[r] + h[r][1] * w2 + (keep ? h[r][0] * w1 : Complex()));
        }
        Solve();
        ASSERT_EQ(g.SolutionValid, kTrue);
        std::vector<Complex> state = y0;  // the rotor's final trial state
        if (keep) {
            for (int r = 0; r < 3; ++r) state[r] += h[r][0] * w1 + h[r][1] * w2;
        }
        const std::vector<Complex> expected = LeastSquaresCorrection(h, state);
        for (int p = 1; p <= 2; ++p) {
            EXPECT_NEAR(std::abs(Correction(p) - expected[p - 1]), 0,
                        1e-4 * std::abs(expected[p - 1]))
                << p;
            for (int r = 1; r <= 3; ++r) {
                const ComplexValue c = calcs.InfluenceCoeff(p, r);
                EXPECT_NEAR(std::abs(Complex(c.re, c.im) - h[r - 1][p - 1]), 0, 1e-5)
                    << p << "," << r;
            }
        }
    }
}

TEST_F(SolutionTest, TwoPlanesTwoSensorsSolveExactlyAndTrimUsesTheTrimRun) {
    Job(2, 2);
    const std::vector<std::vector<Complex>> h = {{{0.1, 0.0}, {0.0, 0.05}},
                                                 {{0.02, 0.04}, {-0.1, 0.0}}};
    const std::vector<Complex> y0 = {{2, 0}, {0, 1}}, trim = {{0.3, -0.1}, {0.2, 0.2}};
    Weight(1, 10, 0, false);
    Weight(2, 10, 0, false);
    for (int r = 0; r < 2; ++r) {
        Reading(0, r + 1, y0[r]);
        Reading(1, r + 1, y0[r] + h[r][0] * 10.0);
        Reading(2, r + 1, y0[r] + h[r][1] * 10.0);
        Reading(3, r + 1, trim[r]);
    }
    for (bool trimMode : {false, true}) {
        Solve(trimMode);
        ASSERT_EQ(g.SolutionValid, kTrue);
        const std::vector<Complex>& y = trimMode ? trim : y0;
        // A w = -y exactly, for a square A.
        for (int r = 0; r < 2; ++r) {
            const Complex residual = y[r] + h[r][0] * Correction(1) + h[r][1] * Correction(2);
            EXPECT_NEAR(std::abs(residual), 0, 1e-4) << r;
        }
    }
    EXPECT_EQ(host.selected, (std::vector<int>{6, 8}));
}

TEST_F(SolutionTest, AnXAndAYProbeSeeingOnePlaneAreSolved) {
    // Coefficients 1 and i: a plain transpose would make A'A = 1 + i*i = 0.
    Job(1, 2);
    Reading(0, 1, 1.0);
    Reading(0, 2, Complex(0, 1));
    Reading(1, 1, 2.0);
    Reading(1, 2, Complex(0, 2));
    g.Log.Runs[0].Phase1x[2] = 90;
    g.Log.Runs[1].Phase1x[2] = 90;
    Weight(1, 1, 0, false);
    Solve();
    ASSERT_EQ(g.SolutionValid, kTrue) << (messages.texts.empty() ? "" : messages.texts[0]);
    EXPECT_NEAR(calcs.CorrectionWeights[0].magnitude, 1, 1e-6);
    EXPECT_NEAR(calcs.CorrectionWeights[0].angle, 180, 1e-4);
}

TEST_F(SolutionTest, ZeroReadingsAreNamedAndKeepThePreviousResults) {
    Job(2, 3);
    for (int slot = 0; slot <= 3; ++slot) {
        for (int r = 1; r <= 3; ++r) Reading(slot, r, Complex(slot + r, 1));
    }
    Weight(1, 1, 0, false);
    Weight(2, 1, 90, false);
    calcs.CorrectionWeights[0] = {7, 70};
    g.Log.Runs[2].Amp1x[3] = 0;  // channel 4: response column 3, trial run of plane 2
    g.Log.Runs[3].Amp1x[2] = 0;  // channel 3 in the trim run
    Solve(true);
    EXPECT_EQ(g.SolutionValid, kFalse);
    EXPECT_EQ(host.shown, 0);
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{
                  "Unable to Calculate a Trim Balance Solution.\nThe 1x Amplitude value for "
                  "Channel  3\nmust be > 0.",
                  "Unable to Calculate a Trial Balance Solution.\nThe 1x Amplitude value for "
                  "Channel  4\nmust be > 0."}));
    EXPECT_EQ(calcs.CorrectionWeights[0], (PolarVector{7, 70}));
}

TEST_F(SolutionTest, AZeroEffectiveWeightIsRefused) {
    Job(2, 2);
    for (int slot = 0; slot <= 2; ++slot) {
        for (int r = 1; r <= 2; ++r) Reading(slot, r, Complex(slot + r, 1));
    }
    Weight(1, 1, 0, true);
    g.Log.Planes[1].WeightMag[0] = g.Log.Planes[1].WeightMag[1] = 3;
    g.Log.Planes[1].WeightAngle[1] = 180;
    Solve();
    EXPECT_EQ(g.SolutionValid, kFalse);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{
                  "Unable to calculate a Balance Solution.\nThe effective weight on Balance "
                  "Plane  2\nmust be > 0."});
}

TEST_F(SolutionTest, ACoefficientOfZeroOnAPlaneIsSingular) {
    Job(2, 2);
    Reading(0, 1, 1.0);
    Reading(0, 2, 2.0);
    Reading(1, 1, 3.0);
    Reading(1, 2, Complex(2, 1));
    Reading(2, 1, 1.0);  // the second trial weight changed nothing
    Reading(2, 2, 2.0);
    Weight(1, 1, 0, false);
    Weight(2, 1, 0, false);
    calcs.CorrectionWeights[1] = {3, 30};
    Solve();
    EXPECT_EQ(g.SolutionValid, kFalse);
    EXPECT_EQ(host.shown, 0);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Matrix Determinant == 0. Invalid Data Entry."});
    EXPECT_EQ(calcs.CorrectionWeights[1], (PolarVector{3, 30}));
}

TEST_F(SolutionTest, AnArithmeticFaultIsReportedAndGivesNoWeights) {
    Job(1, 1);
    Reading(0, 1, 4.0);
    Reading(1, 1, 4.0);  // no effect: the coefficient is 0 and the target cannot be divided by it
    Weight(1, 10, 0, false);
    calcs.CorrectionWeights[0] = {1, 10};
    Solve();
    EXPECT_EQ(g.SolutionValid, kFalse);
    EXPECT_EQ(host.shown, 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{" 11 Division by zero"});
    EXPECT_EQ(calcs.CorrectionWeights[0], (PolarVector{1, 10}));
}

TEST_F(SolutionTest, FixedLocationPlanesSplitTheirCorrection) {
    Job(2, 2);
    g.Setup.Planes.LocationMode[1] = 1;
    calcs.CorrectionWeights[0] = {10, 50};
    calcs.CorrectionWeights[1] = {10, 50};
    calcs.SplitFixedPlanes();
    EXPECT_EQ(calcs.SplitWeightsLow[0], PolarVector{});  // plane 1 takes any angle
    EXPECT_EQ(calcs.SplitWeightsLow[1].angle, 36);
    EXPECT_EQ(calcs.SplitWeightsHigh[1].angle, 72);
    EXPECT_NEAR(calcs.SplitWeightsLow[1].magnitude, 6.373, 5e-4);
    EXPECT_NEAR(calcs.SplitWeightsHigh[1].magnitude, 4.116, 5e-4);
}

// The solution keeps a "Fixed Loc." plane's split with its correction: 8.944 @ 26.57 (the Remove
// case above, 4 sqrt 5 at atan 0.5) between the positions 0 and 36 of ten gives
// 8.944 sin(9.43) / sin(36) = 2.494 at 0 and 8.944 sin(26.57) / sin(36) = 6.805 at 36.
TEST_F(SolutionTest, AValidSolutionSplitsTheFixedLocationPlanes) {
    Job(1, 1);
    Reading(0, 1, std::polar(4.0, 0.0));
    Reading(1, 1, Complex(0, 2));
    g.Log.Runs[1].Phase1x[1] = 90;
    Weight(1, 10, 0, false);
    g.Setup.Planes.LocationMode[0] = 1;
    g.Setup.Planes.LocationCount[0] = 10;
    g.Setup.Planes.StartAngle[0] = 0;
    Solve();
    ASSERT_EQ(g.SolutionValid, kTrue);
    EXPECT_EQ(calcs.SplitWeightsLow[0].angle, 0);
    EXPECT_EQ(calcs.SplitWeightsHigh[0].angle, 36);
    EXPECT_NEAR(calcs.SplitWeightsLow[0].magnitude, 2.494, 2e-3);
    EXPECT_NEAR(calcs.SplitWeightsHigh[0].magnitude, 6.805, 2e-3);
}

// Seven positions from 51 list the last one at 360 (51 + 6 x 360 / 7 = 359.57, shown whole);
// 10 @ 355 splits between 308 and that position, which is mounted and reported at 0:
// 10 sin(355 - 308) / sin(52) = 9.281 at 0 and 10 sin(360 - 355) / sin(52) = 1.106 at 308.
TEST_F(SolutionTest, ASplitPositionAt360IsKeptAt0) {
    Job(1, 1);
    g.Setup.Planes.LocationMode[0] = 1;
    g.Setup.Planes.LocationCount[0] = 7;
    g.Setup.Planes.StartAngle[0] = 51;
    calcs.CorrectionWeights[0] = {10, 355};
    calcs.SplitPlane(1);
    EXPECT_EQ(calcs.SplitWeightsLow[0].angle, 308);
    EXPECT_EQ(calcs.SplitWeightsHigh[0].angle, 0);
    EXPECT_NEAR(calcs.SplitWeightsLow[0].magnitude, 1.106, 1e-3);
    EXPECT_NEAR(calcs.SplitWeightsHigh[0].magnitude, 9.281, 1e-3);
}

}  // namespace
}  // namespace veltrim
