// The split-weight and resultant-weight calculators, against figures worked out by hand.

#include <gtest/gtest.h>

#include "toolkit/resultant_weight.h"
#include "toolkit/split_weights.h"

namespace veltrim {
namespace {

ToolkitSettings Weight(int weightEU) {
    ToolkitSettings s;
    s.WeightEU = weightEU;
    return s;
}

struct SpreadCase {
    SplitSpreadInputs in;
    int weightEU;
    const char* nearW;
    const char* farW;
};

// Near = W sin(S - C) / sin(S), Far = W sin(C) / sin(S).
TEST(ToolkitSplitWeights, SpreadAngleMethod) {
    const SplitSpreadInputs split{"100.0", "  045", "  015"};  // weight, spread, closest
    const SpreadCase cases[] = {
        {split, 0, "70.71 oz", "36.60 oz"},  // 50 / 0.70711, 25.882 / 0.70711
        {split, 1, "70.71 gr", "36.60 gr"},  // grams in, grams out
        {{"100", "90", "30"}, 0, "86.60 oz", "50.00 oz"},
        {{"100", "0", "0"}, 0, " 0.00 oz", " 0.00 oz"},  // sin(0) divides by zero
        // sin(180) is 0 too, though the double of it is 1.2e-16: no 8E+15 weights.
        {{"100", "180", "30"}, 0, " 0.00 oz", " 0.00 oz"},
    };
    for (const SpreadCase& c : cases) {
        const SplitSpreadResult out = CalcSplitSpread(c.in, Weight(c.weightEU));
        EXPECT_EQ(out.nearWeight, c.nearW) << c.nearW;
        EXPECT_EQ(out.farWeight, c.farW) << c.farW;
    }
}

struct UpperLowerCase {
    SplitUpperLowerInputs in;
    int weightEU;
    const char* upper;
    const char* lower;
};

// Lower = W sin(U - E) / sin(U - L), Upper = W sin(E - L) / sin(U - L).
TEST(ToolkitSplitWeights, UpperLowerAnglesMethod) {
    const SplitUpperLowerInputs split{"100.0", "  015", "  045", "  000"};  // weight, E, U, L
    const UpperLowerCase cases[] = {
        {split, 0, "36.60 oz", "70.71 oz"},  // 100 sin 15 / sin 45, 100 sin 30 / sin 45
        {split, 1, "36.60 gr", "70.71 gr"},
        {{"100", "40", "45", "0"}, 0, "90.90 oz", "12.33 oz"},  // sin 40, sin 5 over sin 45
        // U 370, E 360, D 20: both 100 sin 10 / sin 20 = 17.365 / 34.202.
        {{"100", "0", "10", "350"}, 0, "50.77 oz", "50.77 oz"},
        // Upper 360 and lower 0 are one position: sin(360) divides by zero, as equal angles do.
        {{"100", "15", "360", "0"}, 0, " 0.00 oz", " 0.00 oz"},
        // L 10 > U 190 is false; D 180 has a zero sine.
        {{"100", "45", "190", "10"}, 0, " 0.00 oz", " 0.00 oz"},
    };
    for (const UpperLowerCase& c : cases) {
        const SplitUpperLowerResult out = CalcSplitUpperLower(c.in, Weight(c.weightEU));
        EXPECT_EQ(out.upperWeight, c.upper) << c.upper;
        EXPECT_EQ(out.lowerWeight, c.lower) << c.lower;
        EXPECT_EQ(out.message, "");
    }
}

TEST(ToolkitSplitWeights, SameUpperAndLowerAngleGivesTheMessage) {
    const SplitUpperLowerResult out = CalcSplitUpperLower({"100", "15", "45", "45"}, Weight(0));
    EXPECT_EQ(out.message, "Upper and Lower Angles cannot be the same.");
    EXPECT_EQ(out.title, "Calculating weight distribution....");
    EXPECT_EQ(out.upperWeight, "");
    EXPECT_EQ(out.lowerWeight, "");
}

struct ResultantCase {
    std::vector<ResultantRow> rows;
    int weightEU;
    const char* result;
    bool redDot;
};

TEST(ToolkitResultantWeight, ResultText) {
    const ResultantCase cases[] = {
        {{{"10", "0"}, {"10", "90"}, {"", ""}},
         0,
         "Total Weight: 14.14 oz\r\nAt Angle Of:   045\xC2\xB0",
         true},
        {{{"10", "0"}, {"10", "90"}, {"", ""}},
         1,
         "Total Weight: 14.14 gr\r\nAt Angle Of:   045\xC2\xB0",
         true},
        {{{"5", "200"}, {"", ""}},
         0,
         "Total Weight: 5.000 oz\r\nAt Angle Of:   200\xC2\xB0",
         false},
        // 10 at 180 and 4 at 270: X = -10, Y = -4, 10.770 at 180 + 21.80.
        {{{"10", "180"}, {"4", "270"}, {"", ""}},
         0,
         "Total Weight: 10.77 oz\r\nAt Angle Of:   202\xC2\xB0",
         true},
        {{{"", ""}}, 0, "Total Weight:  0.00 oz\r\nAt Angle Of:   000\xC2\xB0", false},
        // Straight down, however it is reached: X rounds to a tiny negative number there.
        {{{"10", "270"}}, 0, "Total Weight: 10.00 oz\r\nAt Angle Of:   270\xC2\xB0", false},
        {{{"3", "270"}, {"1", "90"}, {"", ""}},
         0,
         "Total Weight: 2.000 oz\r\nAt Angle Of:   270\xC2\xB0",
         true},
        {{{"10", "630"}}, 0, "Total Weight: 10.00 oz\r\nAt Angle Of:   270\xC2\xB0", false},
        {{{"10", "90"}}, 0, "Total Weight: 10.00 oz\r\nAt Angle Of:   090\xC2\xB0", false},
    };
    for (const ResultantCase& c : cases) {
        const ResultantResult out = CalcResultant(c.rows, Weight(c.weightEU));
        EXPECT_EQ(out.total, c.result);
        EXPECT_EQ(out.hasResultantDot, c.redDot) << c.result;
        EXPECT_EQ(out.vectorDots.size(), c.rows.size());
    }
}

TEST(ToolkitResultantWeight, DotsScaleWithTheLargestWeight) {
    const ResultantResult out = CalcResultant({{"10", "0"}, {"10", "90.7"}, {"", ""}}, Weight(0));
    // The resultant 10 sqrt(2 + 2 cos 90.7) = 14.055 is the largest: sqrt(10 / 14.055) = 0.8435.
    EXPECT_NEAR(out.vectorDots[0].sizeFraction, 0.8435, 1e-3);
    EXPECT_FLOAT_EQ(out.vectorDots[1].angle, 90);  // whole degrees, rounded down
    EXPECT_FLOAT_EQ(out.vectorDots[2].sizeFraction, 0);
    EXPECT_NEAR(out.resultantDot.sizeFraction, 1, 1e-6);
    EXPECT_NEAR(out.resultantDot.angle, 45.35, 0.01);
}

}  // namespace
}  // namespace veltrim
