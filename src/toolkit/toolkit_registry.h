#pragma once

// The Balance Toolkit's calculators, each known once: its name, the boxes it reads with their
// prompts, start values and checks, the labels it writes, the routine that works them out, and
// which edits in the dialog run it again. The dialog and the command-line tool both go through
// these tables, so what one shows the other prints.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "toolkit/chord_angle_arc.h"
#include "toolkit/drill_bit.h"
#include "toolkit/resultant_weight.h"
#include "toolkit/toolkit_input.h"
#include "toolkit/toolkit_settings.h"

namespace veltrim {

// One numeric input box of the toolkit dialog. Where a box's behaviour depends on the dialog (the
// given quantity of CAA_txtAngLen, the stock type for the stock prompts, the length unit for the
// drill defaults), the entry holds the case of the dialog's start: "Angle" given, flat stock,
// inches.
struct ToolkitBox {
    std::string name;
    int tab = 0;
    std::string prompt;
    double defaultValue = 0;
    BoxRule rule;
};

// The texts of the input boxes, and of the chord/angle/arc tab's two selectors, by object name.
using ToolkitTexts = std::map<std::string, std::string, std::less<>>;

// Everything a calculator reads. A box or selector missing from texts reads as its start text.
struct ToolkitInputs {
    ToolkitTexts texts;
    ToolkitSettings settings;
    DrillState drill = kInchDrillDefaults;  // the drill boxes' accepted values, which those
                                            // calculators read instead of the boxes' texts
    std::vector<ResultantRow> rows;         // the vector list, its trailing empty row included
};

struct ResultLabel {
    std::string name;
    std::string text;
    std::optional<ToolkitColour> colour;  // a label drawn in the colour of what it shows
};

// What a calculator writes. A message is shown before the labels are written; where it stops the
// calculation there are no labels, and the labels keep their previous texts.
struct CalculatorResult {
    std::vector<ResultLabel> labels;
    std::string message;
    std::string title;
    MessageIcon icon = MessageIcon::Information;
    std::string focusBox;  // after the message, the box that takes the focus with its text selected
};

struct CalculatorEntry {
    std::string name;                         // the routine's name: "CalcTrialWeight"
    std::vector<ToolkitBox> boxes = {};       // the boxes it reads, in the dialog's order
    std::vector<std::string> selectors = {};  // the tab selectors it reads, besides the settings
    bool readsVectorList = false;             // the resultant's rows rather than boxes
    bool readsDrillState = false;             // the drill state rather than the boxes' texts
    // Works the results out and names the labels they go to.
    CalculatorResult (*run)(const ToolkitInputs&) = nullptr;
};

// Every calculator of the dialog.
const std::vector<CalculatorEntry>& ToolkitCalculators();

// The calculator of that name, or nullptr.
const CalculatorEntry* FindCalculator(std::string_view name);

// The box of that name, whichever calculator reads it, or nullptr.
const ToolkitBox* FindToolkitBox(std::string_view name);

// A box's start text: its default in its display format. The drill boxes start from the drill
// defaults of the length unit in force.
std::string DefaultText(const ToolkitBox& box, const ToolkitSettings& settings = {});

// The text a box or selector holds, or its start text when texts lacks it; CAA_cboFind starts at
// the first quantity the given one offers.
std::string TextOf(const ToolkitTexts& texts, std::string_view name);

// Checks a box's text the way leaving the box does, against what the other boxes and selectors
// hold: the closest angle against the spread angle, the given quantity's box against what is
// given.
InputCheck CheckToolkitBox(const ToolkitBox& box, std::string_view text, const ToolkitTexts& texts);

// Which calculators run again, in order, when the operator leaves a box with an accepted value or
// chooses in a selector. Edits that run no calculator have no rule.
struct RerunRule {
    std::vector<std::string> edited;  // boxes or selectors
    std::vector<std::string> calculators;
};

const std::vector<RerunRule>& ToolkitReruns();

// The calculators an edit of the box or selector of that name runs; empty for any other name.
const std::vector<std::string>& CalculatorsRerunBy(std::string_view edited);

}  // namespace veltrim
