// The toolkit command: one calculator on the dialog's start values, changed from the command line.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_call.h"

namespace veltrim::cli {
namespace {

using json = nlohmann::ordered_json;
using test::Call;
using test::Outcome;

ToolkitRequest Req(std::string calculator, std::vector<std::string> assignments = {},
                   std::vector<std::string> vectors = {}, bool json = false) {
    return {std::move(calculator), std::move(assignments), std::move(vectors), json};
}

Outcome Toolkit(const ToolkitRequest& request) {
    return Call([&](Commands& c) { return c.Toolkit(request); });
}

struct PrintedCase {
    const char* what;
    ToolkitRequest request;
    std::string out;
};

void PrintTo(const PrintedCase& c, std::ostream* os) { *os << c.what; }

class ToolkitPrints : public testing::TestWithParam<PrintedCase> {};

TEST_P(ToolkitPrints, TheLabelsTheCalculatorWrites) {
    const Outcome outcome = Toolkit(GetParam().request);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, GetParam().out);
    EXPECT_EQ(outcome.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolkitPrints,
    testing::Values(
        // 4 at 80 less 2 at 60: (0.6946, 3.9392) + (-1, -1.7321) = (-0.3054, 2.2072), so
        // sqrt(0.0933 + 4.8717) = 2.2282 at 180 - 82.12 = 97.88 degrees.
        PrintedCase{"RunoutDefaults", Req("CalcRunout"), "RS_lblCA: 2.228\nRS_lblCP:   098°\n"},
        // K = 1.8^2 x 1.77 = 5.7348; 1000 x 0.05 / 5.7348 / 8 = 1.0898 oz.
        PrintedCase{"TrialWeightDefaults", Req("CalcTrialWeight"), "TW_lblResult: 1.090 oz\n"},
        // At 3600 RPM K = 3.6^2 x 1.77 = 22.939; 50 / 22.939 / 8 = 0.27246 oz.
        PrintedCase{"BoxOverride", Req("CalcTrialWeight", {"TW_txtRPM=3600"}),
                    "TW_lblResult: .2725 oz\n"},
        // 1.0898 oz x 28.375 = 30.92 gr.
        PrintedCase{"WeightUnit", Req("CalcTrialWeight", {"WeightEU=1"}),
                    "TW_lblResult: 30.92 gr\n"},
        // 1000 kg = 2204.62 lb: 110.23 / 5.7348 / 8 = 2.403 oz.
        PrintedCase{"RotorWeightUnit", Req("CalcTrialWeight", {"RotorWeightEU=1"}),
                    "TW_lblResult: 2.403 oz\n"},
        // 1.8^2 x 1.77 x 8 x 10 = 458.78 lbf; / 0.22481 = 2040.76 N.
        PrintedCase{"ForceUnit", Req("CalcForce", {"ForceEU=1"}), "CF_lblForce: 2041. N\n"},
        // 100 x sin 30 / sin 45 = 70.71, 100 x sin 15 / sin 45 = 36.60.
        PrintedCase{"SplitDefaults", Req("CalcSplitSpread"),
                    "SW_lblNear: 70.71 oz\nSW_lblFar: 36.60 oz\n"},
        // The closest angle is held against the spread angle set beside it, in either order:
        // 100 x sin 10 / sin 60 = 20.051 and 100 x sin 50 / sin 60 = 88.455.
        PrintedCase{"ClosestAgainstNewSpread",
                    Req("CalcSplitSpread", {"SW_txtClosestAngle=50", "SW_txtSpreadAngle=60"}),
                    "SW_lblNear: 20.05 oz\nSW_lblFar: 88.46 oz\n"},
        PrintedCase{"SplitMessageLeavesLabels", Req("CalcSplitUpperLower", {"SW_txtLowerAngle=45"}),
                    "message: Upper and Lower Angles cannot be the same.\n"
                    "title: Calculating weight distribution....\n"},
        // (10, 0) + (0, 10): sqrt(200) = 14.14 at 45 degrees.
        PrintedCase{"Vectors", Req("CalcResultant", {}, {"10@0", "10@90"}),
                    "RW_lblResult: Total Weight: 14.14 oz\\nAt Angle Of:   045°\n"},
        // 2 x 10 x sin 15 = 5.176 in.
        PrintedCase{"ChordDefaults", Req("CalcChordAngleArc"), "CAA_lblFind: \\nChord: 5.176 in\n"},
        // 45.6 is accepted as the whole degrees "  046": 2 x 10 x sin 23 = 7.815 (45.6 itself
        // would give 7.751).
        PrintedCase{"ReformattedTextIsRead", Req("CalcChordAngleArc", {"CAA_txtAngLen=45.6"}),
                    "CAA_lblFind: \\nChord: 7.815 in\n"},
        // 30 degrees of radius 10: 30 / 360 x 2 x 10 x pi = 5.236 in.
        PrintedCase{"ChordAngleArcSelectors", Req("CalcChordAngleArc", {"CAA_cboFind=Arc"}),
                    "CAA_lblFind: \\nArc: 5.236 in\n"},
        // theta = 40 / 10 x 57.29 = 229.16; k = 360 x sin(114.58) / (229.16 x pi) = 0.45474,
        // so 100 x k = 45.47; the warning does not stop the result.
        PrintedCase{"ArcWarningAndResult", Req("CalcArcEffect", {"EWA_txtLength=40"}),
                    "EWA_lblResult1: Effective Weight:   45.47 oz\\n\\nDegrees of Arc:       229°\n"
                    "message: Arc is greater than 170°\n"
                    "title: Calculating effect of weight added...\n"},
        // 0.000001 passes the size check but shows as " 0.00", which the calculator reads as 0.
        PrintedCase{"StockZeroCheck", Req("CalcStockLength", {"FRS_txtWD1=0.000001"}),
                    "message: \\nWidth cannot be zero!\n"
                    "title: Calculating length of flat stock...\n"},
        // Centimetre drill defaults, 1 cm bit and 10 oz: r = 0.19685 in, h = 0.6009 r = 0.11829,
        // point 4.5056 x pi x r^2 x h / 3 = 0.02163 oz; depth = h + (10 - 0.02163) /
        // (pi x r^2 x 4.5056) = 18.3105 in = 46.51 cm. The label's single CRs become \n.
        PrintedCase{"DrillDepthCentimetres", Req("CalcDrillDepth", {"LengthEU=1"}),
                    "DB_LBLcalcDepth: Depth:      46.51 cm\\n\\nDiameter:   1.000 cm\\n"
                    "Weight:     10.00 oz\\nMaterial:   Steel\n"},
        // A drill box's accepted value goes to the drill state: 0.04 oz is less than the 0.5 in
        // bit's point, so depth = cbrt(3 x 0.04 x 0.6009^2 / (4.5056 x pi)) = 0.1452 in.
        PrintedCase{"DrillBoxIntoState", Req("CalcDrillDepth", {"DB_txtWT=.04"}),
                    "DB_LBLcalcDepth: Depth:      .1452 in\\n\\nDiameter:   .5000 in\\n"
                    "Weight:     .0400 oz\\nMaterial:   Steel\n"}),
    [](const testing::TestParamInfo<PrintedCase>& info) { return std::string(info.param.what); });

TEST(ToolkitCommand, JsonIsOneObjectOfTheLabelsInOrder) {
    const Outcome outcome = Toolkit(Req("CalcUnbalanceTolerance", {}, {}, true));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // 1000 x 5.9 x 2.5 / 3600 = 4.0972 oz-in; x 0.4 = 1.6389.
    const json expected = {{"UT_lblUpper", "Upper Limit Rigid Frames:  4.097 oz-in"},
                           {"UT_lblLower", "Lower Limit Flexible Frames:  1.639 oz-in"}};
    EXPECT_EQ(json::parse(outcome.out), expected);

    const Outcome message = Toolkit(Req("CalcSplitUpperLower", {"SW_txtLowerAngle=45"}, {}, true));
    const json withMessage = {{"message", "Upper and Lower Angles cannot be the same."},
                              {"title", "Calculating weight distribution...."}};
    EXPECT_EQ(json::parse(message.out), withMessage);

    // The texts stay as the label holds them.
    const Outcome resultant = Toolkit(Req("CalcResultant", {}, {"5@200"}, true));
    EXPECT_EQ(json::parse(resultant.out)["RW_lblResult"],
              "Total Weight: 5.000 oz\r\nAt Angle Of:   200°");
}

struct RefusedCase {
    const char* what;
    ToolkitRequest request;
    int status;
    std::string err;  // for usage errors only the start is compared
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class ToolkitRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(ToolkitRefuses, WithTheBoxMessageOrAsWrongUsage) {
    const Outcome outcome = Toolkit(GetParam().request);
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_EQ(outcome.out, "");
    if (GetParam().status == 1) {
        EXPECT_EQ(outcome.err, GetParam().err);
    } else {
        EXPECT_EQ(outcome.err.substr(0, GetParam().err.size()), GetParam().err);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolkitRefuses,
    testing::Values(
        RefusedCase{"ZeroSpeed", Req("CalcTrialWeight", {"TW_txtRPM=0"}), 1,
                    "Invalid Data\nRPM > 0.\n"},
        RefusedCase{"LettersInWeight", Req("CalcTrialWeight", {"TW_txtWeight=abc"}), 1,
                    "Weight must be numeric.\n"},
        RefusedCase{"ClosestNotBelowSpread", Req("CalcSplitSpread", {"SW_txtClosestAngle=45"}), 1,
                    "Invalid Data\nAngle < Spread Angle\n"},
        RefusedCase{"SizeBox", Req("CalcDrillWeight", {"DB_txtDepth=1000.01"}), 1,
                    "Valid Range:  0 < Length < 1000\n"},
        // With "Chord" given the box takes an arc length, not an angle.
        RefusedCase{"GivenChordNoun",
                    Req("CalcChordAngleArc", {"CAA_cboGiven=Chord", "CAA_txtAngLen=x"}), 1,
                    "Arc Length must be numeric.\n"},
        RefusedCase{"UnknownName", Req("CalcForce", {"CF_txtSpeed=5"}), 2, "Unknown"},
        RefusedCase{"OtherCalculatorsBox", Req("CalcForce", {"TW_txtRPM=5"}), 2,
                    "TW_txtRPM is not an input of CalcForce"},
        RefusedCase{"UnknownCalculator", Req("CalcNothing"), 2, "Unknown calculator"},
        RefusedCase{"NoEquals", Req("CalcForce", {"CF_txtRPM"}), 2, "Expected NAME=VALUE"},
        RefusedCase{"SettingOutOfTable", Req("CalcStockWeight", {"MaterialIndex=5"}), 2,
                    "MaterialIndex must be"},
        RefusedCase{"SettingNotWhole", Req("CalcForce", {"ForceEU=1.0"}), 2, "ForceEU must be"},
        RefusedCase{"VectorElsewhere", Req("CalcForce", {}, {"1@2"}), 2, "--vector"},
        RefusedCase{"VectorWithoutAt", Req("CalcResultant", {}, {"10"}), 2, "Expected --vector"},
        RefusedCase{"UnknownGiven", Req("CalcChordAngleArc", {"CAA_cboGiven=Radius"}), 2,
                    "CAA_cboGiven must be"},
        RefusedCase{"FindEqualsGiven", Req("CalcChordAngleArc", {"CAA_cboFind=Angle"}), 2,
                    "With Angle given, CAA_cboFind must be Chord or Arc"},
        // Wrong usage is found before any box is checked.
        RefusedCase{"UsageBeforeRefusal", Req("CalcTrialWeight", {"TW_txtRPM=0", "Foo=1"}), 2,
                    "Unknown"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace veltrim::cli
