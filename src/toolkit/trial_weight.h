#pragma once

// The trial-weight calculator: the weight that, at a radius and speed, pulls with 5 % of the
// rotor's weight.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct TrialWeightInputs {
    std::string rotorWeight;  // rotor weight
    std::string radius;
    std::string speed;
};

struct TrialWeightResult {
    std::string trialWeight;
};

TrialWeightResult CalcTrialWeight(const TrialWeightInputs& inputs, const ToolkitSettings& settings);

}  // namespace veltrim
