#pragma once

// The unbalance-tolerance calculator: the residual unbalance a rotor may keep for its balance
// grade, for rigid and for flexible frames.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct UnbalanceToleranceInputs {
    std::string speed;
    std::string rotorWeight;
};

struct UnbalanceToleranceResult {
    std::string rigidFrameLimit;
    std::string flexibleFrameLimit;
};

UnbalanceToleranceResult CalcUnbalanceTolerance(const UnbalanceToleranceInputs& inputs,
                                                const ToolkitSettings& settings);

// What machines the selected balance grade is meant for, as the tab shows it.
std::string BalanceGradeExampleText(const ToolkitSettings& settings);

}  // namespace veltrim
