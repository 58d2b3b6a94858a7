// Validation and reformatting of the toolkit's input boxes.

#include "toolkit/toolkit_input.h"

#include <optional>
#include <utility>

#include "core/number_format.h"
#include "core/number_parse.h"

namespace veltrim {
namespace {

// A box's text is checked against a BoxRule, and only an accepted text is put into the box's
// display format. The rule functions at the end build the rules, and the check class in a rule
// decides which of its other fields are read. No state is kept between calls.
constexpr std::string_view kCrLf = "\r\n";

// With an angle limit of 180, both 0 and 180 pass while 180.5 fails.
bool FailsBound(float value, const BoxRule& rule) {
    if (rule.checkClass == CheckClass::Angle) return value < 0 || value > rule.angleLimit;
    if (rule.lowerBound == LowerBound::ZeroAndBelowFails) return value <= 0;
    return value < 0;
}

std::string BoundMessage(const BoxRule& rule) {
    return rule.checkClass == CheckClass::Angle ? rule.rangeText : rule.noun + " > 0.";
}

}  // namespace

InputCheck CheckInput(std::string_view text, const BoxRule& rule) {
    InputCheck check;
    // The bounds are tested on the float, so 1000.00001 rounds to 1000 and passes as a size.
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
        // For "abc", which reads as 0, a rule that fails at 0 replaces the numeric message, while
        // one that accepts 0 leaves it standing.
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
    InputCheck check = CheckInput(text, ClosestAngleRule());
    // With a spread of 45, a closest angle of 45 is refused and 44 passes. An empty spread box
    // reads as 0 and refuses every angle from 0 up.
    if (check.fieldValue >= static_cast<float>(LeadingNumber(spreadAngleText))) {
        check.accepted = false;
        // CheckInput may already have accepted the text and filled this in.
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

BoxRule PositiveRule(std::string noun, LowerBound bound) {
    // The 360 only fills the angle limit, which this class does not read.
    return {CheckClass::Positive, bound, 360, std::move(noun), "", BoxFormat::Number};
}

BoxRule AngleRule(std::string noun, float limit, std::string rangeText) {
    return {CheckClass::Angle, LowerBound::BelowZeroFails, limit,
            std::move(noun),   std::move(rangeText),       BoxFormat::Angle};
}

BoxRule SizeRule() {
    return {CheckClass::Size, LowerBound::BelowZeroFails, 360, "", "", BoxFormat::Number};
}

BoxRule ClosestAngleRule() { return AngleRule("Angle", 360, "0. < Angle < 360."); }

// Both cases stay in the Positive class, so 0 is accepted and an angle has no upper limit.
BoxRule AngLenRule(bool givenIsAngle) {
    BoxRule rule = PositiveRule(givenIsAngle ? "Angle" : "Arc Length", LowerBound::BelowZeroFails);
    rule.format = givenIsAngle ? BoxFormat::Angle : BoxFormat::Number;
    return rule;
}

}  // namespace veltrim
