#pragma once

// The rule the toolkit calculators share for arithmetic that fails: a step whose result is not a
// finite 32-bit float (division by zero, overflow, an impossible inverse trigonometric argument)
// is skipped and leaves its result as it was, so a calculator always shows something.

#include <cmath>
#include <string_view>

namespace veltrim {

// The degree sign of result labels, in the UTF-8 the windows take their texts in.
inline constexpr std::string_view kToolkitDegreeSign = "\xC2\xB0";

// Stores value, formed in double precision, into result as a float unless it is not finite.
inline void CalcStep(float& result, double value) {
    const float rounded = static_cast<float>(value);
    if (std::isfinite(rounded)) result = rounded;
}

}  // namespace veltrim
