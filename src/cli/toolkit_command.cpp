// The toolkit command: one calculator of the Balance Toolkit on its start values, with any box,
// setting or selector changed as the operator would change it in the dialog.

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "cli/commands.h"
#include "toolkit/chord_angle_arc.h"
#include "toolkit/drill_bit.h"
#include "toolkit/toolkit_registry.h"
#include "toolkit/toolkit_settings.h"

namespace veltrim::cli {
namespace {

using Json = nlohmann::ordered_json;

// The names a calculator takes on the command line: its selectors, then its boxes.
std::vector<std::string> InputsOf(const CalculatorEntry& calculator) {
    // The help text and the membership check in Toolkit both read this list, so a box added to a
    // calculator's entry is documented and accepted without a change here.
    std::vector<std::string> inputs = calculator.selectors;
    for (const ToolkitBox& box : calculator.boxes) inputs.push_back(box.name);
    return inputs;
}

// The settings a selector of the dialog changes, with the number of entries of its table.
struct SettingEntry {
    const char* name;
    // A pointer to member lets one table row say which int of the settings Toolkit has to write.
    int ToolkitSettings::*field;
    // One more than the largest index accepted.
    int count;
};

// The counts are the sizes of the tables themselves, so a longer table widens both the accepted
// range and the range the help prints. Names are matched exactly, letter case included.
constexpr SettingEntry kSettings[] = {
    {"WeightEU", &ToolkitSettings::WeightEU, int(WeightUnits.size())},
    {"LengthEU", &ToolkitSettings::LengthEU, int(LengthUnits.size())},
    {"RotorWeightEU", &ToolkitSettings::RotorWeightEU, int(RotorWeightUnits.size())},
    {"ForceEU", &ToolkitSettings::ForceEU, int(ForceUnits.size())},
    {"MaterialIndex", &ToolkitSettings::MaterialIndex, int(Materials.size())},
    {"StockType", &ToolkitSettings::StockType, int(StockTypes.size())},
    {"BalanceGrade", &ToolkitSettings::BalanceGrade, int(BalanceGrades.size())},
};

// Null means the name is no setting, and Toolkit then tries it as a selector or a box.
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
    // from_chars skips no blanks and takes no plus sign, and the test against the end refuses
    // anything after the digits. With a count of 4, "3" gives 3, while "4", "-1", "+1", "1x" and
    // an empty text all give -1, as does a number too large for an int.
    if (error != std::errc() || at != end || value < 0 || value >= count) return -1;
    return value;
}

// A label's line breaks (CR LF, or a lone CR as the drill labels use) on one output line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            line += "\\n";
            // The LF of a CR LF pair is stepped over so that the pair counts as one break, while
            // two CRs in a row still give two.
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
            // A lone LF comes through here unchanged, so all three kinds of line break end up as
            // one newline.
            out += text[i];
        }
    }
    return out;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Looks through every calculator, not just the chosen one, so that Toolkit can tell a name nobody
// knows from one that belongs to another calculator.
bool IsSelector(const std::string& name) {
    for (const CalculatorEntry& calculator : ToolkitCalculators())
        if (Contains(calculator.selectors, name)) return true;
    return false;
}

}  // namespace

