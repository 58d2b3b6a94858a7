// The toolkit's table of calculators and the table of which edits run them again.

#include "toolkit/toolkit_registry.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "core/number_format.h"
#include "toolkit/arc_weight.h"
#include "toolkit/centrifugal_force.h"
#include "toolkit/runout_subtraction.h"
#include "toolkit/split_weights.h"
#include "toolkit/stock_weights.h"
#include "toolkit/trial_weight.h"
#include "toolkit/unbalance_tolerance.h"

namespace veltrim {
namespace {

// The toolkit is driven by two tables that refer to controls and calculators by name.
// ToolkitCalculators ties each calculator to its input boxes and to a function that turns
// ToolkitInputs into label texts, with a message where one is needed. ToolkitReruns tells which
// calculators an edited control sets off. A run fetches its texts through TextOf, which falls back
// to the defaults in the first table, so a calculator can run before a box has been filled in.
// Names are matched as plain strings, so they must agree exactly between the tables and the
// functions.
constexpr auto kBelowZeroFails = LowerBound::BelowZeroFails;
constexpr auto kZeroFails = LowerBound::ZeroAndBelowFails;
const char* const kAngleRange = "0. < Angle < 360.";
const char* const kPhaseRange = "0. <Phase < 360.";

// A box without an entry in the texts yields its default here, not an empty string.
std::string Text(const ToolkitInputs& in, std::string_view name) { return TextOf(in.texts, name); }

// Looked up afresh on each call, so a run uses the material its own settings select.
float Density(const ToolkitSettings& settings) {
    float density = 0;
    SetMaterialDensity(settings, density);
    return density;
}

// The labels keep the order they are listed in. The empty third field means that the calculator
// chose no colour; RunChordAngleArc, which has one, builds its label itself.
CalculatorResult Written(std::initializer_list<std::pair<const char*, std::string>> labels) {
    CalculatorResult result;
    for (const auto& [name, text] : labels) result.labels.push_back({name, text, std::nullopt});
    return result;
}

// The labels already in the result are kept. A refused calculation passes an empty result, so no
// label is overwritten, while RunArcEffect passes a filled one and delivers both its label and its
// message. An empty focusBox names no box to move to.
CalculatorResult WithMessage(CalculatorResult result, std::string message, std::string title,
                             MessageIcon icon, std::string focusBox = {}) {
    result.message = std::move(message);
    result.title = std::move(title);
    result.icon = icon;
    result.focusBox = std::move(focusBox);
    return result;
}

CalculatorResult RunTrialWeight(const ToolkitInputs& in) {
    // The fields are filled by position and are all strings, so exchanging two box names would
    // still compile and feed a value to the wrong quantity. The same holds for the other functions
    // that build their inputs this way.
    const TrialWeightInputs inputs{Text(in, "TW_txtWeight"), Text(in, "TW_txtRadius"),
                                   Text(in, "TW_txtRPM")};
    return Written({{"TW_lblResult", CalcTrialWeight(inputs, in.settings).trialWeight}});
}

CalculatorResult RunForce(const ToolkitInputs& in) {
    const CentrifugalForceInputs inputs{Text(in, "CF_txtWeight"), Text(in, "CF_txtRadius"),
                                        Text(in, "CF_txtRPM")};
    return Written({{"CF_lblForce", CalcForce(inputs, in.settings).force}});
}

CalculatorResult RunUnbalanceTolerance(const ToolkitInputs& in) {
    const UnbalanceToleranceInputs inputs{Text(in, "UT_txtRotorRPM"),
                                          Text(in, "UT_txtRotorWeight")};
    const UnbalanceToleranceResult out = CalcUnbalanceTolerance(inputs, in.settings);
    return Written({{"UT_lblUpper", out.rigidFrameLimit}, {"UT_lblLower", out.flexibleFrameLimit}});
}

// The default entries of 100, 45 and 15 give 100 * sin(30) / sin(45) = 70.7 for the near weight
// and 100 * sin(15) / sin(45) = 36.6 for the far one.
CalculatorResult RunSplitSpread(const ToolkitInputs& in) {
    const SplitSpreadInputs inputs{Text(in, "SW_txtWeight1"), Text(in, "SW_txtSpreadAngle"),
                                   Text(in, "SW_txtClosestAngle")};
    const SplitSpreadResult out = CalcSplitSpread(inputs, in.settings);
    return Written({{"SW_lblNear", out.nearWeight}, {"SW_lblFar", out.farWeight}});
}

CalculatorResult RunSplitUpperLower(const ToolkitInputs& in) {
    const SplitUpperLowerInputs inputs{Text(in, "SW_txtWeight2"), Text(in, "SW_txtEffectAngle"),
                                       Text(in, "SW_txtUpperAngle"), Text(in, "SW_txtLowerAngle")};
    const SplitUpperLowerResult out = CalcSplitUpperLower(inputs, in.settings);
    // This happens when the span between the two angles comes out as 0. Equal angles do that, and
    // so do an upper angle of 0 and a lower one of 360, because the upper angle is first raised by
    // a whole turn to 360.
    if (!out.message.empty())
        return WithMessage({}, out.message, out.title, MessageIcon::Information);
    return Written({{"SW_lblUpper", out.upperWeight}, {"SW_lblLower", out.lowerWeight}});
}

// The vectors come from in.rows, not from the named texts, since their number varies. Only the
// total becomes a label; the dots that CalcResultant also returns are dropped here.
CalculatorResult RunResultant(const ToolkitInputs& in) {
    return Written({{"RW_lblResult", CalcResultant(in.rows, in.settings).total}});
}

// The two selectors are read as texts just like the boxes, so their entries decide which quantity
// is given and which is found.
CalculatorResult RunChordAngleArc(const ToolkitInputs& in) {
    const ChordAngleArcInputs inputs{Text(in, "CAA_cboGiven"), Text(in, "CAA_cboFind"),
                                     Text(in, "CAA_txtRadius"), Text(in, "CAA_txtAngLen")};
    const ChordAngleArcResult out = CalcChordAngleArc(inputs, in.settings);
    CalculatorResult result;
    result.labels.push_back({"CAA_lblFind", out.found, out.colour});
    return result;
}

CalculatorResult RunArcEffect(const ToolkitInputs& in) {
    const ArcEffectInputs inputs{Text(in, "EWA_txtLength"), Text(in, "EWA_txtWeight"),
                                 Text(in, "EWA_txtRadius")};
    const ArcEffectResult out = CalcArcEffect(inputs, in.settings);
    // The warning about a long arc does not stop the calculation.
    CalculatorResult result = Written({{"EWA_lblResult1", out.effectiveWeight}});
    if (out.message.empty()) return result;
    return WithMessage(std::move(result), out.message, out.title, MessageIcon::Information);
}

CalculatorResult RunArcDesired(const ToolkitInputs& in) {
    const ArcDesiredInputs inputs{Text(in, "EWA_txtDWeight"), Text(in, "EWA_txtDRadius"),
                                  Text(in, "EWA_txtWtPerLen")};
    return Written({{"EWA_lblResult2", CalcArcDesired(inputs, in.settings).arc}});
}

CalculatorResult RunStockLength(const ToolkitInputs& in) {
    const StockLengthInputs inputs{Text(in, "FRS_txtWD1"), Text(in, "FRS_txtThickness"),
                                   Text(in, "FRS_txtWeight")};
    const StockLengthResult out = CalcStockLength(inputs, in.settings, Density(in.settings));
    // The empty result leaves the previous length standing. The focus goes to the weight box
    // whichever entry was zero.
    if (!out.message.empty())
        return WithMessage({}, out.message, out.title, MessageIcon::Exclamation, "FRS_txtWeight");
    return Written({{"FRS_lblLengthResults", out.length}});
}

// The second set of stock boxes is read here, so this calculation and RunStockLength can hold
// different dimensions while sharing the material and the stock type.
CalculatorResult RunStockWeight(const ToolkitInputs& in) {
    const StockWeightInputs inputs{Text(in, "FRS_txtWD2"), Text(in, "FRS_txtThickness2"),
                                   Text(in, "FRS_txtLength")};
    const StockWeightResult out = CalcStockWeight(inputs, in.settings, Density(in.settings));
    if (!out.message.empty())
        return WithMessage({}, out.message, out.title, MessageIcon::Exclamation, "FRS_txtLength");
    return Written({{"FRS_lblWeightResults", out.weight}});
}

// The entries come from in.drill and not from the texts, so a changed drill box counts only once
// its value is in the drill state. The readsDrillState flag in the table marks the two calculators
// this applies to.
CalculatorResult RunDrillDepth(const ToolkitInputs& in) {
    return Written(
        {{"DB_LBLcalcDepth", CalcDrillDepth(in.drill, in.settings, Density(in.settings)).depth}});
}

CalculatorResult RunDrillWeight(const ToolkitInputs& in) {
    return Written(
        {{"DB_LBLcalcWT", CalcDrillWeight(in.drill, in.settings, Density(in.settings)).weight}});
}

// No settings are passed, because the amplitude carries no unit. The default entries, 4 at 80
// degrees less 2 at 60 degrees, leave about 2.23 at 97.9 degrees.
CalculatorResult RunRunout(const ToolkitInputs& in) {
    const RunoutSubtractionInputs inputs{Text(in, "RS_txtUncompA"), Text(in, "RS_txtUncompP"),
                                         Text(in, "RS_txtSlowRollA"), Text(in, "RS_txtSlowRollP")};
    const RunoutSubtractionResult out = CalcRunout(inputs);
    return Written({{"RS_lblCA", out.amplitude}, {"RS_lblCP", out.phase}});
}

}  // namespace

// Box names must be unique across the whole table and not just within a calculator, since
// FindToolkitBox searches all the entries and stops at the first match. Fields that an entry
// leaves out keep the defaults of their type. The rule listed for CAA_txtAngLen fits a given angle
// only; CheckToolkitBox chooses the one that applies at the time.
const std::vector<CalculatorEntry>& ToolkitCalculators() {
    // Built on the first call and kept until the program ends, so the pointers that the two Find
    // functions return into it stay valid.
    static const std::vector<CalculatorEntry> calculators = {
        {.name = "CalcTrialWeight",
         .boxes = {{"TW_txtWeight", 0, "Enter Weight", 1000,
                    PositiveRule("Weight", kBelowZeroFails)},
                   {"TW_txtRadius", 0, "Enter Radius", 8, PositiveRule("Radius", kBelowZeroFails)},
                   {"TW_txtRPM", 0, "Enter Rotor Speed (RPM)", 1800,
                    PositiveRule("RPM", kZeroFails)}},
         .run = RunTrialWeight},
        {.name = "CalcForce",
         .boxes = {{"CF_txtWeight", 5, "Enter Weight", 8, PositiveRule("Weight", kBelowZeroFails)},
                   {"CF_txtRadius", 5, "Enter Radius", 10, PositiveRule("Radius", kBelowZeroFails)},
                   {"CF_txtRPM", 5, "Enter Rotor Speed (RPM)", 1800,
                    PositiveRule("RPM", kZeroFails)}},
         .run = RunForce},
        {.name = "CalcUnbalanceTolerance",
         .boxes = {{"UT_txtRotorRPM", 6, "Enter Rotor Speed (RPM)", 3600,
                    PositiveRule("RPM", kZeroFails)},
                   {"UT_txtRotorWeight", 6, "Enter Rotor Weight", 1000,
                    PositiveRule("Weight", kBelowZeroFails)}},
         .run = RunUnbalanceTolerance},
        {.name = "CalcSplitSpread",
         .boxes = {{"SW_txtWeight1", 1, "Enter Weight", 100, PositiveRule("Weight", kZeroFails)},
                   {"SW_txtSpreadAngle", 1, "Enter Spread Angle", 45,
                    AngleRule("Angle", 180, "0. < Angle < 180.")},
                   {"SW_txtClosestAngle", 1, "Enter Closest Angle", 15, ClosestAngleRule()}},
         .run = RunSplitSpread},
        {.name = "CalcSplitUpperLower",
         .boxes = {{"SW_txtWeight2", 1, "Enter Weight", 100, PositiveRule("Weight", kZeroFails)},
                   {"SW_txtEffectAngle", 1, "Enter Effect Angle", 15,
                    AngleRule("Angle", 360, kAngleRange)},
                   {"SW_txtUpperAngle", 1, "Enter Upper Angle", 45,
                    AngleRule("Angle", 360, kAngleRange)},
                   {"SW_txtLowerAngle", 1, "Enter Lower Angle", 0,
                    AngleRule("Angle", 360, kAngleRange)}},
         .run = RunSplitUpperLower},
        {.name = "CalcResultant", .readsVectorList = true, .run = RunResultant},
        {.name = "CalcChordAngleArc",
         .boxes = {{"CAA_txtRadius", 3, "Enter Radius", 10,
                    PositiveRule("Radius", kBelowZeroFails)},
                   {"CAA_txtAngLen", 3, "Enter Angle", 30, AngLenRule(true)}},
         .selectors = {"CAA_cboGiven", "CAA_cboFind"},
         .run = RunChordAngleArc},
        {.name = "CalcArcEffect",
         .boxes = {{"EWA_txtLength", 9, "Enter Arc Length", 20,
                    PositiveRule("Length", kBelowZeroFails)},
                   {"EWA_txtWeight", 9, "Enter Weight Added", 100,
                    PositiveRule("Weight", kBelowZeroFails)},
                   {"EWA_txtRadius", 9, "Enter Arc Radius", 10,
                    PositiveRule("Radius", kBelowZeroFails)}},
         .run = RunArcEffect},
        {.name = "CalcArcDesired",
         .boxes = {{"EWA_txtDWeight", 9, "Enter desired weight effect", 100,
                    PositiveRule("Weight", kBelowZeroFails)},
                   {"EWA_txtDRadius", 9, "Enter Weight Radius", 10,
                    PositiveRule("Radius", kBelowZeroFails)},
                   {"EWA_txtWtPerLen", 9, "Enter weight per unit length", 5,
                    PositiveRule("Weight / Length", kBelowZeroFails)}},
         .run = RunArcDesired},
        {.name = "CalcStockLength",
         .boxes = {{"FRS_txtWD1", 7, "Enter Stock Thickness", 2, SizeRule()},
                   {"FRS_txtThickness", 7, "Enter Stock Width", 0.5, SizeRule()},
                   {"FRS_txtWeight", 7, "Enter Stock Weight", 16, SizeRule()}},
         .run = RunStockLength},
        {.name = "CalcStockWeight",
         .boxes = {{"FRS_txtWD2", 7, "Enter Stock Thickness", 2, SizeRule()},
                   {"FRS_txtThickness2", 7, "Enter Stock Width", 0.5, SizeRule()},
                   {"FRS_txtLength", 7, "Enter Stock Length", 3.53, SizeRule()}},
         .run = RunStockWeight},
        {.name = "CalcDrillDepth",
         .boxes = {{"DB_txtDIA1", 8, "Enter Drill Bit Diameter",
                    kInchDrillDefaults.drillDiaFindDepth, SizeRule()},
                   {"DB_txtWT", 8, "Enter Weight Removed", kInchDrillDefaults.drillWeightFindDepth,
                    SizeRule()}},
         .readsDrillState = true,
         .run = RunDrillDepth},
        {.name = "CalcDrillWeight",
         .boxes = {{"DB_txtDIA2", 8, "Enter Drill Bit Diameter",
                    kInchDrillDefaults.drillDiaFindWeight, SizeRule()},
                   {"DB_txtDepth", 8, "Enter Drill Depth", kInchDrillDefaults.drillDepthFindWeight,
                    SizeRule()}},
         .readsDrillState = true,
         .run = RunDrillWeight},
        {.name = "CalcRunout",
         .boxes = {{"RS_txtUncompA", 4, "Enter the uncompensated amplitude.", 4,
                    PositiveRule("Amplitude", kZeroFails)},
                   {"RS_txtUncompP", 4, "Enter the uncompensated phase.", 80,
                    AngleRule("Phase", 360, kPhaseRange)},
                   {"RS_txtSlowRollA", 4, "Enter the slow roll amplitude.", 2,
                    PositiveRule("Amplitude", kZeroFails)},
                   {"RS_txtSlowRollP", 4, "Enter the slow roll phase.", 60,
                    AngleRule("Phase", 360, kPhaseRange)}},
         .run = RunRunout},
    };
    return calculators;
}

// An unknown name gives nullptr, which callers must test for. The match is exact, including case.
const CalculatorEntry* FindCalculator(std::string_view name) {
    for (const CalculatorEntry& calculator : ToolkitCalculators())
        if (calculator.name == name) return &calculator;
    return nullptr;
}

// Only input boxes are found. Selectors such as CAA_cboGiven and the weight and angle boxes of the
// vector list are not in the table and give nullptr.
const ToolkitBox* FindToolkitBox(std::string_view name) {
    for (const CalculatorEntry& calculator : ToolkitCalculators())
        for (const ToolkitBox& box : calculator.boxes)
            if (box.name == name) return &box;
    return nullptr;
}

std::string DefaultText(const ToolkitBox& box, const ToolkitSettings& settings) {
    // The drill defaults depend on the settings, so they are worked out in a fresh state and leave
    // the operator's own drill values alone.
    DrillState drill;
    SetDrillDefaults(settings, drill);
    // A drill box takes its value from that state and passes over the default in the table. For
    // other boxes no field is found and the table's default is used, formatted as the box's rule
    // demands.
    if (const float* drillValue = DrillStateField(drill, box.name)) return FormatValue(*drillValue);
    return box.rule.format == BoxFormat::Angle ? FormatAngle(box.defaultValue)
                                               : FormatValue(box.defaultValue);
}

// The order of the steps matters: a stored text wins even when it is empty, then come the two
// selectors, which have no table entry, and then the boxes. A name that is none of these gives an
// empty string.
std::string TextOf(const ToolkitTexts& texts, std::string_view name) {
    if (const auto it = texts.find(name); it != texts.end()) return it->second;
    if (name == "CAA_cboGiven") return "Angle";
    // The default of the find selector is the first entry offered for the given quantity, so it
    // follows whatever CAA_cboGiven holds. The nested call goes one level deep, as CAA_cboGiven
    // does not depend on another control.
    if (name == "CAA_cboFind")
        return GivenStyle(TextOf(texts, "CAA_cboGiven"), ToolkitSettings{}).findEntries.front();
    const ToolkitBox* box = FindToolkitBox(name);
    // No settings reach this function, so the default does not follow the units the operator has
    // selected.
    return box ? DefaultText(*box) : std::string();
}

// Two boxes have a check that depends on another control, which is why all the texts are needed.
// They are picked out by name before the table's rule is applied.
InputCheck CheckToolkitBox(const ToolkitBox& box, std::string_view text,
                           const ToolkitTexts& texts) {
    // If the spread box has no entry, TextOf supplies its default of 45, so a closest angle of 50
    // is refused even then.
    if (box.name == "SW_txtClosestAngle")
        return CheckClosestAngle(text, TextOf(texts, "SW_txtSpreadAngle"));
    if (box.name == "CAA_txtAngLen") {
        // The given quantity is looked up at each check, so changing the selector changes both the
        // noun in the message and the display format without touching the table.
        const bool givenIsAngle =
            GivenStyle(TextOf(texts, "CAA_cboGiven"), ToolkitSettings{}).givenIsAngle;
        return CheckInput(text, AngLenRule(givenIsAngle));
    }
    return CheckInput(text, box.rule);
}

// A selector lists the calculators whose result depends on it. The split and resultant calculators
// appear under the weight unit but not the length unit, because they use no length, and CalcRunout
// appears under no selector because it reads no settings. A calculator name must match one in
// ToolkitCalculators: a misspelt one still compiles, but FindCalculator would not find it.
const std::vector<RerunRule>& ToolkitReruns() {
    static const std::vector<RerunRule> rules = {
        // Leaving a box with an accepted value.
        {{"TW_txtWeight", "TW_txtRadius", "TW_txtRPM"}, {"CalcTrialWeight"}},
        {{"SW_txtWeight1", "SW_txtSpreadAngle", "SW_txtClosestAngle", "SW_txtWeight2",
          "SW_txtEffectAngle", "SW_txtUpperAngle", "SW_txtLowerAngle"},
         {"CalcSplitSpread", "CalcSplitUpperLower"}},
        {{"CAA_txtRadius", "CAA_txtAngLen"}, {"CalcChordAngleArc"}},
        {{"RS_txtUncompA", "RS_txtUncompP", "RS_txtSlowRollA", "RS_txtSlowRollP"}, {"CalcRunout"}},
        {{"CF_txtWeight", "CF_txtRadius", "CF_txtRPM"}, {"CalcForce"}},
        {{"UT_txtRotorRPM", "UT_txtRotorWeight"}, {"CalcUnbalanceTolerance"}},
        {{"FRS_txtWD1", "FRS_txtThickness", "FRS_txtWeight"}, {"CalcStockLength"}},
        {{"FRS_txtWD2", "FRS_txtThickness2", "FRS_txtLength"}, {"CalcStockWeight"}},
        {{"DB_txtDIA1", "DB_txtWT"}, {"CalcDrillDepth"}},
        {{"DB_txtDIA2", "DB_txtDepth"}, {"CalcDrillWeight"}},
        {{"EWA_txtLength", "EWA_txtWeight", "EWA_txtRadius", "EWA_txtDWeight", "EWA_txtDRadius",
          "EWA_txtWtPerLen"},
         {"CalcArcEffect", "CalcArcDesired"}},
        // Choosing in a selector; the dialog relabels, lays out or looks up what the choice
        // changes around these.
        {{"cmbForceEU"}, {"CalcForce"}},
        {{"cmbLenEU"},
         {"CalcDrillWeight", "CalcDrillDepth", "CalcArcEffect", "CalcArcDesired", "CalcStockWeight",
          "CalcStockLength", "CalcTrialWeight", "CalcUnbalanceTolerance", "CalcChordAngleArc",
          "CalcForce"}},
        {{"cmbWtEU"},
         {"CalcDrillWeight", "CalcDrillDepth", "CalcArcEffect", "CalcArcDesired", "CalcStockWeight",
          "CalcStockLength", "CalcResultant", "CalcSplitSpread", "CalcSplitUpperLower",
          "CalcTrialWeight", "CalcUnbalanceTolerance", "CalcForce"}},
        {{"cmbMaterial"},
         {"CalcDrillWeight", "CalcDrillDepth", "CalcStockWeight", "CalcStockLength"}},
        {{"cmbStockType"}, {"CalcStockWeight", "CalcStockLength"}},
        {{"cmbBalGrade"}, {"CalcUnbalanceTolerance"}},
        {{"TW_cmbWeightEU", "UT_cmbWeightEU"}, {"CalcTrialWeight", "CalcUnbalanceTolerance"}},
        {{"CAA_cboGiven", "CAA_cboFind"}, {"CalcChordAngleArc"}},
    };
    return rules;
}

// The search ends at the first rule that holds the name, so all the calculators for one control
// must stand in a single rule. For cmbStockType the result is CalcStockWeight followed by
// CalcStockLength.
const std::vector<std::string>& CalculatorsRerunBy(std::string_view edited) {
    // Static because the function returns a reference, which must outlive the call when no rule
    // matches.
    static const std::vector<std::string> none;
    for (const RerunRule& rule : ToolkitReruns())
        if (std::find(rule.edited.begin(), rule.edited.end(), edited) != rule.edited.end())
            return rule.calculators;
    return none;
}

}  // namespace veltrim
