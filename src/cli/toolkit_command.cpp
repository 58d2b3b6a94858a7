// The toolkit command: one calculator of the Balance Toolkit on its start values, with any box,
// setting or selector changed as the operator would change it in the dialog.

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "cli/commands.h"
#include "toolkit/arc_weight.h"
#include "toolkit/centrifugal_force.h"
#include "toolkit/chord_angle_arc.h"
#include "toolkit/drill_bit.h"
#include "toolkit/resultant_weight.h"
#include "toolkit/runout_subtraction.h"
#include "toolkit/split_weights.h"
#include "toolkit/stock_weights.h"
#include "toolkit/toolkit_input.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/trial_weight.h"
#include "toolkit/unbalance_tolerance.h"

namespace veltrim::cli {
namespace {

using Json = nlohmann::ordered_json;

// Everything a calculator reads: the texts of the boxes named on the command line (already
// checked and reformatted), the settings, and the state the dialog keeps beside its boxes.
struct ToolkitState {
    std::map<std::string, std::string> texts;
    ToolkitSettings settings;
    float materialDensity = 0;
    DrillState drill;
    std::string given = "Angle";
    std::string find = "Chord";
    std::vector<ResultantRow> rows;

    // A box keeps its start text unless the command line set it.
    void Read(const std::string& box, std::string& text) const {
        const auto it = texts.find(box);
        if (it != texts.end()) text = it->second;
    }
};

// What a calculator wrote: its labels in order, and the message box it showed, if any.
struct ToolkitResult {
    std::vector<std::pair<std::string, std::string>> labels;
    std::string message;
    std::string title;
};

void Put(ToolkitResult& result, const char* label, const std::string& text) {
    result.labels.emplace_back(label, text);
}

struct Calculator {
    const char* name;
    std::vector<std::string> inputs;  // boxes, and the selectors of the chord/angle/arc tab
    std::function<ToolkitResult(const ToolkitState&)> run;
};

const std::vector<Calculator>& Calculators() {
    static const std::vector<Calculator> calculators = {
        {"CalcTrialWeight",
         {"TW_txtWeight", "TW_txtRadius", "TW_txtRPM"},
         [](const ToolkitState& s) {
             TrialWeightInputs in;
             s.Read("TW_txtWeight", in.TW_txtWeight);
             s.Read("TW_txtRadius", in.TW_txtRadius);
             s.Read("TW_txtRPM", in.TW_txtRPM);
             ToolkitResult r;
             Put(r, "TW_lblResult", CalcTrialWeight(in, s.settings).TW_lblResult);
             return r;
         }},
        {"CalcForce",
         {"CF_txtWeight", "CF_txtRadius", "CF_txtRPM"},
         [](const ToolkitState& s) {
             CentrifugalForceInputs in;
             s.Read("CF_txtWeight", in.CF_txtWeight);
             s.Read("CF_txtRadius", in.CF_txtRadius);
             s.Read("CF_txtRPM", in.CF_txtRPM);
             ToolkitResult r;
             Put(r, "CF_lblForce", CalcForce(in, s.settings).CF_lblForce);
             return r;
         }},
        {"CalcUnbalanceTolerance",
         {"UT_txtRotorRPM", "UT_txtRotorWeight"},
         [](const ToolkitState& s) {
             UnbalanceToleranceInputs in;
             s.Read("UT_txtRotorRPM", in.UT_txtRotorRPM);
             s.Read("UT_txtRotorWeight", in.UT_txtRotorWeight);
             const UnbalanceToleranceLabels out = CalcUnbalanceTolerance(in, s.settings);
             ToolkitResult r;
             Put(r, "UT_lblUpper", out.UT_lblUpper);
             Put(r, "UT_lblLower", out.UT_lblLower);
             return r;
         }},
        {"CalcSplitSpread",
         {"SW_txtWeight1", "SW_txtSpreadAngle", "SW_txtClosestAngle"},
         [](const ToolkitState& s) {
             SplitSpreadInputs in;
             s.Read("SW_txtWeight1", in.SW_txtWeight1);
             s.Read("SW_txtSpreadAngle", in.SW_txtSpreadAngle);
             s.Read("SW_txtClosestAngle", in.SW_txtClosestAngle);
             const SplitSpreadLabels out = CalcSplitSpread(in, s.settings);
             ToolkitResult r;
             Put(r, "SW_lblNear", out.SW_lblNear);
             Put(r, "SW_lblFar", out.SW_lblFar);
             return r;
         }},
        {"CalcSplitUpperLower",
         {"SW_txtWeight2", "SW_txtEffectAngle", "SW_txtUpperAngle", "SW_txtLowerAngle"},
         [](const ToolkitState& s) {
             SplitUpperLowerInputs in;
             s.Read("SW_txtWeight2", in.SW_txtWeight2);
             s.Read("SW_txtEffectAngle", in.SW_txtEffectAngle);
             s.Read("SW_txtUpperAngle", in.SW_txtUpperAngle);
             s.Read("SW_txtLowerAngle", in.SW_txtLowerAngle);
             const SplitUpperLowerLabels out = CalcSplitUpperLower(in, s.settings);
             ToolkitResult r{{}, out.message, out.title};
             if (out.message.empty()) {
                 Put(r, "SW_lblUpper", out.SW_lblUpper);
                 Put(r, "SW_lblLower", out.SW_lblLower);
             }
             return r;
         }},
        {"CalcResultant",
         {},
         [](const ToolkitState& s) {
             ToolkitResult r;
             Put(r, "RW_lblResult", CalcResultant(s.rows, s.settings).RW_lblResult);
             return r;
         }},
        {"CalcChordAngleArc",
         {"CAA_cboGiven", "CAA_cboFind", "CAA_txtRadius", "CAA_txtAngLen"},
         [](const ToolkitState& s) {
             ChordAngleArcInputs in;
             in.CAA_cboGiven = s.given;
             in.CAA_cboFind = s.find;
             s.Read("CAA_txtRadius", in.CAA_txtRadius);
             s.Read("CAA_txtAngLen", in.CAA_txtAngLen);
             ToolkitResult r;
             Put(r, "CAA_lblFind", CalcChordAngleArc(in, s.settings).CAA_lblFind);
             return r;
         }},
        {"CalcArcEffect",
         {"EWA_txtLength", "EWA_txtWeight", "EWA_txtRadius"},
         [](const ToolkitState& s) {
             ArcEffectInputs in;
             s.Read("EWA_txtLength", in.EWA_txtLength);
             s.Read("EWA_txtWeight", in.EWA_txtWeight);
             s.Read("EWA_txtRadius", in.EWA_txtRadius);
             const ArcEffectLabels out = CalcArcEffect(in, s.settings);
             // The arc warning does not stop the calculation: the result is written as well.
             ToolkitResult r{{}, out.message, out.title};
             Put(r, "EWA_lblResult1", out.EWA_lblResult1);
             return r;
         }},
        {"CalcArcDesired",
         {"EWA_txtDWeight", "EWA_txtDRadius", "EWA_txtWtPerLen"},
         [](const ToolkitState& s) {
             ArcDesiredInputs in;
             s.Read("EWA_txtDWeight", in.EWA_txtDWeight);
             s.Read("EWA_txtDRadius", in.EWA_txtDRadius);
             s.Read("EWA_txtWtPerLen", in.EWA_txtWtPerLen);
             ToolkitResult r;
             Put(r, "EWA_lblResult2", CalcArcDesired(in, s.settings).EWA_lblResult2);
             return r;
         }},
        {"CalcStockLength",
         {"FRS_txtWD1", "FRS_txtThickness", "FRS_txtWeight"},
         [](const ToolkitState& s) {
             StockLengthInputs in;
             s.Read("FRS_txtWD1", in.FRS_txtWD1);
             s.Read("FRS_txtThickness", in.FRS_txtThickness);
             s.Read("FRS_txtWeight", in.FRS_txtWeight);
             const StockLengthLabels out = CalcStockLength(in, s.settings, s.materialDensity);
             ToolkitResult r{{}, out.message, out.title};
             if (out.message.empty()) Put(r, "FRS_lblLengthResults", out.FRS_lblLengthResults);
             return r;
         }},
        {"CalcStockWeight",
         {"FRS_txtWD2", "FRS_txtThickness2", "FRS_txtLength"},
         [](const ToolkitState& s) {
             StockWeightInputs in;
             s.Read("FRS_txtWD2", in.FRS_txtWD2);
             s.Read("FRS_txtThickness2", in.FRS_txtThickness2);
             s.Read("FRS_txtLength", in.FRS_txtLength);
             const StockWeightLabels out = CalcStockWeight(in, s.settings, s.materialDensity);
             ToolkitResult r{{}, out.message, out.title};
             if (out.message.empty()) Put(r, "FRS_lblWeightResults", out.FRS_lblWeightResults);
             return r;
         }},
        {"CalcDrillDepth",
         {"DB_txtDIA1", "DB_txtWT"},
         [](const ToolkitState& s) {
             ToolkitResult r;
             Put(r, "DB_LBLcalcDepth",
                 CalcDrillDepth(s.drill, s.settings, s.materialDensity).DB_LBLcalcDepth);
             return r;
         }},
        {"CalcDrillWeight",
         {"DB_txtDIA2", "DB_txtDepth"},
         [](const ToolkitState& s) {
             ToolkitResult r;
             Put(r, "DB_LBLcalcWT",
                 CalcDrillWeight(s.drill, s.settings, s.materialDensity).DB_LBLcalcWT);
             return r;
         }},
        {"CalcRunout",
         {"RS_txtUncompA", "RS_txtUncompP", "RS_txtSlowRollA", "RS_txtSlowRollP"},
         [](const ToolkitState& s) {
             RunoutSubtractionInputs in;
             s.Read("RS_txtUncompA", in.RS_txtUncompA);
             s.Read("RS_txtUncompP", in.RS_txtUncompP);
             s.Read("RS_txtSlowRollA", in.RS_txtSlowRollA);
             s.Read("RS_txtSlowRollP", in.RS_txtSlowRollP);
             const RunoutSubtractionLabels out = CalcRunout(in);
             ToolkitResult r;
             Put(r, "RS_lblCA", out.RS_lblCA);
             Put(r, "RS_lblCP", out.RS_lblCP);
             return r;
         }},
    };
    return calculators;
}

const Calculator* FindCalculator(const std::string& name) {
    for (const Calculator& calculator : Calculators())
        if (name == calculator.name) return &calculator;
    return nullptr;
}

// The settings a selector of the dialog changes, with the number of entries of its table.
struct SettingEntry {
    const char* name;
    int ToolkitSettings::*field;
    int count;
};

constexpr SettingEntry kSettings[] = {
    {"WeightEU", &ToolkitSettings::WeightEU, int(WeightUnits.size())},
    {"LengthEU", &ToolkitSettings::LengthEU, int(LengthUnits.size())},
    {"ForceEU", &ToolkitSettings::ForceEU, int(ForceUnits.size())},
    {"MaterialIndex", &ToolkitSettings::MaterialIndex, int(Materials.size())},
    {"StockType", &ToolkitSettings::StockType, int(StockTypes.size())},
    {"BalanceGrade", &ToolkitSettings::BalanceGrade, int(BalanceGrades.size())},
};

const SettingEntry* FindSetting(const std::string& name) {
    for (const SettingEntry& entry : kSettings)
        if (name == entry.name) return &entry;
    return nullptr;
}

// The whole text as a table index, or -1.
int ParseIndex(const std::string& text, int count) {
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || value < 0 || value >= count) return -1;
    return value;
}

// A label's line breaks (CR LF, or a lone CR as the drill labels use) on one output line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            line += "\\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            line += "\\n";
        } else {
            line += text[i];
        }
    }
    return line;
}

