#pragma once

// The rule the toolkit calculators share for arithmetic that fails: a step whose result is not a
// finite 32-bit float (division by zero, overflow, an impossible inverse trigonometric argument)
// is skipped and leaves its result as it was, so a calculator always shows something.

#include <cmath>
#include <limits>
#include <string_view>

namespace veltrim {

// The degree sign of result labels, in the UTF-8 the windows take their texts in.
inline constexpr std::string_view kToolkitDegreeSign = "\xC2\xB0";

// Stores value, formed in double precision, into result as a float unless it is not finite.
inline void CalcStep(float& result, double value) {
    const float rounded = static_cast<float>(value);
    if (std::isfinite(rounded)) result = rounded;
}

// The sine of an angle in degrees, taken as exactly 0 where it is 0 to a float's precision:
// sin(180 degrees) in double is 1.2e-16, and dividing by it would give an absurd weight where a
// division by zero gives the skipped step.
inline double DivisorSine(double degrees) {
    const double sine = std::sin(degrees * 3.14159265358979323846 / 180.0);
    return std::abs(sine) < std::numeric_limits<float>::epsilon() ? 0.0 : sine;
}

}  // namespace veltrim
