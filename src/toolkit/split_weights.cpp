// The split-weight calculators.

#include "toolkit/split_weights.h"

#include <cmath>

#include "balance/vectors.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "toolkit/calc_step.h"
#include "toolkit/result_text.h"

namespace veltrim {
namespace {

double Radians(float degrees) { return degrees * kPi / 180.0; }

}  // namespace

SplitSpreadResult CalcSplitSpread(const SplitSpreadInputs& in, const ToolkitSettings& settings) {
    float w = 0, s = 0, c = 0, nearW = 0, farW = 0;
    CalcStep(w, LeadingNumber(in.weight) / SelectedWeightFactor(settings));
    CalcStep(s, LeadingNumber(in.spreadAngle));
    CalcStep(c, LeadingNumber(in.closestAngle));
    CalcStep(nearW, w * std::sin(Radians(s - c)) / DivisorSine(s));
    CalcStep(farW, w * std::sin(Radians(c)) / DivisorSine(s));
    return {WeightResultText(nearW, settings), WeightResultText(farW, settings)};
}

SplitUpperLowerResult CalcSplitUpperLower(const SplitUpperLowerInputs& in,
                                          const ToolkitSettings& settings) {
    float w = 0, e = 0, u = 0, l = 0, d = 0, lower = 0, upper = 0;
    CalcStep(w, LeadingNumber(in.weight) / SelectedWeightFactor(settings));
    CalcStep(e, LeadingNumber(in.weightAngle));
    CalcStep(u, LeadingNumber(in.upperAngle));
    CalcStep(l, LeadingNumber(in.lowerAngle));
    // A span that crosses 0 degrees is measured the long way round from the lower angle.
    if (l > u) CalcStep(u, u + 360.0);
    if (l > e) CalcStep(e, e + 360.0);
    CalcStep(d, u - l);
    if (d == 0) {
        return {"", "", "Upper and Lower Angles cannot be the same.",
                "Calculating weight distribution...."};
    }
    // Angles a whole turn apart are the same position: their sine is 0 like that of equal ones.
    CalcStep(lower, w * std::sin(Radians(u - e)) / DivisorSine(d));
    CalcStep(upper, w * std::sin(Radians(e - l)) / DivisorSine(d));
    return {WeightResultText(upper, settings), WeightResultText(lower, settings), "", ""};
}

}  // namespace veltrim
