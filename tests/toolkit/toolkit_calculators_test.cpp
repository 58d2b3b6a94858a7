// The trial-weight, centrifugal-force, unbalance-tolerance and runout-subtraction calculators,
// against figures worked out by hand.

#include <gtest/gtest.h>

#include "toolkit/centrifugal_force.h"
#include "toolkit/runout_subtraction.h"
#include "toolkit/trial_weight.h"
#include "toolkit/unbalance_tolerance.h"

namespace veltrim {
namespace {

ToolkitSettings Units(int weightEU, int lengthEU, int forceEU = 0) {
    ToolkitSettings s;
    s.WeightEU = weightEU;
    s.LengthEU = lengthEU;
    s.ForceEU = forceEU;
    return s;
}

ToolkitSettings Kilograms(ToolkitSettings s) {
    s.RotorWeightEU = 1;
    return s;
}

struct TrialCase {
    TrialWeightInputs in;
    ToolkitSettings settings;
    const char* result;
};

// K = (N / 1000)^2 * 1.77, T = 0.05 W / K / R.
TEST(ToolkitCalculators, TrialWeight) {
    const TrialWeightInputs rotor{"1000.", "8.000", "1800."};  // LBS, radius, RPM
    const TrialCase cases[] = {
        {rotor, Units(0, 0), "1.090 oz"},                   // 50 / 5.7348 / 8 = 1.0898
        {rotor, Units(1, 0), "30.92 gr"},                   // 1.0898 * 28.375
        {rotor, Units(0, 1), "2.768 oz"},                   // R = 8 / 2.54 = 3.1496
        {{"1000", "8", "3600"}, Units(0, 0), ".2725 oz"},   // a quarter
        {{"1000", "16", "1800"}, Units(0, 0), ".5449 oz"},  // a half
        {{"1000", "0", "1800"}, Units(0, 0), " 0.00 oz"},   // division by zero skipped
        {{"0", "8", "1800"}, Units(1, 0), " 0.00 gr"},
        {{"2000 LBS", "8 in", "1800 rpm"}, Units(0, 0), "2.180 oz"},  // leading numbers
        // A rotor weighed in kg: 1000 kg = 2204.62 lb, 110.23 / 5.7348 / 8 = 2.4027 oz, and
        // 453.592 kg is the 1000 lb of the first case.
        {{"1000", "8", "1800"}, Kilograms(Units(0, 0)), "2.403 oz"},
        {{"453.592", "8", "1800"}, Kilograms(Units(0, 0)), "1.090 oz"},
    };
    for (const TrialCase& c : cases)
        EXPECT_EQ(CalcTrialWeight(c.in, c.settings).trialWeight, c.result) << c.result;
}

struct ForceCase {
    CentrifugalForceInputs in;
    ToolkitSettings settings;
    const char* result;
};

// F = (N / 1000)^2 * 1.77 * M * R / ForceFactor.
TEST(ToolkitCalculators, CentrifugalForce) {
    const CentrifugalForceInputs weight{"8.000", "10.00", "1800."};  // weight, radius, RPM
    const ForceCase cases[] = {
        {weight, Units(0, 0, 0), "458.8 LBS"},  // 5.7348 * 80 = 458.784
        {weight, Units(0, 0, 1), "2041. N"},    // 458.784 / 0.22481 = 2040.76
        {weight, Units(1, 0, 0), "16.17 LBS"},  // M = 8 / 28.375 oz
        {weight, Units(0, 1, 0), "180.6 LBS"},  // R = 10 / 2.54 in
        {{"8", "0", "1800"}, Units(0, 0, 0), " 0.00 LBS"},
        {{"8", "10", "3600"}, Units(0, 0, 0), "1835. LBS"},  // four times 458.784
    };
    for (const ForceCase& c : cases)
        EXPECT_EQ(CalcForce(c.in, c.settings).force, c.result) << c.result;
}

struct ToleranceCase {
    UnbalanceToleranceInputs in;
    ToolkitSettings settings;
    int grade;
    const char* upper;
    const char* lower;
};

// U = W * 5.9 * G / N * LengthFactor * WeightFactor, L = 0.4 U.
TEST(ToolkitCalculators, UnbalanceTolerance) {
    const UnbalanceToleranceInputs rotor{"3600.", "1000."};  // RPM, LBS
    const ToleranceCase cases[] = {
        {rotor, Units(0, 0), 3, "Upper Limit Rigid Frames:  4.097 oz-in",
         "Lower Limit Flexible Frames:  1.639 oz-in"},  // 14750 / 3600 = 4.0972
        {rotor, Units(0, 0), 5, "Upper Limit Rigid Frames:  .6556 oz-in",
         "Lower Limit Flexible Frames:  .2622 oz-in"},  // 0.16 of grade 2.5
        {rotor, Units(0, 0), 0, "Upper Limit Rigid Frames:  65.56 oz-in",
         "Lower Limit Flexible Frames:  26.22 oz-in"},
        {rotor, Units(1, 1), 3, "Upper Limit Rigid Frames:  295.3 gr-cm",
         "Lower Limit Flexible Frames:  118.1 gr-cm"},  // 4.0972 * 2.54 * 28.375
        // 1000 kg = 2204.62 lb: 2204.62 * 5.9 * 2.5 / 3600 = 9.0328, 2.2046 times the pounds'.
        {rotor, Kilograms(Units(0, 0)), 3, "Upper Limit Rigid Frames:  9.033 oz-in",
         "Lower Limit Flexible Frames:  3.613 oz-in"},
        {{"3600", "0"},
         Units(0, 0),
         3,
         "Upper Limit Rigid Frames:   0.00 oz-in",
         "Lower Limit Flexible Frames:   0.00 oz-in"},
        {{"0", "1000"},
         Units(0, 0),
         3,
         "Upper Limit Rigid Frames:   0.00 oz-in",
         "Lower Limit Flexible Frames:   0.00 oz-in"},  // division by zero skipped
    };
    for (const ToleranceCase& c : cases) {
        ToolkitSettings s = c.settings;
        s.BalanceGrade = c.grade;
        const UnbalanceToleranceResult labels = CalcUnbalanceTolerance(c.in, s);
        EXPECT_EQ(labels.rigidFrameLimit, c.upper);
        EXPECT_EQ(labels.flexibleFrameLimit, c.lower);
    }
}

TEST(ToolkitCalculators, GradeExampleText) {
    ToolkitSettings s;
    EXPECT_EQ(BalanceGradeExampleText(s),
              "Turbines, Blowers, Machine Tools, Large and Medium Motors");
    s.BalanceGrade = 5;
    EXPECT_EQ(BalanceGradeExampleText(s), "Armatures and Shafts Of Precision Grinding Machines");
}

struct RunoutCase {
    RunoutSubtractionInputs in;
    const char* amplitude;
    const char* phase;
};

TEST(ToolkitCalculators, RunoutSubtraction) {
    const RunoutCase cases[] = {
        // X = -1 + 0.6946, Y = -1.7321 + 3.9392: 2.2282 at 180 - 82.12.
        {{"4.000", "  080", "2.000", "  060"}, "2.228", "  098\xC2\xB0"},
        {{"2", "10", "2", "190"}, "4.000", "  010\xC2\xB0"},
        // X = 0.6946 - 2, Y = 3.9392: 4.1499 at 180 - 71.66, the same for 0 and 360.
        {{"4", "80", "2", "0"}, "4.150", "  108\xC2\xB0"},
        {{"4", "80", "2", "360"}, "4.150", "  108\xC2\xB0"},
        // X = 1, Y = -1: a fourth-quadrant result brought into 0 to 360.
        {{"1", "0", "1", "90"}, "1.414", "  315\xC2\xB0"},
        // On the vertical axis X is rounding noise of either sign; the phase stays on its side.
        {{"3", "90", "1", "90"}, "2.000", "  090\xC2\xB0"},
        {{"5", "90", "2", "90"}, "3.000", "  090\xC2\xB0"},
        {{"3", "270", "1", "270"}, "2.000", "  270\xC2\xB0"},
        {{"1", "90", "1", "270"}, "2.000", "  090\xC2\xB0"},
        {{"1", "270", "1", "90"}, "2.000", "  270\xC2\xB0"},
    };
    for (const RunoutCase& c : cases) {
        const RunoutSubtractionResult labels = CalcRunout(c.in);
        EXPECT_EQ(labels.amplitude, c.amplitude) << c.in.measuredPhase;
        EXPECT_EQ(labels.phase, c.phase) << c.in.measuredPhase;
    }
}

}  // namespace
}  // namespace veltrim