// A message box's text as a shell shows it.
std::string WithLineBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::string ToolkitHelp() {
    std::ostringstream help;
    help << "Calculators:";
    for (const Calculator& calculator : Calculators()) {
        help << "\n  " << calculator.name;
        if (!calculator.inputs.empty()) help << ":";
        for (const std::string& input : calculator.inputs) help << ' ' << input;
        if (calculator.inputs.empty()) help << ": --vector W@A per row";
    }
    help << "\nSettings (table index):";
    for (const SettingEntry& entry : kSettings)
        help << ' ' << entry.name << "=0.." << entry.count - 1;
    help << "\n"
            "Each calculator starts from the dialog's default texts and settings (BalanceGrade 3,\n"
            "the others 0). A box value passes the box's own check: a refused value prints the\n"
            "check's message on the error stream and exits 1. CAA_cboGiven takes Angle, Chord or\n"
            "Arc; CAA_cboFind one of the entries the given quantity offers (default the first).\n"
            "A name that is not a box or selector of the chosen calculator, or not a setting,\n"
            "is a usage error (exit 2), as is --vector with any calculator but CalcResultant.\n"
            "Output: one line 'NAME: text' per result label the calculator writes, line breaks\n"
            "in a label written as \\n; a message box the calculator shows adds the lines\n"
            "'message: text' and 'title: text' (labels it then leaves alone are not printed;\n"
            "the exit status stays 0). --json prints one object of the same names with the\n"
            "texts exactly as the labels hold them.";
    return help.str();
}