// The lists of names and ranges are built from the registry and kSettings, but the paragraph after
// them is fixed text: a change to the defaults, the exit statuses or the output format has to be
// made there by hand.
std::string ToolkitHelp() {
    std::ostringstream help;
    help << "Calculators:";
    for (const CalculatorEntry& calculator : ToolkitCalculators()) {
        help << "\n  " << calculator.name << ":";
        if (calculator.readsVectorList) help << " --vector W@A per row";
        for (const std::string& input : InputsOf(calculator)) help << ' ' << input;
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

// Returns 2 for wrong usage, 1 for a value a box refuses and 0 once the calculator has run, even
// if it answers with a message. Results are written only after the run, so a command that ends
// early puts nothing on out_.
int Commands::Toolkit(const ToolkitRequest& request) {
    const CalculatorEntry* calculator = FindCalculator(request.calculator);
    if (!calculator) {
        err_ << "Unknown calculator " << request.calculator << ".\n";
        return 2;
    }
    if (!request.vectors.empty() && !calculator->readsVectorList) {
        err_ << "--vector is only for CalcResultant.\n";
        return 2;
    }

    // Every name is sorted out before any box is checked, so wrong usage is reported as such.
    ToolkitInputs inputs;
    // Box values wait here as typed until all settings and selectors are known. A box named twice
    // is checked twice, and the later value replaces the earlier one.
    std::vector<std::pair<std::string, std::string>> boxes;
    const std::vector<std::string> calculatorInputs = InputsOf(*calculator);
    for (const std::string& assignment : request.assignments) {
        // The split is at the first equals sign, so a value may contain more of them, and "NAME="
        // hands an empty value on to the box's check.
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) {
            err_ << "Expected NAME=VALUE, not " << assignment << ".\n";
            return 2;
        }
        const std::string name = assignment.substr(0, equals);
        const std::string value = assignment.substr(equals + 1);
        // Settings come first and are accepted with any calculator, whether or not it lists them
        // among its inputs.
        if (const SettingEntry* setting = FindSetting(name)) {
            const int index = ParseIndex(value, setting->count);
            if (index < 0) {
                err_ << name << " must be a whole number from 0 to " << setting->count - 1 << ".\n";
                return 2;
            }
            inputs.settings.*(setting->field) = index;
            continue;
        }
        // A name that passes here and is no selector must be a box, which is why the lookup in the
        // checking loop further down can be dereferenced without a test.
        if (!IsSelector(name) && !FindToolkitBox(name)) {
            err_ << "Unknown box, selector or setting " << name << ".\n";
            return 2;
        }
        if (!Contains(calculatorInputs, name)) {
            err_ << name << " is not an input of " << calculator->name << ".\n";
            return 2;
        }
        if (IsSelector(name)) {
            inputs.texts[name] = value;
        } else {
            boxes.emplace_back(name, value);
        }
    }
    // This waits until all assignments are read because the two selectors depend on each other and
    // may come in either order. The entries on offer also depend on the settings.
    if (Contains(calculator->selectors, "CAA_cboGiven")) {
        const std::string given = TextOf(inputs.texts, "CAA_cboGiven");
        if (given != "Angle" && given != "Chord" && given != "Arc") {
            err_ << "CAA_cboGiven must be Angle, Chord or Arc.\n";
            return 2;
        }
        const std::vector<std::string> finds = GivenStyle(given, inputs.settings).findEntries;
        if (!Contains(finds, TextOf(inputs.texts, "CAA_cboFind"))) {
            // Naming the first and last entry describes the whole list only while it has no more
            // than two.
            err_ << "With " << given << " given, CAA_cboFind must be " << finds.front() << " or "
                 << finds.back() << ".\n";
            return 2;
        }
    }
    for (const std::string& vector : request.vectors) {
        // "12@90" becomes a row of the texts "12" and "90". Only the separator is required here;
        // neither part is checked as a number.
        const std::size_t at = vector.find('@');
        if (at == std::string::npos) {
            err_ << "Expected --vector W@A, not " << vector << ".\n";
            return 2;
        }
        inputs.rows.push_back({vector.substr(0, at), vector.substr(at + 1)});
    }
    // The list always ends in the empty row the operator would type the next vector into.
    inputs.rows.push_back({});

    // The drill boxes start from the defaults of the length unit set above.
    SetDrillDefaults(inputs.settings, inputs.drill);

    // The closest angle is checked against the spread angle the boxes end up with.
    std::stable_partition(boxes.begin(), boxes.end(),
                          [](const auto& box) { return box.first != "SW_txtClosestAngle"; });
    // Each accepted text is stored before the next box is checked, so a check sees the boxes
    // before it. Apart from the closest angle, moved to the end, the boxes keep their command line
    // order, and the first refusal ends the command.
    for (const auto& [name, value] : boxes) {
        const InputCheck check = CheckToolkitBox(*FindToolkitBox(name), value, inputs.texts);
        if (!check.accepted) {
            err_ << WithLineBreaks(check.message) << '\n';
            return 1;
        }
        // The text the check hands back is kept, not the one typed.
        inputs.texts[name] = check.newText;
        // A box with a drill field needs its number stored beside its text, replacing the default
        // set above; for other boxes the pointer is null.
        if (float* field = DrillStateField(inputs.drill, name)) *field = check.fieldValue;
    }

    const CalculatorResult result = calculator->run(inputs);
    if (request.json) {
        Json object = Json::object();
        // The ordered object keeps the labels in the order they were written. If a label appears
        // twice, the JSON holds its last text, while the plain output prints both lines.
        for (const ResultLabel& label : result.labels) object[label.name] = label.text;
        if (!result.message.empty()) {
            object["message"] = result.message;
            object["title"] = result.title;
        }
        out_ << object.dump(2) << '\n';
    } else {
        for (const ResultLabel& label : result.labels)
            out_ << label.name << ": " << OneLine(label.text) << '\n';
        if (!result.message.empty()) {
            out_ << "message: " << OneLine(result.message) << '\n';
            out_ << "title: " << OneLine(result.title) << '\n';
        }
    }
    return 0;
}

}  // namespace veltrim::cli
