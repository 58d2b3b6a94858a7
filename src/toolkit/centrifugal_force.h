#pragma once

// The centrifugal-force calculator: the force a weight at a radius produces at a speed.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct CentrifugalForceInputs {
    std::string CF_txtWeight = "8.000";
    std::string CF_txtRadius = "10.00";
    std::string CF_txtRPM = "1800.";
};

struct CentrifugalForceLabels {
    std::string CF_lblForce;
};

CentrifugalForceLabels CalcForce(const CentrifugalForceInputs& inputs,
                                 const ToolkitSettings& settings);

}  // namespace veltrim
