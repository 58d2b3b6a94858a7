// How good a job is: trial weights that moved the vibration too little or too much, planes the
// sensors cannot tell apart, and the vibration a solution's correction should leave.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "balance/balance_job_fixture.h"
#include "balance/balance_report.h"
#include "balance/conditioning.h"
#include "balance/predicted_vibration.h"
#include "balance/trial_adequacy.h"
#include "balance/weight_text.h"

namespace veltrim {
namespace {

using test::Complex;
class QualityTest : public test::BalanceJobFixture {
  protected:
    // One plane, two sensors: coefficients 1 @ 0 and 1 @ 90 per unit weight, initial run 1 @ 0
    // on both, trial weight 1 @ 0 removed; the plane on ten fixed positions from 0.
    void OnePlaneTwoSensorsOnTenPositions() {
        Job(1, 2);
        Reading(0, 1, 1.0);
        Reading(0, 2, 1.0);
        Reading(1, 1, 2.0);
        Reading(1, 2, Complex(1, 1));
        Weight(1, 1, 0, false);
        g.Setup.Planes.LocationMode[0] = 1;
        g.Setup.Planes.LocationCount[0] = 10;
        g.Setup.Planes.StartAngle[0] = 0;
    }
};

constexpr double kDegree = 3.14159265358979 / 180;

TEST_F(QualityTest, TrialWeightsTooSmallFineAndTooLarge) {
    struct Case {
        Complex effect;  // what the trial weight of 1 @ 0 added to 10 @ 0
        bool adequate, risky;
        double suggested;  // 0: none
        const char* warning;
    };
    const std::vector<Case> cases = {
        // 0.5 in line with 10: 5 %, 0 degrees; 30 % needs six times the weight.
        {{0.5, 0},
         false,
         false,
         6.0,
         "Trial weight on plane 1 too small: 1x changed 5 % / 0\xC2\xB0. "
         "Suggested trial weight: 6.000."},
        {{5, 0}, true, false, 0, ""},  // 50 %
        {{0, 6}, true, false, 0, ""},  // |10 + 6i| = 11.66: 17 %, but atan(0.6) = 31 degrees
        {{40, 0},
         true,
         true,
         0,  // 400 %: 4 times the amplitude before
         "Trial weight on plane 1 too large: 1x changed 400 % / 0\xC2\xB0. "
         "Running at speed is risky."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        Job(1, 1);
        Reading(0, 1, 10.0);
        Reading(1, 1, 10.0 + c.effect);
        Weight(1, 1, 0, false);
        const TrialChange change = AssessTrialRun(g, 1);
        EXPECT_EQ(change.channel, 2);
        EXPECT_EQ(change.adequate, c.adequate);
        EXPECT_EQ(change.risky, c.risky);
        EXPECT_NEAR(change.suggestedWeight, c.suggested, 1e-5);
        EXPECT_EQ(TrialChangeWarning(1, change, kDegreeUtf8), c.warning);
    }
}

TEST_F(QualityTest, TheMostResponsiveChannelIsReported) {
    Job(1, 2);
    Reading(0, 1, 10.0);
    Reading(1, 1, 10.2);  // 2 %
    Reading(0, 2, 4.0);
    Reading(1, 2, std::polar(4.0, 10 * kDegree));  // effect 0.697: 17 % of 4, 10 degrees
    Weight(1, 2, 0, false);
    const TrialChange change = AssessTrialRun(g, 1);
    EXPECT_EQ(change.channel, 3);
    EXPECT_NEAR(change.amplitudePercent, 0, 1e-4);
    EXPECT_NEAR(change.phaseDegrees, 10, 1e-4);
    EXPECT_FALSE(change.adequate);
    // The weight k times as large moves channel 3 to 1 + k z, z = e^(10i degrees) - 1
    // = -0.015192 + 0.173648i; its phase reaches 30 degrees where 0.173648 k = tan 30 (1 -
    // 0.015192 k): k = 0.57735 / 0.182420 = 3.1650 (its amplitude would need k = 5.29), so 2 k.
    EXPECT_NEAR(change.suggestedWeight, 6.330, 1e-3);
}

// A weight that moved the 1x by 32 % as a vector, but only 22.6 % in amplitude and 11.8 degrees in
// phase, is too small, and the weight suggested is larger than it: the effect 2 + 2.5i on 10 makes
// |10 + k (2 + 2.5i)| = 13 at 10.25 k^2 + 40 k - 69 = 0, k = 1.2952 (30 degrees would need 4.29).
TEST_F(QualityTest, TheSuggestionIsTheLeastWeightThatPassesTheRule) {
    Job(1, 1);
    Reading(0, 1, 10.0);
    Reading(1, 1, Complex(12, 2.5));
    Weight(1, 1, 0, false);
    const TrialChange change = AssessTrialRun(g, 1);
    EXPECT_FALSE(change.adequate);
    EXPECT_NEAR(change.suggestedWeight, 1.2952, 1e-4);
    EXPECT_EQ(TrialChangeWarning(1, change, kDegreeUtf8),
              "Trial weight on plane 1 too small: 1x changed 23 % / 12\xC2\xB0. "
              "Suggested trial weight: 1.295.");
}

// Plane 2's weight of 4 moved the vibration 5 % from the initial run (plane 1's weight of 1 came
// off): 30 % needs 4 x 30 / 5 = 24, scaled from plane 2's own weight.
TEST_F(QualityTest, ALaterPlanesSuggestionScalesItsOwnWeight) {
    Job(2, 1);
    Reading(0, 1, 10.0);
    Reading(1, 1, 15.0);  // plane 1: 50 %
    Reading(2, 1, 10.5);
    Weight(1, 1, 0, false);
    Weight(2, 4, 0, false);
    EXPECT_TRUE(AssessTrialRun(g, 1).adequate);
    const TrialChange change = AssessTrialRun(g, 2);
    EXPECT_FALSE(change.adequate);
    EXPECT_NEAR(change.suggestedWeight, 24.0, 1e-5);
}

TEST_F(QualityTest, EachTrialRunIsMeasuredFromTheRunItsWeightWasAddedTo) {
    Job(3, 3);
    for (auto [keep1, keep2, plane3From] :
         {std::tuple{false, false, 0}, std::tuple{true, false, 1}, std::tuple{false, true, 2},
          std::tuple{true, true, 2}}) {
        Weight(1, 1, 0, keep1);
        Weight(2, 1, 0, keep2);
        EXPECT_EQ(ReferenceRunSlot(g, 1), 0);
        EXPECT_EQ(ReferenceRunSlot(g, 2), keep1 ? 1 : 0);
        EXPECT_EQ(ReferenceRunSlot(g, 3), plane3From);
    }
}

// For a 2 x 2 matrix the singular values follow from the squared Frobenius norm F and the
// determinant D: s1^2 + s2^2 = F, s1 s2 = |D|, so s1 / s2 = (F + sqrt(F^2 - 4|D|^2)) / (2|D|).
double ConditionOf2x2(Complex a, Complex b, Complex c, Complex d) {
    const double f = std::norm(a) + std::norm(b) + std::norm(c) + std::norm(d);
    const double det = std::abs(a * d - b * c);
    return (f + std::sqrt(f * f - 4 * det * det)) / (2 * det);
}

TEST(ConditioningTest, ConditionNumberMatchesTheHandCalculation) {
    // Columns (1, 0) and (i, 1): F = 3, |D| = 1, (3 + sqrt 5) / 2 = 2.618.
    const Conditioning independent =
        AssessConditioning({{1.0, 0.0}, {Complex(0, 1), 1.0}}, {1.0, 1.0});
    EXPECT_NEAR(independent.conditionNumber, 2.618034, 1e-6);
    EXPECT_NEAR(independent.conditionNumber, ConditionOf2x2(1, Complex(0, 1), 0, 1), 1e-9);
    EXPECT_FALSE(independent.warned);
    EXPECT_EQ(ConditioningWarning(independent), "");

    // Columns (1, 1) and (1, 1.05), nearly parallel: F = 4.1025, |D| = 0.05, 82.04.
    const Conditioning alike = AssessConditioning({{1.0, 1.0}, {1.0, 1.05}}, {1.0, 0.0});
    EXPECT_NEAR(alike.conditionNumber, 82.04, 0.01);
    EXPECT_TRUE(alike.warned);
    EXPECT_EQ(alike.pairFirst, 1);
    EXPECT_EQ(alike.pairSecond, 2);
    // pinv = inverse = [[21, -20], [-20, 20]]; readings (1, 0) give x = (21, -20), |y| = 1:
    // rows 29.00 and 28.28 long, so 1 % moves 0.2900 / 21 = 1.4 % and 0.2828 / 20 = 1.4 %.
    ASSERT_EQ(alike.sensitivityPercent.size(), 2u);
    EXPECT_NEAR(alike.sensitivityPercent[0], 100 * 0.01 * std::sqrt(21.0 * 21 + 400) / 21, 1e-6);
    EXPECT_NEAR(alike.sensitivityPercent[1], 100 * 0.01 * std::sqrt(800.0) / 20, 1e-6);
    EXPECT_EQ(ConditioningWarning(alike),
              "Planes 1 and 2 are not independent for these sensors (condition number 82): a 1 % "
              "error in the readings can move the corrections by up to 1 %, 1 %.");
}

// The warning starts above a condition number of 20. Columns (1, 1) and (1, 1 + d): F = 3 +
// (1 + d)^2, |D| = d; d = 0.17 gives 25.66, d = 0.25 gives 18.19.
TEST(ConditioningTest, TheWarningStartsAboveTwenty) {
    const Conditioning above = AssessConditioning({{1.0, 1.0}, {1.0, 1.17}}, {1.0, 0.0});
    EXPECT_NEAR(above.conditionNumber, 25.66, 0.01);
    EXPECT_NEAR(above.conditionNumber, ConditionOf2x2(1, 1, 1, 1.17), 1e-9);
    EXPECT_TRUE(above.warned);
    const Conditioning below = AssessConditioning({{1.0, 1.0}, {1.0, 1.25}}, {1.0, 0.0});
    EXPECT_NEAR(below.conditionNumber, 18.19, 0.01);
    EXPECT_FALSE(below.warned);
}

TEST(ConditioningTest, TheNearestPairIsNamedAmongThreePlanes) {
    // Planes 2 and 3 differ only in the third response.
    const Conditioning c =
        AssessConditioning({{1.0, 0.0, 0.0}, {0.0, 1.0, 1.0}, {0.0, 1.0, 1.02}}, {1.0, 1.0, 1.0});
    EXPECT_TRUE(c.warned);
    EXPECT_EQ(c.pairFirst, 2);
    EXPECT_EQ(c.pairSecond, 3);
}

// Two planes, two sensors, exact readings of a linear rotor: the correction cancels the vibration.
TEST_F(QualityTest, AnExactTwoPlaneJobIsPredictedToZero) {
    const std::vector<Complex> y0 = {{3, 1}, {-1, 2}};
    const std::vector<std::vector<Complex>> h = {{{0.2, 0.1}, {-0.05, 0.12}},
                                                 {{0.03, -0.15}, {0.18, 0.02}}};
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "Keep" : "Remove");
        Job(2, 2);
        Weight(1, 5, 0, keep);
        Weight(2, 4, 0, keep);
        for (int r = 0; r < 2; ++r) {
            Reading(0, r + 1, y0[r]);
            const Complex run1 = y0[r] + h[r][0] * 5.0;
            Reading(1, r + 1, run1);
            Reading(2, r + 1, (keep ? run1 : y0[r]) + h[r][1] * 4.0);
        }
        Solve();
        ASSERT_EQ(g.SolutionValid, kTrue);
        EXPECT_EQ(SolutionBaseSlot(g), keep ? 2 : 0);
        const PredictedVibration p = PredictVibration(g, calcs);
        ASSERT_EQ(p.afterCorrection.size(), 2u);
        for (const PolarVector& v : p.afterCorrection) EXPECT_NEAR(v.magnitude, 0, 1e-4);
        EXPECT_TRUE(p.afterSplit.empty());
        EXPECT_FALSE(AssessJobConditioning(g, calcs)->warned);
    }
}

// One plane, two sensors: the least-squares correction leaves a residual, and a split onto ten
// positions must leave the same one.
TEST_F(QualityTest, TheSplitWeightsPredictTheResidualWorkedByHand) {
    OnePlaneTwoSensorsOnTenPositions();
    Solve();
    ASSERT_EQ(g.SolutionValid, kTrue);
    // x = (c^H c)^-1 c^H y = (1 - i) / 2, so the correction is (-1 + i) / 2 = 0.7071 @ 135, and
    // 1 + (-1 + i) / 2 = 0.7071 @ 45, 1 + i (-1 + i) / 2 = 0.7071 @ 315. The positions around 135
    // are 108 and 144, whose two weights add up to the correction again.
    EXPECT_NEAR(calcs.CorrectionWeights[0].magnitude, 0.70711, 1e-4);
    EXPECT_NEAR(calcs.CorrectionWeights[0].angle, 135, 1e-3);
    const PredictedVibration p = PredictVibration(g, calcs);
    ASSERT_EQ(p.afterSplit.size(), 2u);
    for (const auto& predicted : {p.afterCorrection, p.afterSplit}) {
        EXPECT_NEAR(predicted[0].magnitude, 0.70711, 1e-4);
        EXPECT_NEAR(predicted[0].angle, 45, 1e-2);
        EXPECT_NEAR(predicted[1].magnitude, 0.70711, 1e-4);
        EXPECT_NEAR(predicted[1].angle, 315, 1e-2);
    }
    EXPECT_FALSE(AssessJobConditioning(g, calcs).has_value());  // a single plane
}

// The report ends with what the solution should leave, and the job's warnings when there are any.
TEST_F(QualityTest, TheReportEndsWithThePredictionAndTheWarnings) {
    OnePlaneTwoSensorsOnTenPositions();  // 0.7071 @ 45 and @ 315 left, split or not
    Solve();
    ASSERT_EQ(g.SolutionValid, kTrue);
    const std::string tail =
        "---Predicted Vibration after Correction:   (1x AMP , PHASE)\r\n\r\n"
        "   Ch 2:  .7071 @ 045\xB0   after split:  .7071 @ 045\xB0\r\n"
        "   Ch 3:  .7071 @ 315\xB0   after split:  .7071 @ 315\xB0\r\n";
    std::string report = BalanceReportText(g, calcs, 0);
    EXPECT_EQ(report.substr(report.size() - std::min(report.size(), tail.size())), tail);

    // Written trial runs, the second moving channel 2 by 5 % and channel 3 by 10 %.
    g.Log.Runs[0].Speed = g.Log.Runs[1].Speed = 1800;
    Reading(1, 1, 1.05);
    Reading(1, 2, 1.1);
    Solve();
    ASSERT_EQ(g.SolutionValid, kTrue);
    report = BalanceReportText(g, calcs, 0);
    EXPECT_NE(report.find("\r\n---Warnings:\r\n   Trial weight on plane 1 too small: 1x changed "
                          "10 % / 0\xB0. Suggested trial weight: 3.000.\r\n"),
              std::string::npos)
        << report;

    g.SolutionValid = kFalse;  // no solution, no prediction
    EXPECT_EQ(BalanceReportText(g, calcs, 0).find("Predicted"), std::string::npos);
}

}  // namespace
}  // namespace veltrim
