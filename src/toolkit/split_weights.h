#pragma once

// The split-weight calculators: one balance weight divided between two other positions, either a
// spread angle apart or at two absolute angles. Weights stay in the unit they were entered in.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct SplitSpreadInputs {
    std::string weight;
    std::string spreadAngle;
    std::string closestAngle;
};

struct SplitSpreadResult {
    std::string nearWeight;
    std::string farWeight;
};

SplitSpreadResult CalcSplitSpread(const SplitSpreadInputs& inputs, const ToolkitSettings& settings);

struct SplitUpperLowerInputs {
    std::string weight;
    std::string weightAngle;
    std::string upperAngle;
    std::string lowerAngle;
};

// When message is not empty the labels are empty and must not be written: the window shows the
// message (information icon, title) and keeps the labels' previous texts.
struct SplitUpperLowerResult {
    std::string upperWeight;
    std::string lowerWeight;
    std::string message;
    std::string title;
};

SplitUpperLowerResult CalcSplitUpperLower(const SplitUpperLowerInputs& inputs,
                                          const ToolkitSettings& settings);

}  // namespace veltrim
