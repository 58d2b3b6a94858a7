// The toolkit's registry: every calculator run through it on the dialog's start texts, the texts,
// settings and state it hands on, its messages, and which edits run which calculators again.

#include "toolkit/toolkit_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace veltrim {
namespace {

using Names = std::vector<std::string>;

const std::string kDeg = "\xC2\xB0";

ToolkitInputs Start() {
    ToolkitInputs inputs;
    inputs.rows = {{}};  // the vector list as the dialog opens: one empty row
    return inputs;
}

CalculatorResult Calculate(const char* calculator, const ToolkitInputs& inputs) {
    const CalculatorEntry* entry = FindCalculator(calculator);
    EXPECT_NE(entry, nullptr) << calculator;
    return entry ? entry->run(inputs) : CalculatorResult{};
}

Names LabelNames(const CalculatorResult& result) {
    Names names;
    for (const ResultLabel& label : result.labels) names.push_back(label.name);
    return names;
}

Names LabelTexts(const CalculatorResult& result) {
    Names texts;
    for (const ResultLabel& label : result.labels) texts.push_back(label.text);
    return texts;
}

struct StartCase {
    const char* calculator;
    Names labels;
    Names texts;
};

// Ounces, inches, pound-force, steel, flat stock, grade 2.5, and every box at its start text.
TEST(ToolkitRegistry, EveryCalculatorOnTheStartTexts) {
    const StartCase cases[] = {
        // K = 1.8^2 x 1.77 = 5.7348; 1000 x 0.05 / 5.7348 / 8 = 1.0898.
        {"CalcTrialWeight", {"TW_lblResult"}, {"1.090 oz"}},
        // 5.7348 x 8 x 10 = 458.78.
        {"CalcForce", {"CF_lblForce"}, {"458.8 LBS"}},
        // 1000 x 5.9 x 2.5 / 3600 = 4.0972, and 0.4 of it.
        {"CalcUnbalanceTolerance",
         {"UT_lblUpper", "UT_lblLower"},
         {"Upper Limit Rigid Frames:  4.097 oz-in", "Lower Limit Flexible Frames:  1.639 oz-in"}},
        // 100 sin 30 / sin 45 = 70.71 near, 100 sin 15 / sin 45 = 36.60 far.
        {"CalcSplitSpread", {"SW_lblNear", "SW_lblFar"}, {"70.71 oz", "36.60 oz"}},
        // Effect 15 between 0 and 45: the same two weights, the larger at the nearer lower angle.
        {"CalcSplitUpperLower", {"SW_lblUpper", "SW_lblLower"}, {"36.60 oz", "70.71 oz"}},
        {"CalcResultant",
         {"RW_lblResult"},
         {"Total Weight:  0.00 oz\r\nAt Angle Of:   000" + kDeg}},
        // 2 x 10 x sin 15 = 5.1764.
        {"CalcChordAngleArc", {"CAA_lblFind"}, {"\r\nChord: 5.176 in"}},
        // 20 / 10 x 57.29 = 114.58 degrees; 100 x 360 sin 57.29 / (114.58 pi) = 84.15.
        {"CalcArcEffect",
         {"EWA_lblResult1"},
         {"Effective Weight:   84.15 oz\r\n\r\nDegrees of Arc:       115" + kDeg}},
        // The arc grows from 20 until its effect reaches 99.5: L = 29.536, 29.536 / 10 x 57.29 =
        // 169.21 degrees, k = 360 sin 84.61 / (169.21 pi) = 0.67421, E = 0.67421 x 147.68 = 99.57.
        {"CalcArcDesired",
         {"EWA_lblResult2"},
         {"Arc Length:         29.54 in\r\nWeight of Arc:      147.7 oz\r\n"
          "Effective Weight:   99.57 oz\r\nDegrees of Arc:       169" +
          kDeg}},
        // 16 / (2 x 0.5 x 4.5056) = 3.5511; 3.53 x 2 x 0.5 x 4.5056 = 15.905.
        {"CalcStockLength",
         {"FRS_lblLengthResults"},
         {"Length:       3.551 in\r\n\r\nWeight:       16.00 oz\r\nStock Type:   Flat\r\n"
          "Material:     Steel"}},
        {"CalcStockWeight",
         {"FRS_lblWeightResults"},
         {"Weight:       15.90 oz\r\n\r\nLength:       3.530 in\r\nStock Type:   Flat\r\n"
          "Material:     Steel"}},
        // 0.5 in bit: r = 0.25, h = 0.150225, point 0.0443 oz; 0.150225 + 0.9557 / (pi x 0.0625
        // x 4.5056) = 1.2305 in; a 1 in hole: (pi x 0.0625 x 0.849775 + pi / 3 x 0.0625 x
        // 0.150225) x 4.5056 = 0.79607 oz.
        {"CalcDrillDepth",
         {"DB_LBLcalcDepth"},
         {"Depth:      1.231 in\r\rDiameter:   .5000 in\rWeight:     1.000 oz\rMaterial:   Steel"}},
        {"CalcDrillWeight",
         {"DB_LBLcalcWT"},
         {"Weight:     .7961 oz\r\rDiameter:   .5000 in\rDepth:      1.000 in\rMaterial:   Steel"}},
        // 4 at 80 less 2 at 60: (-0.3054, 2.2072), 2.2282 at 97.88 degrees.
        {"CalcRunout", {"RS_lblCA", "RS_lblCP"}, {"2.228", "  098" + kDeg}},
    };
    ASSERT_EQ(std::size(cases), ToolkitCalculators().size());
    for (const StartCase& c : cases) {
        const CalculatorResult result = Calculate(c.calculator, Start());
        EXPECT_EQ(LabelNames(result), c.labels) << c.calculator;
        EXPECT_EQ(LabelTexts(result), c.texts) << c.calculator;
        EXPECT_EQ(result.message, "") << c.calculator;
    }
    // The chord result takes the colour of the quantity found.
    EXPECT_EQ(Calculate("CalcChordAngleArc", Start()).labels.at(0).colour, kChordColour);
}

TEST(ToolkitRegistry, TextsSettingsAndStateReachTheCalculator) {
    ToolkitInputs inputs = Start();
    // At 3600 RPM K = 3.6^2 x 1.77 = 22.939; 50 / 22.939 / 8 = 0.27246 oz.
    inputs.texts["TW_txtRPM"] = "3600.";
    EXPECT_EQ(LabelTexts(Calculate("CalcTrialWeight", inputs)), Names{".2725 oz"});

    // The density follows the material setting: aluminum, 3.53 x 2 x 0.5 x 1.5815 = 5.5827.
    inputs = Start();
    inputs.settings.MaterialIndex = 1;
    EXPECT_EQ(LabelTexts(Calculate("CalcStockWeight", inputs)),
              Names{"Weight:       5.583 oz\r\n\r\nLength:       3.530 in\r\nStock Type:   Flat\r\n"
                    "Material:     Aluminum"});

    // The drill calculators read the drill state, not the boxes' texts: 0.04 oz stays in the
    // point of a 0.5 in bit, cbrt(3 x 0.04 x 0.6009^2 / (4.5056 pi)) = 0.1452 in deep.
    inputs = Start();
    inputs.texts["DB_txtWT"] = "5.000";
    EXPECT_EQ(LabelTexts(Calculate("CalcDrillDepth", inputs)).at(0).substr(0, 20),
              "Depth:      1.231 in");
    inputs.drill.drillWeightFindDepth = 0.04f;
    EXPECT_EQ(LabelTexts(Calculate("CalcDrillDepth", inputs)).at(0).substr(0, 20),
              "Depth:      .1452 in");

    // Given a chord, the find selector starts at its first entry, "Angle": a chord of 30 is longer
    // than the diameter 20, so the search runs out at 180.
    inputs = Start();
    inputs.texts["CAA_cboGiven"] = "Chord";
    const CalculatorResult chord = Calculate("CalcChordAngleArc", inputs);
    EXPECT_EQ(LabelTexts(chord), Names{"\r\nAngle:   180" + kDeg});
    EXPECT_EQ(chord.labels.at(0).colour, kAngleColour);

    // (10, 0) + (0, 10): sqrt(200) = 14.14 at 45 degrees, in grams as entered.
    inputs = Start();
    inputs.settings.WeightEU = 1;
    inputs.rows = {{"10", "0"}, {"10", "90"}, {}};
    EXPECT_EQ(LabelTexts(Calculate("CalcResultant", inputs)),
              Names{"Total Weight: 14.14 gr\r\nAt Angle Of:   045" + kDeg});
}

struct MessageCase {
    const char* calculator;
    const char* box;
    const char* text;
    std::string message;
    const char* title;
    MessageIcon icon;
    const char* focusBox;
    Names labels;  // the labels still written besides the message
};

TEST(ToolkitRegistry, MessagesWithTheirIconsAndFocus) {
    const MessageCase cases[] = {
        {"CalcSplitUpperLower",
         "SW_txtLowerAngle",
         "  045",
         "Upper and Lower Angles cannot be the same.",
         "Calculating weight distribution....",
         MessageIcon::Information,
         "",
         {}},
        // " 0.00" is what a width of 0.000001 shows as once accepted; it reads as 0.
        {"CalcStockLength",
         "FRS_txtWD1",
         " 0.00",
         "\r\nWidth cannot be zero!",
         "Calculating length of flat stock...",
         MessageIcon::Exclamation,
         "FRS_txtWeight",
         {}},
        {"CalcStockWeight",
         "FRS_txtLength",
         " 0.00",
         "\r\nLength cannot be zero!",
         "Calculating weight of flat stock...",
         MessageIcon::Exclamation,
         "FRS_txtLength",
         {}},
        // 40 / 10 x 57.29 = 229.16 degrees: k = 360 sin 114.58 / (229.16 pi) = 0.45474, and the
        // result is written after the warning.
        {"CalcArcEffect",
         "EWA_txtLength",
         "40.00",
         "Arc is greater than 170" + kDeg,
         "Calculating effect of weight added...",
         MessageIcon::Information,
         "",
         {"Effective Weight:   45.47 oz\r\n\r\nDegrees of Arc:       229" + kDeg}},
    };
    for (const MessageCase& c : cases) {
        ToolkitInputs inputs = Start();
        inputs.texts[c.box] = c.text;
        const CalculatorResult result = Calculate(c.calculator, inputs);
        EXPECT_EQ(result.message, c.message) << c.calculator;
        EXPECT_EQ(result.title, c.title) << c.calculator;
        EXPECT_EQ(result.icon, c.icon) << c.calculator;
        EXPECT_EQ(result.focusBox, c.focusBox) << c.calculator;
        EXPECT_EQ(LabelTexts(result), c.labels) << c.calculator;
    }
}

TEST(ToolkitRegistry, StartTexts) {
    ToolkitSettings centimetres;
    centimetres.LengthEU = 1;
    struct Case {
        const char* box;
        const char* inches;
        const char* centimetres;
    };
    // The drill boxes follow the length unit; every other box starts the same in either.
    const Case cases[] = {
        {"DB_txtDIA1", ".5000", "1.000"},    {"DB_txtWT", "1.000", "10.00"},
        {"DB_txtDIA2", ".5000", "1.000"},    {"DB_txtDepth", "1.000", "2.000"},
        {"FRS_txtLength", "3.530", "3.530"}, {"SW_txtLowerAngle", "  000", "  000"}};
    for (const Case& c : cases) {
        const ToolkitBox* box = FindToolkitBox(c.box);
        ASSERT_NE(box, nullptr) << c.box;
        EXPECT_EQ(DefaultText(*box), c.inches) << c.box;
        EXPECT_EQ(DefaultText(*box, centimetres), c.centimetres) << c.box;
    }

    // A name the texts lack reads as its start; the find selector follows the given quantity.
    const ToolkitTexts texts = {{"TW_txtRPM", "3600."}, {"CAA_cboGiven", "Arc"}};
    EXPECT_EQ(TextOf(texts, "TW_txtRPM"), "3600.");
    EXPECT_EQ(TextOf(texts, "TW_txtRadius"), "8.000");
    EXPECT_EQ(TextOf(texts, "CAA_cboFind"), "Chord");
    EXPECT_EQ(TextOf({{"CAA_cboGiven", "Chord"}}, "CAA_cboFind"), "Angle");
    EXPECT_EQ(TextOf({}, "CAA_cboGiven"), "Angle");
    EXPECT_EQ(TextOf({}, "CAA_cboFind"), "Chord");
    EXPECT_EQ(TextOf({}, "RW_txtWeight1"), "");
}

struct CheckCase {
    const char* box;
    const char* text;
    ToolkitTexts others;
    bool accepted;
    const char* newTextOrMessage;
};

// The checks that depend on the rest of the dialog, the way leaving the box makes them.
TEST(ToolkitRegistry, BoxChecksSeeTheOtherBoxes) {
    const CheckCase cases[] = {
        // The closest angle against the spread angle the other box holds, or starts with (45).
        {"SW_txtClosestAngle", "50", {{"SW_txtSpreadAngle", "  060"}}, true, "  050"},
        {"SW_txtClosestAngle", "50", {}, false, "Invalid Data\r\nAngle < Spread Angle"},
        // The given quantity's box: whole degrees while an angle is given, a length otherwise.
        {"CAA_txtAngLen", "12.5", {}, true, "  013"},
        {"CAA_txtAngLen", "12.5", {{"CAA_cboGiven", "Chord"}}, true, "12.50"},
        {"CAA_txtAngLen", "x", {{"CAA_cboGiven", "Arc"}}, false, "Arc Length must be numeric."},
        {"CAA_txtAngLen", "x", {}, false, "Angle must be numeric."},
        // Any other box by its own rule.
        {"TW_txtRPM", "0", {}, false, "Invalid Data\r\nRPM > 0."},
        {"DB_txtWT", ".04", {}, true, ".0400"},
    };
    for (const CheckCase& c : cases) {
        const InputCheck check = CheckToolkitBox(*FindToolkitBox(c.box), c.text, c.others);
        EXPECT_EQ(check.accepted, c.accepted) << c.box << " " << c.text;
        EXPECT_EQ(c.accepted ? check.newText : check.message, c.newTextOrMessage)
            << c.box << " " << c.text;
    }
}

struct RerunCase {
    Names edited;
    Names calculators;
};

// Leaving a box with an accepted value, or choosing in a selector, runs these in this order.
TEST(ToolkitRegistry, WhichEditsRunWhichCalculators) {
    const Names unitsAndWeights = {"CalcDrillWeight", "CalcDrillDepth",  "CalcArcEffect",
                                   "CalcArcDesired",  "CalcStockWeight", "CalcStockLength"};
    auto then = [&](Names more) {
        Names all = unitsAndWeights;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const RerunCase cases[] = {
        {{"TW_txtWeight", "TW_txtRadius", "TW_txtRPM"}, {"CalcTrialWeight"}},
        // Any of the seven split boxes runs both methods.
        {{"SW_txtWeight1", "SW_txtSpreadAngle", "SW_txtClosestAngle", "SW_txtWeight2",
          "SW_txtEffectAngle", "SW_txtUpperAngle", "SW_txtLowerAngle"},
         {"CalcSplitSpread", "CalcSplitUpperLower"}},
        {{"CAA_txtRadius", "CAA_txtAngLen"}, {"CalcChordAngleArc"}},
        {{"RS_txtUncompA", "RS_txtUncompP", "RS_txtSlowRollA", "RS_txtSlowRollP"}, {"CalcRunout"}},
        {{"CF_txtWeight", "CF_txtRadius", "CF_txtRPM"}, {"CalcForce"}},
        {{"UT_txtRotorRPM", "UT_txtRotorWeight"}, {"CalcUnbalanceTolerance"}},
        // Each stock and drill frame runs only its own calculator.
        {{"FRS_txtWD1", "FRS_txtThickness", "FRS_txtWeight"}, {"CalcStockLength"}},
        {{"FRS_txtWD2", "FRS_txtThickness2", "FRS_txtLength"}, {"CalcStockWeight"}},
        {{"DB_txtDIA1", "DB_txtWT"}, {"CalcDrillDepth"}},
        {{"DB_txtDIA2", "DB_txtDepth"}, {"CalcDrillWeight"}},
        // Either arc-weight frame runs both.
        {{"EWA_txtLength", "EWA_txtWeight", "EWA_txtRadius", "EWA_txtDWeight", "EWA_txtDRadius",
          "EWA_txtWtPerLen"},
         {"CalcArcEffect", "CalcArcDesired"}},
        {{"cmbForceEU"}, {"CalcForce"}},
        {{"cmbLenEU"},
         then({"CalcTrialWeight", "CalcUnbalanceTolerance", "CalcChordAngleArc", "CalcForce"})},
        {{"cmbWtEU"},
         then({"CalcResultant", "CalcSplitSpread", "CalcSplitUpperLower", "CalcTrialWeight",
               "CalcUnbalanceTolerance", "CalcForce"})},
        {{"cmbMaterial"},
         {"CalcDrillWeight", "CalcDrillDepth", "CalcStockWeight", "CalcStockLength"}},
        {{"cmbStockType"}, {"CalcStockWeight", "CalcStockLength"}},
        {{"cmbBalGrade"}, {"CalcUnbalanceTolerance"}},
        // Either rotor weight unit is the other: both calculators that read a rotor weight.
        {{"TW_cmbWeightEU", "UT_cmbWeightEU"}, {"CalcTrialWeight", "CalcUnbalanceTolerance"}},
        {{"CAA_cboGiven", "CAA_cboFind"}, {"CalcChordAngleArc"}},
        // The vector list runs its calculator itself; labels and unknown names run nothing.
        {{"RW_txtWeight1", "RW_txtAngle1", "TW_lblResult", "cmbNothing", ""}, {}},
    };
    for (const RerunCase& c : cases)
        for (const std::string& edited : c.edited)
            EXPECT_EQ(CalculatorsRerunBy(edited), c.calculators) << edited;
}

// The two tables agree: every calculator a rule names exists, no edit has two rules, and leaving
// any box runs at least the calculator that reads it.
TEST(ToolkitRegistry, RerunTableMatchesTheCalculators) {
    Names seen;
    for (const RerunRule& rule : ToolkitReruns()) {
        for (const std::string& calculator : rule.calculators)
            EXPECT_NE(FindCalculator(calculator), nullptr) << calculator;
        for (const std::string& edited : rule.edited) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), edited), 0) << edited;
            seen.push_back(edited);
        }
    }
    for (const CalculatorEntry& calculator : ToolkitCalculators()) {
        for (const ToolkitBox& box : calculator.boxes) {
            const Names& rerun = CalculatorsRerunBy(box.name);
            EXPECT_NE(std::find(rerun.begin(), rerun.end(), calculator.name), rerun.end())
                << box.name;
        }
        for (const std::string& selector : calculator.selectors) {
            const Names& rerun = CalculatorsRerunBy(selector);
            EXPECT_NE(std::find(rerun.begin(), rerun.end(), calculator.name), rerun.end())
                << selector;
        }
    }
}

}  // namespace
}  // namespace veltrim
