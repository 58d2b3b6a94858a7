#pragma once

// Turns numbers into the texts the operator sees, so that every window and report shows a value
// with the same digits, rounding and decimal point.

#include <string>
#include <string_view>

namespace veltrim {

// Picture format: "0" a digit always shown, "#" a digit shown only when significant, "." the
// decimal point, "E+00"/"E-00" a signed exponent of at least as many digits as zeros, any other
// character a literal. "E+" always writes the exponent's sign, "E-" only a minus.
// Rounding is half away from zero on the value's 15-significant-digit decimal form, so a value
// typed as 12.345 rounds up even though its binary form lies just below. Integer digits beyond the
// placeholders go in front of the leftmost one. The decimal point is a period in every locale.
// NaN and infinities come back as "NaN", "Inf" and "-Inf".
std::string FormatPattern(double value, std::string_view pattern);

// The shared format whose picture depends on the magnitude: fixed decimals up to 100000,
// scientific beyond, and " 0.00" for anything below 0.00001.
std::string FormatValue(double value);

// A text holding a number (blanks around it and a leading sign allowed) is formatted as above;
// any other text comes back unchanged.
std::string FormatValue(std::string_view text);

// Three-digit whole degrees behind two blanks: "  045".
std::string FormatAngle(double degrees);

// The same angle without the leading blanks, for an angle followed by more text: "045".
std::string FormatAngleInText(double degrees);

// A count without leading blanks or zeros; zero shows as an empty text.
std::string FormatCount(long value);

// The shortest decimal form that reads back to the same double, behind a blank when not negative
// and behind "-" when negative.
std::string Str(double value);

}  // namespace veltrim
