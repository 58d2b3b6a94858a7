// Checks the operator-facing number texts: picture formats, the shared magnitude-dependent format
// and the small helpers built on them.

#include "core/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_parse.h"

namespace veltrim {
namespace {

// One row for the picture format tests: the value, the picture it is written in and the exact text
// expected, spaces included.
struct PatternCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(FormatPatternTest, PlacesDigitsAndLiterals) {
    // Digits fill the placeholders from the right and step over literals, so 1234 in "0-000" gives
    // 1-234 and 7 is padded to 0-007. A 0 always writes a digit, while a # with nothing to show is
    // left out. The decimal point stays even when no decimals follow, as in "1.".
    const std::vector<PatternCase> cases = {
        {45, "  000", "  045"},
        {3, "#0   ", "3   "},
        {4, "#0.", "4."},
        {0.35, ".0000", ".3500"},
        {1.5, ".0000", "1.5000"},  // no integer placeholder: the digit goes before the point
        {0, "##", ""},
        {0, "#0", "0"},
        {12345, "00.0", "12345.0"},  // digits beyond the placeholders are still shown
        {1234, "0-000", "1-234"},
        {7, "0-000", "0-007"},
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {1, "0.##", "1."},
        {1e20, "0", "100000000000000000000"},
        {123456789012345678.0, "0", "123456789012346000"},  // 15 significant digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected)
            << c.value << " in \"" << c.pattern << "\"";
    }
}

TEST(FormatPatternTest, RoundsHalfAwayFromZeroOnFifteenDigits) {
    // The value is first taken to 15 significant digits and only then rounded to the picture.
    // 1.005 is stored slightly too low, but at 15 digits it is 1.00500000000000 again, an exact
    // half that goes up to 1.01. A carry may add a digit in front: 0.99996 in ".0000" becomes
    // 1.0000.
    const std::vector<PatternCase> cases = {
        {12.345, "00.00", "12.35"},  // binary 12.34499999...
        {1.005, "0.00", "1.01"},     // binary 1.00499999...
        {0.125, "0.00", "0.13"},     // an exact half goes up, not to even
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "#", "1"},
        {0.4, "#", ""},
        {9.9996, "0.000", "10.000"},
        {0.99996, ".0000", "1.0000"},
        {-45, "  000", "-  045"},  // the minus leads the whole text
        {-0.004, "0.00", "0.00"},  // rounds to zero: no minus
        {-0.0, "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected)
            << c.value << " in \"" << c.pattern << "\"";
    }
}

TEST(FormatPatternTest, WritesScientificForm) {
    // The mantissa has one digit before the point even where the picture offers "#0". 999960 is
    // 9.9996E5, which rounds to 10.000 and so has to become 1.000E+06. The zeros after the E give
    // the least number of exponent digits, so 1e100 still shows all three.
    const std::vector<PatternCase> cases = {
        {123456, "#0.000E+00", "1.235E+05"},
        {-123456, "#0.000E+00", "-1.235E+05"},
        {0.5, "#0.000E+00", "5.000E-01"},
        {999960, "#0.000E+00", "1.000E+06"},  // the mantissa's carry moves the exponent
        {0, "#0.000E+00", "0.000E+00"},
        {1e100, "0.0E+00", "1.0E+100"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {12345, "0.00E-00", "1.23E04"},  // "E-" writes only a minus
        {0.012345, "0.00E-00", "1.23E-02"},
        {1500, "0.0E+0 rpm", "1.5E+3 rpm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected)
            << c.value << " in \"" << c.pattern << "\"";
    }
}

TEST(FormatValueTest, ChoosesPictureByMagnitude) {
    struct Case {
        double value;
        const char* expected;
    };
    // Sizes below 0.00001 show as zero. Decimals then fall from four below 1 to none at 1000, and
    // from 100000 the scientific form takes over. The picture is chosen before rounding: 0.99996
    // keeps the four decimals of its range and gives 1.0000, not 1.000.
    const std::vector<Case> cases = {
        {0, " 0.00"},          {0.000009, " 0.00"},     {-0.000009, " 0.00"},
        {0.00001, ".0000"},    {0.35, ".3500"},         {0.99996, "1.0000"},
        {1, "1.000"},          {2.5, "2.500"},          {-2.5, "-2.500"},
        {9.9996, "10.000"},    {12.345, "12.35"},       {123.44, "123.4"},
        {1000, "1000."},       {1800, "1800."},         {99999.4, "99999."},
        {100000, "1.000E+05"}, {-250000, "-2.500E+05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatValue(c.value), c.expected) << c.value;
    }
}

TEST(FormatValueTest, FormatsNumericTextAndKeepsOtherText) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only text that is a number as a whole is formatted; a unit, a thousands comma or a hex
    // prefix leaves it as typed. 1e999 is too large for a double and is kept as well, rather than
    // shown as Inf.
    const std::vector<Case> cases = {
        {"12.5", "12.50"},    {" 8", "8.000"},    {"-2.5", "-2.500"}, {"+2.5", "2.500"},
        {"1e5", "1.000E+05"}, {"", ""},           {"abc", "abc"},     {"12.5 mm", "12.5 mm"},
        {"inf", "inf"},       {"nan", "nan"},     {"1,800", "1,800"}, {"0x10", "0x10"},
        {"--2", "--2"},       {"1e999", "1e999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatValue(std::string_view(c.text)), c.expected) << '"' << c.text << '"';
    }
}

TEST(FormatHelpersTest, AnglesAndCounts) {
    EXPECT_EQ(FormatAngle(45), "  045");
    // Rounding up to 360 is not wrapped round to 000.
    EXPECT_EQ(FormatAngle(359.6), "  360");
    EXPECT_EQ(FormatAngle(7.5), "  008");
    // For use inside a sentence: the same three digits without the two leading spaces.
    EXPECT_EQ(FormatAngleInText(45), "045");
    EXPECT_EQ(FormatAngleInText(359.6), "360");
    // A count of zero leaves its field blank.
    EXPECT_EQ(FormatCount(0), "");
    EXPECT_EQ(FormatCount(7), "7");
    EXPECT_EQ(FormatCount(-5), "-5");
    EXPECT_EQ(FormatCount(2147483647L), "2147483647");
}

TEST(FormatHelpersTest, StrGivesShortestFormWithSignColumn) {
    struct Case {
        double value;
        const char* expected;
    };
    // Positive numbers and zero have a space where the minus would be. 0.1 + 0.2 needs 17 digits
    // to read back as the same double, whereas 0.1 needs one. Negative zero shows no minus.
    const std::vector<Case> cases = {
        {8, " 8"},
        {-2.5, "-2.5"},
        {0.5, " 0.5"},
        {0.1, " 0.1"},
        {0.1 + 0.2, " 0.30000000000000004"},
        {0, " 0"},
        {-0.0, " 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str(c.value), c.expected) << c.value;
    }
}

TEST(FormatHelpersTest, NonFiniteValuesStayReadable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatValue(nan), "NaN");
    EXPECT_EQ(FormatValue(inf), "Inf");
    EXPECT_EQ(FormatValue(-inf), "-Inf");
    // The picture is ignored, so its leading spaces are missing here.
    EXPECT_EQ(FormatPattern(-inf, "  000"), "-Inf");
    EXPECT_EQ(Str(nan), " NaN");
    EXPECT_EQ(Str(inf), " Inf");
    EXPECT_EQ(Str(-inf), "-Inf");
}

TEST(FormatHelpersTest, DecimalPointIgnoresLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because later setlocale calls may overwrite the returned text.
    std::string saved = previous ? previous : "C";
    bool found = false;
    // Systems name their locales differently; the first one installed is used.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            found = true;
            break;
        }
    }
    // Nothing needs restoring on this path, since a failed setlocale leaves the locale unchanged.
    if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(FormatValue(2.5), "2.500");
    // Covers reading as well: a parser that followed the locale would stop at the point.
    EXPECT_EQ(FormatValue(std::string_view("12.5")), "12.50");
    EXPECT_EQ(Str(0.5), " 0.5");
    // The locale is shared by the whole process. The checks above are EXPECTs, so this line is
    // reached even when one fails.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberParseTest, TellsANumberTooLargeForADoubleFromZero) {
    // Only the number at the start counts, so leading spaces and a unit do no harm. Zero times any
    // power is zero, 1e-999 is too small rather than too large, and 1e308 lies just under the
    // limit of about 1.8e308. "1e" has no exponent digits and reads as 1.
    const std::pair<const char*, bool> cases[] = {
        {"1e999", true},   {"-2.5E+400", true}, {" 7e309 mm", true}, {"0e999", false},
        {"1e-999", false}, {"1e308", false},    {"12", false},       {"abc", false},
        {"", false},       {"1e", false},
    };
    for (const auto& [text, overflows] : cases) {
        EXPECT_EQ(LeadingNumberOverflows(text), overflows) << text;
    }
    EXPECT_TRUE(LeadingNumberOverflows(std::string(400, '9')));  // no exponent, 400 digits
}

}  // namespace
}  // namespace veltrim
