// Effective trial weight, fixed weight positions and the split of a correction onto them.

#include "balance/weight_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltrim {
namespace {

// Checks the geometry of balance weights: spreading positions round the rotor, finding the two
// neighbours of a correction angle, and dividing the correction between them so that their vector
// sum equals it. The position list feeds both the neighbour search and the fitting of trial
// weights, and the pair found feeds the split. Expected values come from the law of sines or from
// adding the vectors up again. Entered location counts and starting angles are checked against
// their limits as text.
std::vector<float> TenFrom(float start) { return PositionAngles(10, start); }

TEST(WeightGeometry, PositionsAreWholeDegrees) {
    // Each position is rounded from its own multiple of 360/7 = 51.43, so errors don't add up: the
    // third is 102.86, hence 103, where repeated steps of 51 would give 102.
    EXPECT_EQ(PositionAngles(7, 0), (std::vector<float>{0, 51, 103, 154, 206, 257, 309}));
    EXPECT_EQ(TenFrom(10).back(), 334);
    // 12.5 and 102.5 become 13 and 103; rounding halves to even would give 12 and 102.
    EXPECT_EQ(PositionAngles(4, 12.5f), (std::vector<float>{13, 103, 193, 283}));  // halves up
    EXPECT_TRUE(PositionAngles(1, 0).empty());
}

TEST(WeightGeometry, TheWorkedSplitSumsBackToTheCorrection) {
    const PositionPair pair = NeighbourPositions(TenFrom(0), 50);
    EXPECT_EQ(pair.lower, 36);
    EXPECT_EQ(pair.upper, 72);
    SplitResult split;
    // Each weight takes the sine of the correction's distance to the other position: 72 - 50 = 22
    // for the lower, 50 - 36 = 14 for the upper, both over the sine of the 36 degrees between
    // them.
    SplitCorrection(pair.lower, pair.upper, 50, 10, split);
    EXPECT_NEAR(split.upperMagnitude, 4.116, 5e-4);  // 10 sin 14 / sin 36
    EXPECT_NEAR(split.lowerMagnitude, 6.373, 5e-4);  // 10 sin 22 / sin 36
    const double pi = std::acos(-1.0);
    // Adding the two weights as vectors must return 10 at 50 degrees, which tests the split
    // independently of the sine formula.
    const double re = split.lowerMagnitude * std::cos(36 * pi / 180) +
                      split.upperMagnitude * std::cos(72 * pi / 180);
    const double im = split.lowerMagnitude * std::sin(36 * pi / 180) +
                      split.upperMagnitude * std::sin(72 * pi / 180);
    EXPECT_NEAR(std::hypot(re, im), 10, 1e-4);
    EXPECT_NEAR(std::atan2(im, re) * 180 / pi, 50, 1e-4);
}

TEST(WeightGeometry, SplitsAroundZeroAndOnAPosition) {
    const double s36 = std::sin(36 * std::acos(-1.0) / 180);
    auto sinDeg = [](double d) { return std::sin(d * std::acos(-1.0) / 180); };
    struct Case {
        std::vector<float> positions;
        float correction;
        float lower, upper;
        double lowerMagnitude, upperMagnitude;
    };
    // A correction on a position makes that position the lower one and leaves the upper weight at
    // 0. Across zero the distances wrap: from 334 to 5 is 31 degrees, and from 324 to 350 is 26.
    const std::vector<Case> cases = {
        {TenFrom(0), 72, 72, 108, 10, 0},                                         // on a position
        {TenFrom(0), 350, 324, 0, 10 * sinDeg(10) / s36, 10 * sinDeg(26) / s36},  // spans 360
        {TenFrom(10), 5, 334, 10, 10 * sinDeg(5) / s36, 10 * sinDeg(31) / s36},   // below the first
    };
    for (const Case& c : cases) {
        const PositionPair pair = NeighbourPositions(c.positions, c.correction);
        EXPECT_EQ(pair.lower, c.lower) << c.correction;
        EXPECT_EQ(pair.upper, c.upper) << c.correction;
        SplitResult split;
        SplitCorrection(pair.lower, pair.upper, c.correction, 10, split);
        EXPECT_NEAR(split.lowerMagnitude, c.lowerMagnitude, 1e-5) << c.correction;
        EXPECT_NEAR(split.upperMagnitude, c.upperMagnitude, 1e-5) << c.correction;
        EXPECT_EQ(split.lowerAngle, c.lower);
        EXPECT_EQ(split.upperAngle, c.upper);
    }
    // With both angles equal the divisor would be sin 0, so the split must leave the caller's
    // result as it was.
    SplitResult untouched{1.5f, 2.5f};
    SplitCorrection(36, 36, 50, 10, untouched);
    EXPECT_EQ(untouched.lowerMagnitude, 1.5f);
    EXPECT_EQ(untouched.upperMagnitude, 2.5f);
}

TEST(WeightGeometry, EffectiveWeightIsTheVectorSumOfTheEntries) {
    PlaneTrialWeights w;
    // Entries 0 and 4 are used with a gap between them, so the sum has to reach past unused
    // entries: 3 + 4i has magnitude 5.
    w.WeightMag[0] = 3;
    w.WeightAngle[0] = 0;
    w.WeightMag[4] = 4;
    w.WeightAngle[4] = 90;
    EffectiveWeightResult e = EffectiveWeight(w);
    EXPECT_FLOAT_EQ(e.polar.magnitude, 5);
    EXPECT_NEAR(e.polar.angle, 53.1301, 1e-4);

    PlaneTrialWeights cancelling;
    // Opposite weights must cancel to exactly zero. Any rounding residue from the sine or cosine
    // of 180 degrees would fail the comparison and could turn the angle away from the 90 of a zero
    // vector.
    cancelling.WeightMag[0] = cancelling.WeightMag[1] = 2.5f;
    cancelling.WeightAngle[1] = 180;
    e = EffectiveWeight(cancelling);
    EXPECT_EQ(e.rect, (ComplexValue{0, 0}));
    EXPECT_EQ(e.polar, (PolarVector{0, 90}));
}

TEST(WeightGeometry, WeightsOffThePositionsAreCleared) {
    PlaneTrialWeights w;
    // Only entry 0 survives. Entry 1 lies at 50, between positions; entries 2 and 3 are on
    // positions, but their magnitudes are zero and negative, so their angles are cleared too.
    w.WeightMag = {2, 3, 0, -1};
    w.WeightAngle = {72, 50, 36, 108};
    const std::vector<std::string> shown = FitWeightsToPositions(w, TenFrom(0));
    EXPECT_EQ(w.WeightMag[0], 2);
    EXPECT_EQ(w.WeightAngle[0], 72);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(w.WeightMag[k], 0) << k;
        EXPECT_EQ(w.WeightAngle[k], 0) << k;
    }
    // The texts are indexed by position, not by entry: the weight of entry 0 at 72 degrees appears
    // at index 2, since the positions run 0, 36, 72.
    EXPECT_EQ(shown[2], "2.000");
    EXPECT_EQ(shown[0], "0.00");
    EXPECT_EQ(shown[1], "0.00");
}

