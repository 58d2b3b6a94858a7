#pragma once

// The split-weight calculators: one balance weight divided between two other positions, either a
// spread angle apart or at two absolute angles. Weights stay in the unit they were entered in.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct SplitSpreadInputs {
    std::string SW_txtWeight1;
    std::string SW_txtSpreadAngle;
    std::string SW_txtClosestAngle;
};

struct SplitSpreadLabels {
    std::string SW_lblNear;
    std::string SW_lblFar;
};

SplitSpreadLabels CalcSplitSpread(const SplitSpreadInputs& inputs, const ToolkitSettings& settings);

struct SplitUpperLowerInputs {
    std::string SW_txtWeight2;
    std::string SW_txtEffectAngle;
    std::string SW_txtUpperAngle;
    std::string SW_txtLowerAngle;
};

// When message is not empty the labels are empty and must not be written: the window shows the
// message (information icon, title) and keeps the labels' previous texts.
struct SplitUpperLowerLabels {
    std::string SW_lblUpper;
    std::string SW_lblLower;
    std::string message;
    std::string title;
};

SplitUpperLowerLabels CalcSplitUpperLower(const SplitUpperLowerInputs& inputs,
                                          const ToolkitSettings& settings);

}  // namespace veltrim
