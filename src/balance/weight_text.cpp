/*
 * Turns weights and influence coefficients into operator text, leaving number rounding to the
 * shared formatters and appending the caller's degree bytes unchanged, so one code path serves
 * both encodings.
 */
#include "balance/weight_text.h"

#include "core/number_format.h"

namespace veltrim {
namespace {

constexpr std::string_view kUnavailable = "n/a";

}  // namespace

std::string WeightText(const PolarVector& weight, std::string_view degree) {
    return FormatValue(weight.magnitude) + " @ " + FormatAngleInText(weight.angle) +
           std::string(degree);
}

std::string WeightText(const PolarVector& weight, std::string_view unit, std::string_view degree) {
    return FormatValue(weight.magnitude) + " " + std::string(unit) + " @ " +
           FormatAngleInText(weight.angle) + std::string(degree);
}

std::string UnavailableWeight(std::string_view degree) {
    return std::string(kUnavailable) + " @ " + std::string(kUnavailable) + std::string(degree);
}

// The reciprocal is formed in double from the float32 magnitude so that even the smallest
// magnitude stays finite.
std::string CoefficientText(const ComplexValue& coefficient, std::string_view degree) {
    PolarVector polar;
    try {
        // Finite parts can still fault here: 3e38 and 3e38 give a magnitude near 4.2e38, beyond
        // float32.
        polar = RectToPolar(coefficient);
    } catch (const ArithmeticFault&) {
        return UnavailableWeight(degree);
    }
    // Zero is tested first because dividing by it in double would give infinity, not a fault; a
    // magnitude of 0.5 gives 2.
    const std::string amount =
        polar.magnitude == 0 ? std::string(kUnavailable) : FormatValue(1.0 / polar.magnitude);
    return amount + " @ " + FormatAngleInText(polar.angle) + std::string(degree);
}

}  // namespace veltrim
