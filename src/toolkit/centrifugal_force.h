#pragma once

// The centrifugal-force calculator: the force a weight at a radius produces at a speed.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct CentrifugalForceInputs {
    std::string weight;
    std::string radius;
    std::string speed;
};

struct CentrifugalForceResult {
    std::string force;
};

CentrifugalForceResult CalcForce(const CentrifugalForceInputs& inputs,
                                 const ToolkitSettings& settings);

}  // namespace veltrim
