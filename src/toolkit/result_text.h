#pragma once

// How the toolkit calculators write a weight, a length or an angle into a result label.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

// A weight worked out in ounces, shown in the selected weight unit: "36.60 oz".
std::string WeightResultText(float ounces, const ToolkitSettings& settings);

// A length worked out in inches, shown in the selected length unit: "5.176 in".
std::string LengthResultText(float inches, const ToolkitSettings& settings);

// Whole degrees in the angle pattern, with the degree sign: "  045°".
std::string AngleResultText(float degrees);

}  // namespace veltrim
