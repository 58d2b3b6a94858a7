// The unbalance-tolerance calculator.

#include "toolkit/unbalance_tolerance.h"

#include "core/number_format.h"
#include "core/number_parse.h"
#include "toolkit/calc_step.h"

namespace veltrim {

// With unit factors of 1, a weight of 1000, a speed of 1000 and a grade of 2.5 give 1000 * 5.9 *
// 2.5 / 1000 = 14.75 for rigid frames and 0.4 of that, 5.9, for flexible ones.
UnbalanceToleranceResult CalcUnbalanceTolerance(const UnbalanceToleranceInputs& in,
                                                const ToolkitSettings& settings) {
    float w = 0, n = 0, g = 0, u = 0, l = 0;
    CalcStep(w, LeadingNumber(in.rotorWeight) / SelectedRotorWeightFactor(settings));
    CalcStep(n, LeadingNumber(in.speed));
    g = SelectedBalanceGradeValue(settings);
    // 5.9 rather than the textbook 6.015 keeps the figures the operators know.
    CalcStep(u, static_cast<double>(w) * 5.9 * g / n);
    // Unbalance is a weight times a length, so both output factors apply.
    CalcStep(u, static_cast<double>(u) * SelectedLengthFactor(settings) *
                    SelectedWeightFactor(settings));
    // Taken from the converted limit, so it is already in the output units.
    CalcStep(l, u * 0.4);
    const std::string units = " " + std::string(SelectedWeightUnit(settings)) + "-" +
                              std::string(SelectedLengthUnit(settings));
    return {"Upper Limit Rigid Frames:  " + FormatValue(u) + units,
            "Lower Limit Flexible Frames:  " + FormatValue(l) + units};
}

std::string BalanceGradeExampleText(const ToolkitSettings& settings) {
    return std::string(SelectedBalanceGradeExample(settings));
}

}  // namespace veltrim
