// The drill-bit calculators.

#include "toolkit/drill_bit.h"

#include <cmath>

#include "balance/vectors.h"
#include "core/number_format.h"
#include "toolkit/calc_step.h"
#include "toolkit/result_text.h"

namespace veltrim {
namespace {

// Height of a 118-degree drill point per unit of bit radius.
constexpr double kPointHeightPerRadius = 0.6009;

std::string LengthUnit(const ToolkitSettings& s) { return std::string(SelectedLengthUnit(s)); }
std::string WeightUnit(const ToolkitSettings& s) { return std::string(SelectedWeightUnit(s)); }
// The index is the material selector's, which is filled from Materials in the same order.
std::string MaterialName(const ToolkitSettings& s) {
    return std::string(Materials.at(s.MaterialIndex));
}

}  // namespace

// Replaces all four fields at once; any LengthEU other than 1 gets the inch set. The dialog calls
// it while loading, before the drill calculators first run, because they take their inputs from
// this state.
void SetDrillDefaults(const ToolkitSettings& settings, DrillState& state) {
    state = settings.LengthEU == 1 ? kCentimetreDrillDefaults : kInchDrillDefaults;
}

// The pointer leads into the caller's state. The dialog writes a box's accepted value through it;
// null tells it that the box has no drill field.
float* DrillStateField(DrillState& state, const std::string& boxName) {
    if (boxName == "DB_txtDIA1") return &state.drillDiaFindDepth;
    if (boxName == "DB_txtWT") return &state.drillWeightFindDepth;
    if (boxName == "DB_txtDIA2") return &state.drillDiaFindWeight;
    if (boxName == "DB_txtDepth") return &state.drillDepthFindWeight;
    return nullptr;
}

// Works back from weight to depth: the hole is a cone until the whole point is in, and a cylinder
// beyond that, so the weight is first compared with the full point's.
DrillDepthResult CalcDrillDepth(const DrillState& state, const ToolkitSettings& settings,
                                float materialDensity) {
    float d = 0, r = 0, h = 0, w = 0, tipWeight = 0, depth = 0;
    CalcStep(d, static_cast<double>(state.drillDiaFindDepth) / SelectedLengthFactor(settings));
    CalcStep(r, d / 2.0);
    CalcStep(h, r * kPointHeightPerRadius);
    CalcStep(w, static_cast<double>(state.drillWeightFindDepth) / SelectedWeightFactor(settings));
    CalcStep(tipWeight, 1.0 / 3 * kPi * r * r * h * materialDensity);
    if (w <= tipWeight) {
        // Only the point goes in: a cone as deep as it is wide times the point's ratio.
        CalcStep(depth, std::cbrt(3 * w * kPointHeightPerRadius * kPointHeightPerRadius /
                                  (materialDensity * kPi)));
    } else {
        // The point accounts for h; the weight left over is divided by that of one unit of length
        // at full width.
        CalcStep(depth, h + (w - tipWeight) / (kPi * r * r * materialDensity));
    }
    // The echoed inputs are the stored values, not the converted ones, to match the units printed
    // after them.
    return {"Depth:      " + LengthResultText(depth, settings) + "\r\r" +
            "Diameter:   " + FormatValue(state.drillDiaFindDepth) + " " + LengthUnit(settings) +
            "\r" + "Weight:     " + FormatValue(state.drillWeightFindDepth) + " " +
            WeightUnit(settings) + "\r" + "Material:   " + MaterialName(settings)};
}

DrillWeightResult CalcDrillWeight(const DrillState& state, const ToolkitSettings& settings,
                                  float materialDensity) {
    float d = 0, r = 0, h = 0, depth = 0, v = 0, weight = 0;
    CalcStep(d, static_cast<double>(state.drillDiaFindWeight) / SelectedLengthFactor(settings));
    CalcStep(r, d / 2.0);
    CalcStep(h, r * kPointHeightPerRadius);
    CalcStep(depth,
             static_cast<double>(state.drillDepthFindWeight) / SelectedLengthFactor(settings));
    if (depth <= h) {
        // Only the point goes in.
        CalcStep(v, kPi / 3 * std::pow(depth / kPointHeightPerRadius, 2) * depth);
    } else {
        // With d = 0.5 and depth = 1, r is 0.25 and h about 0.150, so the cylinder holds about
        // 0.1669 and the point 0.0098, together 0.1767. At depth = h both branches give the same
        // volume.
        CalcStep(v, kPi * r * r * (depth - h) + kPi / 3 * r * r * h);
    }
    CalcStep(weight, static_cast<double>(v) * materialDensity);
    return {"Weight:     " + WeightResultText(weight, settings) + "\r\r" +
            "Diameter:   " + FormatValue(state.drillDiaFindWeight) + " " + LengthUnit(settings) +
            "\r" + "Depth:      " + FormatValue(state.drillDepthFindWeight) + " " +
            LengthUnit(settings) + "\r" + "Material:   " + MaterialName(settings)};
}

}  // namespace veltrim
