#pragma once

// The arc-weight calculators: how much a weight bent along an arc (a wrapped wire or strip) acts
// like, and how long an arc of a given weight per length must be to act like a desired weight.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct ArcEffectInputs {
    std::string arcLength;
    std::string arcWeight;
    std::string radius;
};

// When message is not empty the window shows it (information icon, title) and still writes the
// result.
struct ArcEffectResult {
    std::string effectiveWeight;
    std::string message;
    std::string title;
};

ArcEffectResult CalcArcEffect(const ArcEffectInputs& inputs, const ToolkitSettings& settings);

struct ArcDesiredInputs {
    std::string desiredWeight;
    std::string radius;
    std::string weightPerLength;
};

struct ArcDesiredResult {
    std::string arc;
};

// The search for the arc is bounded: when it cannot reach the desired effect (a weight per length
// of 0, say) it shows its last round, with 0 for the values whose steps failed.
ArcDesiredResult CalcArcDesired(const ArcDesiredInputs& inputs, const ToolkitSettings& settings);

}  // namespace veltrim
