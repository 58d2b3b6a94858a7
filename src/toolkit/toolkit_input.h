#pragma once

// The checks and reformatting of the toolkit's numeric input boxes, as pure functions: the text
// a box holds when it is left goes in; the accepted value and the box's new text, or the message
// box to show, come out.

#include <string>
#include <string_view>

namespace veltrim {

enum class CheckClass {
    Positive,  // a number within a lower bound
    Angle,     // a number from 0 to an upper limit, both inclusive
    Size,      // a leading number above 0 and at most 1000
};

// Where a positive-number box draws its lower line.
enum class LowerBound {
    BelowZeroFails,  // 0 itself is accepted
    ZeroAndBelowFails,
};

enum class BoxFormat { Number, Angle };

struct BoxRule {
    CheckClass checkClass = CheckClass::Positive;
    LowerBound lowerBound = LowerBound::BelowZeroFails;  // Positive only
    float angleLimit = 360;                              // Angle only
    std::string noun;                                    // Positive and Angle
    std::string rangeText;                               // Angle only
    BoxFormat format = BoxFormat::Number;
};

struct InputCheck {
    bool accepted = false;
    float fieldValue = 0;  // the text's leading number, 0 when it has none
    std::string newText;   // accepted: the text in the box's display format
    std::string message;   // rejected: the message box's text and title
    std::string title;
};

// Checks a box's text. A later failing check replaces the message of an earlier one, so a
// non-numeric text in a box that fails at 0 reports the bound (its value reads as 0).
InputCheck CheckInput(std::string_view text, const BoxRule& rule);

// The checks of the split's closest angle: its rule's, then that it lies below the spread angle the
// spread-angle box holds; the last failing check gives the message.
InputCheck CheckClosestAngle(std::string_view text, std::string_view spreadAngleText);

// The box's display format applied to its text; a text that is not one number comes back as it
// is, which only a size box can accept.
std::string ReformatInput(std::string_view text, BoxFormat format);

// The rules of the three check classes.
BoxRule PositiveRule(std::string noun, LowerBound bound);
BoxRule AngleRule(std::string noun, float limit, std::string rangeText);
BoxRule SizeRule();

// The closest angle's own rule, which CheckClosestAngle applies before its extra check.
BoxRule ClosestAngleRule();

// The given quantity's box takes an angle while the given quantity is "Angle", else a length.
BoxRule AngLenRule(bool givenIsAngle);

}  // namespace veltrim
