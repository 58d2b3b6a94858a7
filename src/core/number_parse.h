#pragma once

#include <optional>
#include <string_view>

namespace veltrim {

// A text that is one number (blanks around it and a leading sign allowed), else nothing.
std::optional<double> ParseNumber(std::string_view text);

// The number a text begins with, after leading blanks; 0 when it begins with none. Entry boxes
// read their text this way, so "12 mm" is 12 and "abc" is 0.
double LeadingNumber(std::string_view text);

}  // namespace veltrim
