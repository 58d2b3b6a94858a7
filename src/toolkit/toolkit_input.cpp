// Validation and reformatting of the toolkit's input boxes.

#include "toolkit/toolkit_input.h"

#include <optional>
#include <utility>

#include "core/number_format.h"
#include "core/number_parse.h"

namespace veltrim {
namespace {

constexpr std::string_view kCrLf = "\r\n";

bool FailsBound(float value, const BoxRule& rule) {
    if (rule.checkClass == CheckClass::Angle) return value < 0 || value > rule.angleLimit;
    if (rule.lowerBound == LowerBound::ZeroAndBelowFails) return value <= 0;
    return value < 0;
}

std::string BoundMessage(const BoxRule& rule) {
    return rule.checkClass == CheckClass::Angle ? rule.rangeText : rule.noun + " > 0.";
}

BoxRule Positive(std::string noun, LowerBound bound) {
    return {CheckClass::Positive, bound, 360, std::move(noun), "", BoxFormat::Number};
}

BoxRule AngleBox(std::string noun, float limit, std::string rangeText) {
    return {CheckClass::Angle, LowerBound::BelowZeroFails, limit,
            std::move(noun),   std::move(rangeText),       BoxFormat::Angle};
}

BoxRule SizeBox() {
    return {CheckClass::Size, LowerBound::BelowZeroFails, 360, "", "", BoxFormat::Number};
}

}  // namespace

InputCheck CheckInput(std::string_view text, const BoxRule& rule) {
    InputCheck check;
    check.fieldValue = static_cast<float>(LeadingNumber(text));
    if (rule.checkClass == CheckClass::Size) {
        check.accepted = check.fieldValue > 0 && check.fieldValue <= 1000;
        if (!check.accepted) {
            check.message = "Valid Range:  0 < Length < 1000";
            check.title = "Invalid Range";
        }
    } else {
        bool invalid = false;
        if (!ParseNumber(text)) {
            check.message = rule.noun + " must be numeric.";
            invalid = true;
        }
        if (FailsBound(check.fieldValue, rule)) {
            check.message = "Invalid Data" + std::string(kCrLf) + BoundMessage(rule);
            invalid = true;
        }
        check.accepted = !invalid;
        if (invalid) check.title = "Invalid Data";
    }
    if (check.accepted) check.newText = ReformatInput(text, rule.format);
    return check;
}

InputCheck CheckClosestAngle(std::string_view text, std::string_view spreadAngleText) {
    InputCheck check = CheckInput(text, FindToolkitBox("SW_txtClosestAngle")->rule);
    if (check.fieldValue >= static_cast<float>(LeadingNumber(spreadAngleText))) {
        check.accepted = false;
        check.newText.clear();
        check.message = "Invalid Data" + std::string(kCrLf) + "Angle < Spread Angle";
        check.title = "Invalid Data";
    }
    return check;
}

std::string ReformatInput(std::string_view text, BoxFormat format) {
    if (format == BoxFormat::Number) return FormatValue(text);
    const std::optional<double> value = ParseNumber(text);
    return value ? FormatAngle(*value) : std::string(text);
}

BoxRule AngLenRule(bool givenIsAngle) {
    BoxRule rule = Positive(givenIsAngle ? "Angle" : "Arc Length", LowerBound::BelowZeroFails);
    rule.format = givenIsAngle ? BoxFormat::Angle : BoxFormat::Number;
    return rule;
}

const std::vector<ToolkitBox>& ToolkitBoxes() {
    constexpr auto below = LowerBound::BelowZeroFails;
    constexpr auto atZero = LowerBound::ZeroAndBelowFails;
    const std::string a360 = "0. < Angle < 360.";
    const std::string phase = "0. <Phase < 360.";
    static const std::vector<ToolkitBox> boxes = {
        {"TW_txtWeight", 0, "Enter Weight", 1000, Positive("Weight", below)},
        {"TW_txtRadius", 0, "Enter Radius", 8, Positive("Radius", below)},
        {"TW_txtRPM", 0, "Enter Rotor Speed (RPM)", 1800, Positive("RPM", atZero)},
        {"SW_txtWeight1", 1, "Enter Weight", 100, Positive("Weight", atZero)},
        {"SW_txtSpreadAngle", 1, "Enter Spread Angle", 45,
         AngleBox("Angle", 180, "0. < Angle < 180.")},
        {"SW_txtClosestAngle", 1, "Enter Closest Angle", 15, AngleBox("Angle", 360, a360)},
        {"SW_txtWeight2", 1, "Enter Weight", 100, Positive("Weight", atZero)},
        {"SW_txtEffectAngle", 1, "Enter Effect Angle", 15, AngleBox("Angle", 360, a360)},
        {"SW_txtUpperAngle", 1, "Enter Upper Angle", 45, AngleBox("Angle", 360, a360)},
        {"SW_txtLowerAngle", 1, "Enter Lower Angle", 0, AngleBox("Angle", 360, a360)},
        {"CAA_txtRadius", 3, "Enter Radius", 10, Positive("Radius", below)},
        {"CAA_txtAngLen", 3, "Enter Angle", 30, AngLenRule(true)},
        {"RS_txtUncompA", 4, "Enter the uncompensated amplitude.", 4,
         Positive("Amplitude", atZero)},
        {"RS_txtUncompP", 4, "Enter the uncompensated phase.", 80, AngleBox("Phase", 360, phase)},
        {"RS_txtSlowRollA", 4, "Enter the slow roll amplitude.", 2, Positive("Amplitude", atZero)},
        {"RS_txtSlowRollP", 4, "Enter the slow roll phase.", 60, AngleBox("Phase", 360, phase)},
        {"CF_txtWeight", 5, "Enter Weight", 8, Positive("Weight", below)},
        {"CF_txtRadius", 5, "Enter Radius", 10, Positive("Radius", below)},
        {"CF_txtRPM", 5, "Enter Rotor Speed (RPM)", 1800, Positive("RPM", atZero)},
        {"UT_txtRotorRPM", 6, "Enter Rotor Speed (RPM)", 3600, Positive("RPM", atZero)},
        {"UT_txtRotorWeight", 6, "Enter Rotor Weight", 1000, Positive("Weight", below)},
        {"FRS_txtWD1", 7, "Enter Stock Thickness", 2, SizeBox()},
        {"FRS_txtThickness", 7, "Enter Stock Width", 0.5, SizeBox()},
        {"FRS_txtWeight", 7, "Enter Stock Weight", 16, SizeBox()},
        {"FRS_txtWD2", 7, "Enter Stock Thickness", 2, SizeBox()},
        {"FRS_txtThickness2", 7, "Enter Stock Width", 0.5, SizeBox()},
        {"FRS_txtLength", 7, "Enter Stock Length", 3.53, SizeBox()},
        {"DB_txtDIA1", 8, "Enter Drill Bit Diameter", 0.5, SizeBox()},
        {"DB_txtWT", 8, "Enter Weight Removed", 1, SizeBox()},
        {"DB_txtDIA2", 8, "Enter Drill Bit Diameter", 0.5, SizeBox()},
        {"DB_txtDepth", 8, "Enter Drill Depth", 1, SizeBox()},
        {"EWA_txtLength", 9, "Enter Arc Length", 20, Positive("Length", below)},
        {"EWA_txtWeight", 9, "Enter Weight Added", 100, Positive("Weight", below)},
        {"EWA_txtRadius", 9, "Enter Arc Radius", 10, Positive("Radius", below)},
        {"EWA_txtDWeight", 9, "Enter desired weight effect", 100, Positive("Weight", below)},
        {"EWA_txtDRadius", 9, "Enter Weight Radius", 10, Positive("Radius", below)},
        {"EWA_txtWtPerLen", 9, "Enter weight per unit length", 5,
         Positive("Weight / Length", below)},
    };
    return boxes;
}

const ToolkitBox* FindToolkitBox(std::string_view name) {
    for (const ToolkitBox& box : ToolkitBoxes())
        if (box.name == name) return &box;
    return nullptr;
}

std::string DefaultText(const ToolkitBox& box) {
    return box.rule.format == BoxFormat::Angle ? FormatAngle(box.defaultValue)
                                               : FormatValue(box.defaultValue);
}

}  // namespace veltrim