TEST(WeightGeometry, LocationEntriesAreCheckedAgainstTheirLimits) {
    const std::string countMessage = "Invalid Value Entered.\n2 < Balance Locations < 360";
    struct CountCase {
        const char* text;
        std::string message;
        double value;
    };
    // Both limits, 2 and 360, are accepted. Fractions round with halves to even, so 2.5 gives 2
    // and 3.5 gives 4, unlike the positions, which round halves up. A rejected entry has the value
    // 0.
    for (const CountCase& c : std::vector<CountCase>{{"1", countMessage, 0},
                                                     {"2", "", 2},
                                                     {"360", "", 360},
                                                     {"361", countMessage, 0},
                                                     {"2.5", "", 2},
                                                     {"3.5", "", 4},
                                                     {"abc", countMessage, 0}}) {
        const LocationEntry entry = CheckLocationCount(c.text);
        EXPECT_EQ(entry.message, c.message) << c.text;
        EXPECT_EQ(entry.value, c.value) << c.text;
    }
    // The starting angle may go up to the spacing of the positions, 360/10 = 36 here and 51 for
    // seven positions; the message shows that limit as three digits.
    EXPECT_EQ(CheckStartAngle("40", 10).message,
              "Invalid Value Entered.\n0. < Starting Angle <   036");
    EXPECT_EQ(CheckStartAngle("36", 10).message, "");
    EXPECT_EQ(CheckStartAngle("51", 7).value, 51);
    EXPECT_EQ(CheckStartAngle("52", 7).message,
              "Invalid Value Entered.\n0. < Starting Angle <   051");
    EXPECT_NE(CheckStartAngle("-1", 7).message, "");
}

}  // namespace
}  // namespace veltrim
