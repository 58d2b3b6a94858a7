#pragma once

// The arc-weight calculators: how much a weight bent along an arc (a wrapped wire or strip) acts
// like, and how long an arc of a given weight per length must be to act like a desired weight.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct ArcEffectInputs {
    std::string EWA_txtLength;
    std::string EWA_txtWeight;
    std::string EWA_txtRadius;
};

// When message is not empty the window shows it (information icon, title) and still writes the
// result.
struct ArcEffectLabels {
    std::string EWA_lblResult1;
    std::string message;
    std::string title;
};

ArcEffectLabels CalcArcEffect(const ArcEffectInputs& inputs, const ToolkitSettings& settings);

struct ArcDesiredInputs {
    std::string EWA_txtDWeight;
    std::string EWA_txtDRadius;
    std::string EWA_txtWtPerLen;
};

struct ArcDesiredLabels {
    std::string EWA_lblResult2;
};

// The search for the arc is bounded: when it cannot reach the desired effect (a weight per length
// of 0, say) it shows its last round, with 0 for the values whose steps failed.
ArcDesiredLabels CalcArcDesired(const ArcDesiredInputs& inputs, const ToolkitSettings& settings);

}  // namespace veltrim
