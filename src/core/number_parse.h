#pragma once

#include <optional>
#include <string_view>

namespace veltrim {

// What every entry that takes numbers says to a text it cannot read as one.
inline constexpr std::string_view kNotANumberMessage = "The value is not a number.";

// A text that is one number (blanks around it and a leading sign allowed), else nothing.
std::optional<double> ParseNumber(std::string_view text);

// The number a text begins with, after leading blanks; 0 when it begins with none. Entry boxes
// read their text this way, so "12 mm" is 12 and "abc" is 0.
double LeadingNumber(std::string_view text);

// Whether the number a text begins with is too large for a double ("1e999"), which LeadingNumber
// reads as 0; a number too small to hold ("1e-999") is 0 indeed and does not count.
bool LeadingNumberOverflows(std::string_view text);

}  // namespace veltrim
