#pragma once

// The centrifugal-force calculator: the force a weight at a radius produces at a speed.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct CentrifugalForceInputs {
    std::string CF_txtWeight;
    std::string CF_txtRadius;
    std::string CF_txtRPM;
};

struct CentrifugalForceLabels {
    std::string CF_lblForce;
};

CentrifugalForceLabels CalcForce(const CentrifugalForceInputs& inputs,
                                 const ToolkitSettings& settings);

}  // namespace veltrim
