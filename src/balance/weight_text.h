#pragma once

// How a weight or an influence coefficient is written for the operator: magnitude in the shared
// number format, " @ ", whole degrees and the degree sign. The report writes Windows-1252 bytes and
// the windows UTF-8, so the degree sign is the caller's.

#include <string>
#include <string_view>

#include "balance/vectors.h"

namespace veltrim {

inline constexpr std::string_view kDegreeCp1252 = "\xB0";
inline constexpr std::string_view kDegreeUtf8 = "\xC2\xB0";
inline constexpr std::string_view kPlusMinusCp1252 = "\xB1";
inline constexpr std::string_view kPlusMinusUtf8 = "\xC2\xB1";
inline constexpr std::string_view kMiddleDotCp1252 = "\xB7";
inline constexpr std::string_view kMiddleDotUtf8 = "\xC2\xB7";

// "6.373 @ 036°"
std::string WeightText(const PolarVector& weight, std::string_view degree);

// "6.373 g @ 036°": the same with the weight's unit (or a reading's) after the magnitude.
std::string WeightText(const PolarVector& weight, std::string_view unit, std::string_view degree);

// "n/a @ n/a°": stands in for a number that cannot be formed, so one bad value never cuts a
// report short.
std::string UnavailableWeight(std::string_view degree);

// The operator reads a coefficient as the weight per unit of reading, hence the reciprocal; a
// coefficient of magnitude 0 has none and shows "n/a" before its angle.
std::string CoefficientText(const ComplexValue& coefficient, std::string_view degree);

}  // namespace veltrim