int Commands::Toolkit(const ToolkitRequest& request) {
    const Calculator* calculator = FindCalculator(request.calculator);
    if (!calculator) {
        err_ << "Unknown calculator " << request.calculator << ".\n";
        return 2;
    }
    if (!request.vectors.empty() && !calculator->inputs.empty()) {
        err_ << "--vector is only for CalcResultant.\n";
        return 2;
    }

    // Every name is sorted out before any box is checked, so wrong usage is reported as such.
    ToolkitState state;
    bool findSet = false;
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const std::string& assignment : request.assignments) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) {
            err_ << "Expected NAME=VALUE, not " << assignment << ".\n";
            return 2;
        }
        const std::string name = assignment.substr(0, equals);
        const std::string value = assignment.substr(equals + 1);
        if (const SettingEntry* setting = FindSetting(name)) {
            const int index = ParseIndex(value, setting->count);
            if (index < 0) {
                err_ << name << " must be a whole number from 0 to " << setting->count - 1 << ".\n";
                return 2;
            }
            state.settings.*(setting->field) = index;
            continue;
        }
        if (name != "CAA_cboGiven" && name != "CAA_cboFind" && !FindToolkitBox(name)) {
            err_ << "Unknown box, selector or setting " << name << ".\n";
            return 2;
        }
        if (!Contains(calculator->inputs, name)) {
            err_ << name << " is not an input of " << calculator->name << ".\n";
            return 2;
        }
        if (name == "CAA_cboGiven") {
            state.given = value;
        } else if (name == "CAA_cboFind") {
            state.find = value;
            findSet = true;
        } else {
            boxes.emplace_back(name, value);
        }
    }
    if (calculator->name == std::string("CalcChordAngleArc")) {
        if (state.given != "Angle" && state.given != "Chord" && state.given != "Arc") {
            err_ << "CAA_cboGiven must be Angle, Chord or Arc.\n";
            return 2;
        }
        const GivenQuantityStyle style = GivenStyle(state.given, state.settings);
        if (!findSet) {
            state.find = style.findEntries.front();
        } else if (!Contains(style.findEntries, state.find)) {
            err_ << "With " << state.given << " given, CAA_cboFind must be "
                 << style.findEntries.front() << " or " << style.findEntries.back() << ".\n";
            return 2;
        }
    }
    for (const std::string& vector : request.vectors) {
        const std::size_t at = vector.find('@');
        if (at == std::string::npos) {
            err_ << "Expected --vector W@A, not " << vector << ".\n";
            return 2;
        }
        state.rows.push_back({vector.substr(0, at), vector.substr(at + 1)});
    }
    // The list always ends in the empty row the operator would type the next vector into.
    state.rows.push_back({});

    // The dialog's loading order: the settings first, then what depends on them.
    SetMaterialDensity(state.settings, state.materialDensity);
    SetDrillDefaults(state.settings, state.drill);

    // The closest angle is checked against the spread angle the boxes end up with.
    std::stable_partition(boxes.begin(), boxes.end(),
                          [](const auto& box) { return box.first != "SW_txtClosestAngle"; });
    for (const auto& [name, value] : boxes) {
        InputCheck check;
        if (name == "SW_txtClosestAngle") {
            std::string spread = SplitSpreadInputs{}.SW_txtSpreadAngle;
            state.Read("SW_txtSpreadAngle", spread);
            check = CheckClosestAngle(value, spread);
        } else if (name == "CAA_txtAngLen") {
            check = CheckInput(value, AngLenRule(state.given == "Angle"));
        } else {
            check = CheckInput(value, FindToolkitBox(name)->rule);
        }
        if (!check.accepted) {
            err_ << WithLineBreaks(check.message) << '\n';
            return 1;
        }
        state.texts[name] = check.newText;
        if (float* field = DrillStateField(state.drill, name)) *field = check.fieldValue;
    }

    const ToolkitResult result = calculator->run(state);
    if (request.json) {
        Json object = Json::object();
        for (const auto& [label, text] : result.labels) object[label] = text;
        if (!result.message.empty()) {
            object["message"] = result.message;
            object["title"] = result.title;
        }
        out_ << object.dump(2) << '\n';
    } else {
        for (const auto& [label, text] : result.labels)
            out_ << label << ": " << OneLine(text) << '\n';
        if (!result.message.empty()) {
            out_ << "message: " << OneLine(result.message) << '\n';
            out_ << "title: " << OneLine(result.title) << '\n';
        }
    }
    return 0;
}

}  // namespace veltrim::cli
