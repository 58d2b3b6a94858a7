#pragma once

// The drill-bit calculators: the weight a drilled hole removes, point included, and the depth that
// removes a given weight.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

// The four drill boxes' accepted values, in the units selected when they were entered.
struct DrillState {
    float drillDiaFindDepth = 0;
    float drillWeightFindDepth = 0;
    float drillDiaFindWeight = 0;
    float drillDepthFindWeight = 0;
};

// The start values of the state, and so of the drill boxes, for each length unit.
inline constexpr DrillState kInchDrillDefaults{0.5f, 1, 0.5f, 1};
inline constexpr DrillState kCentimetreDrillDefaults{1, 10, 1, 2};

// The start values for the length unit in force: inches or centimetres.
void SetDrillDefaults(const ToolkitSettings& settings, DrillState& state);

// The drill box of that name's field of the state, or nullptr for another name.
float* DrillStateField(DrillState& state, const std::string& boxName);

struct DrillDepthResult {
    std::string depth;  // lines separated by a single CR
};

DrillDepthResult CalcDrillDepth(const DrillState& state, const ToolkitSettings& settings,
                                float materialDensity);

struct DrillWeightResult {
    std::string weight;  // lines separated by a single CR
};

DrillWeightResult CalcDrillWeight(const DrillState& state, const ToolkitSettings& settings,
                                  float materialDensity);

}  // namespace veltrim
