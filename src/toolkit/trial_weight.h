#pragma once

// The trial-weight calculator: the weight that, at a radius and speed, pulls with 5 % of the
// rotor's weight.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct TrialWeightInputs {
    std::string TW_txtWeight;  // rotor weight
    std::string TW_txtRadius;
    std::string TW_txtRPM;
};

struct TrialWeightLabels {
    std::string TW_lblResult;
};

TrialWeightLabels CalcTrialWeight(const TrialWeightInputs& inputs, const ToolkitSettings& settings);

}  // namespace veltrim
