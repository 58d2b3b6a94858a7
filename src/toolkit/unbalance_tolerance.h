#pragma once

// The unbalance-tolerance calculator: the residual unbalance a rotor may keep for its balance
// grade, for rigid and for flexible frames.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct UnbalanceToleranceInputs {
    std::string UT_txtRotorRPM;
    std::string UT_txtRotorWeight;
};

struct UnbalanceToleranceLabels {
    std::string UT_lblUpper;
    std::string UT_lblLower;
};

UnbalanceToleranceLabels CalcUnbalanceTolerance(const UnbalanceToleranceInputs& inputs,
                                                const ToolkitSettings& settings);

// The caption of UT_lblBGrades: the example text of the selected grade.
std::string BalanceGradeExampleText(const ToolkitSettings& settings);

}  // namespace veltrim
