// The check classes, messages and reformatting of the toolkit's input boxes.

#include "toolkit/toolkit_input.h"

#include <gtest/gtest.h>

#include "toolkit/toolkit_registry.h"

namespace veltrim {
namespace {

// One row is a box name, the text typed into it and the verdict expected. newTextOrMessage has two
// readings: the reformatted text when accepted is true, the complete message text when it is
// false. Accepted rows leave title as "", and the loop doesn't compare it for them.
struct CheckCase {
    const char* box;
    const char* text;
    bool accepted;
    const char* newTextOrMessage;
    const char* title;  // rejected only
};

// Each row looks its box up by name and hands that box's own rule to CheckInput, so the table
// covers the registered rules as well as the check itself. No other box takes part:
// SW_txtClosestAngle passes with 360 here, although CheckClosestAngle would refuse it against a
// spread angle of 45.
TEST(ToolkitInput, CheckClassesAndMessages) {
    const CheckCase cases[] = {
        // Positive numbers: 0 passes where only negatives fail.
        {"TW_txtWeight", "0", true, " 0.00", ""},
        {"CF_txtRadius", "0", true, " 0.00", ""},
        {"TW_txtRPM", "0", false, "Invalid Data\r\nRPM > 0.", "Invalid Data"},
        {"SW_txtWeight1", "0", false, "Invalid Data\r\nWeight > 0.", "Invalid Data"},
        {"TW_txtWeight", "-5", false, "Invalid Data\r\nWeight > 0.", "Invalid Data"},
        // Letters read as 0: only a box that fails at 0 reports the bound.
        {"TW_txtWeight", "abc", false, "Weight must be numeric.", "Invalid Data"},
        {"TW_txtRPM", "abc", false, "Invalid Data\r\nRPM > 0.", "Invalid Data"},
        {"TW_txtRPM", "12abc", false, "RPM must be numeric.", "Invalid Data"},
        {"TW_txtRPM", "", false, "Invalid Data\r\nRPM > 0.", "Invalid Data"},
        {"CAA_txtRadius", "x", false, "Radius must be numeric.", "Invalid Data"},
        {"RS_txtUncompA", "0", false, "Invalid Data\r\nAmplitude > 0.", "Invalid Data"},
        {"EWA_txtLength", "-1", false, "Invalid Data\r\nLength > 0.", "Invalid Data"},
        {"EWA_txtWtPerLen", "abc", false, "Weight / Length must be numeric.", "Invalid Data"},
        {"CAA_txtAngLen", "-1", false, "Invalid Data\r\nAngle > 0.", "Invalid Data"},
        // Accepted numbers take the shared number format.
        {"TW_txtRadius", "8", true, "8.000", ""},
        {"TW_txtRPM", " 1800 ", true, "1800.", ""},
        {"UT_txtRotorWeight", "12.5", true, "12.50", ""},
        {"CF_txtWeight", ".5", true, ".5000", ""},
        // Angles: 0 to 360 inclusive, the spread angle to 180.
        {"SW_txtClosestAngle", "360", true, "  360", ""},
        {"SW_txtLowerAngle", "0", true, "  000", ""},
        {"SW_txtUpperAngle", "45.6", true, "  046", ""},
        {"SW_txtEffectAngle", "360.4", false, "Invalid Data\r\n0. < Angle < 360.", "Invalid Data"},
        {"SW_txtSpreadAngle", "180", true, "  180", ""},
        {"SW_txtSpreadAngle", "181", false, "Invalid Data\r\n0. < Angle < 180.", "Invalid Data"},
        {"SW_txtSpreadAngle", "-1", false, "Invalid Data\r\n0. < Angle < 180.", "Invalid Data"},
        {"RS_txtUncompP", "360.4", false, "Invalid Data\r\n0. <Phase < 360.", "Invalid Data"},
        {"RS_txtSlowRollP", "360", true, "  360", ""},
        {"RS_txtSlowRollP", "x", false, "Phase must be numeric.", "Invalid Data"},
        {"SW_txtClosestAngle", "abc", false, "Angle must be numeric.", "Invalid Data"},
        // Sizes: above 0 and at most 1000, without a numeric test.
        {"FRS_txtWD1", "1000", true, "1000.", ""},
        {"FRS_txtLength", "1000.01", false, "Valid Range:  0 < Length < 1000", "Invalid Range"},
        {"DB_txtDIA1", "0", false, "Valid Range:  0 < Length < 1000", "Invalid Range"},
        {"DB_txtWT", "abc", false, "Valid Range:  0 < Length < 1000", "Invalid Range"},
        {"DB_txtDepth", "-2", false, "Valid Range:  0 < Length < 1000", "Invalid Range"},
        {"FRS_txtWeight", "2.5", true, "2.500", ""},
        // A leading number passes a size box; the text that is no number stays as typed.
        {"FRS_txtThickness", "5abc", true, "5abc", ""},
    };
    for (const CheckCase& c : cases) {
        const ToolkitBox* box = FindToolkitBox(c.box);
        // A fatal assertion, since the next statement dereferences the pointer. A misspelt box
        // name therefore ends the whole test, and the rows after it are not run.
        ASSERT_NE(box, nullptr) << c.box;
        const InputCheck check = CheckInput(c.text, box->rule);
        EXPECT_EQ(check.accepted, c.accepted) << c.box << " " << c.text;
        if (c.accepted) {
            EXPECT_EQ(check.newText, c.newTextOrMessage) << c.box << " " << c.text;
            // Acceptance must also leave the message empty, so a reformatted text never comes with
            // a complaint.
            EXPECT_EQ(check.message, "");
        } else {
            EXPECT_EQ(check.message, c.newTextOrMessage) << c.box << " " << c.text;
            EXPECT_EQ(check.title, c.title) << c.box << " " << c.text;
        }
    }
}

struct ValueCase {
    const char* text;
    float value;
};

// fieldValue is filled in even when the text is refused: "12abc" is rejected for this box in the
// table above, yet its value is 12, and "abc" gives 0. Leading blanks are skipped, so "  7.5"
// reads as 7.5. The exact float comparison holds because 12, 1800 and 7.5 have exact binary forms.
TEST(ToolkitInput, FieldValueIsTheLeadingNumber) {
    const ToolkitBox* box = FindToolkitBox("TW_txtRPM");
    ASSERT_NE(box, nullptr);
    const ValueCase cases[] = {{"1800", 1800}, {"12abc", 12}, {"abc", 0}, {"  7.5", 7.5f}};
    for (const ValueCase& c : cases) EXPECT_EQ(CheckInput(c.text, box->rule).fieldValue, c.value);
}

// The flag given to AngLenRule chooses both the wording and the format. The same "30" becomes "
// 030" as an angle and "30.00" as a length.
TEST(ToolkitInput, AngLenFollowsTheGivenQuantity) {
    const InputCheck angle = CheckInput("30", AngLenRule(true));
    EXPECT_TRUE(angle.accepted);
    EXPECT_EQ(angle.newText, "  030");
    const InputCheck arc = CheckInput("30", AngLenRule(false));
    EXPECT_TRUE(arc.accepted);
    EXPECT_EQ(arc.newText, "30.00");
    // The text reads as 0, which this rule lets past its lower bound, so the numeric complaint is
    // what remains. A box that fails at 0, such as TW_txtRPM, reports its bound for the same text.
    EXPECT_EQ(CheckInput("abc", AngLenRule(false)).message, "Arc Length must be numeric.");
    EXPECT_EQ(CheckInput("-3", AngLenRule(false)).message, "Invalid Data\r\nArc Length > 0.");
}

// The closest angle must also lie below the spread angle; that check's message comes last.
TEST(ToolkitInput, ClosestAngleBelowSpreadAngle) {
    struct Case {
        const char* closest;
        const char* spread;
        bool accepted;
        const char* messageOrText;  // the message when refused, the new text when accepted
    };
    // The comparison is strict, so 45 against 45 is refused, and so is 0 against 0 even though 0
    // is a valid angle by itself. 400 breaks the 360 limit as well, but the spread message is the
    // one that survives because that check comes last.
    const Case cases[] = {
        {"15", "  045", true, "  015"},
        {"44.4", "  045", true, "  044"},
        {"45", "  045", false, "Invalid Data\r\nAngle < Spread Angle"},
        {"90", "  045", false, "Invalid Data\r\nAngle < Spread Angle"},
        {"400", "  045", false, "Invalid Data\r\nAngle < Spread Angle"},
        {"abc", "  045", false, "Angle must be numeric."},  // reads as 0, below 45
        {"0", "  000", false, "Invalid Data\r\nAngle < Spread Angle"},
    };
    for (const Case& c : cases) {
        const InputCheck check = CheckClosestAngle(c.closest, c.spread);
        EXPECT_EQ(check.accepted, c.accepted) << c.closest;
        // Only the string that matters for the row is compared, so a wrong verdict usually fails
        // here too, with the other string shown.
        EXPECT_EQ(c.accepted ? check.newText : check.message, c.messageOrText) << c.closest;
    }
}

// The text is the start value as the box displays it, already formatted: an angle of 45 is "  045"
// and a width of 0.5 is ".5000".
struct DefaultCase {
    const char* box;
    int tab;
    const char* prompt;
    const char* text;
};

// A sample of the boxes rather than all of them. DefaultText is called without settings here; the
// start texts that change with the length unit are covered by the registry tests.
TEST(ToolkitInput, BoxDefaultsAndPrompts) {
    const DefaultCase cases[] = {
        {"TW_txtWeight", 0, "Enter Weight", "1000."},
        {"TW_txtRadius", 0, "Enter Radius", "8.000"},
        {"TW_txtRPM", 0, "Enter Rotor Speed (RPM)", "1800."},
        {"SW_txtSpreadAngle", 1, "Enter Spread Angle", "  045"},
        {"SW_txtLowerAngle", 1, "Enter Lower Angle", "  000"},
        {"CAA_txtAngLen", 3, "Enter Angle", "  030"},
        {"RS_txtUncompA", 4, "Enter the uncompensated amplitude.", "4.000"},
        {"RS_txtUncompP", 4, "Enter the uncompensated phase.", "  080"},
        {"RS_txtSlowRollA", 4, "Enter the slow roll amplitude.", "2.000"},
        {"RS_txtSlowRollP", 4, "Enter the slow roll phase.", "  060"},
        {"CF_txtWeight", 5, "Enter Weight", "8.000"},
        {"CF_txtRadius", 5, "Enter Radius", "10.00"},
        {"CF_txtRPM", 5, "Enter Rotor Speed (RPM)", "1800."},
        {"UT_txtRotorRPM", 6, "Enter Rotor Speed (RPM)", "3600."},
        {"UT_txtRotorWeight", 6, "Enter Rotor Weight", "1000."},
        {"FRS_txtThickness", 7, "Enter Stock Width", ".5000"},
        {"FRS_txtLength", 7, "Enter Stock Length", "3.530"},
        {"EWA_txtWtPerLen", 9, "Enter weight per unit length", "5.000"},
    };
    for (const DefaultCase& c : cases) {
        const ToolkitBox* box = FindToolkitBox(c.box);
        ASSERT_NE(box, nullptr) << c.box;
        EXPECT_EQ(box->tab, c.tab) << c.box;
        EXPECT_EQ(box->prompt, c.prompt) << c.box;
        EXPECT_EQ(DefaultText(*box), c.text) << c.box;
    }
    // Adds up the boxes listed under each calculator, so a box listed under two calculators would
    // count twice. Adding or removing a box means changing the 37.
    std::size_t boxes = 0;
    for (const CalculatorEntry& calculator : ToolkitCalculators()) boxes += calculator.boxes.size();
    EXPECT_EQ(boxes, 37u);
    // An unregistered name gives a null pointer instead of a fallback box, which is why the loops
    // above test the pointer before using it.
    EXPECT_EQ(FindToolkitBox("RW_txtWeight"), nullptr);
}

}  // namespace
}  // namespace veltrim
