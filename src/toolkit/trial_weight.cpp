// The trial-weight calculator.

#include "toolkit/trial_weight.h"

#include <cmath>

#include "core/number_format.h"
#include "core/number_parse.h"
#include "toolkit/calc_step.h"

namespace veltrim {

// Works in base units and converts at the ends: inputs are divided by their unit factors, the
// result is multiplied by its own. With factors of 1, a weight of 100 at radius 10 and 1000 RPM
// gives 5 / 1.77 / 10, about 0.28.
TrialWeightResult CalcTrialWeight(const TrialWeightInputs& in, const ToolkitSettings& settings) {
    float w = 0, r = 0, n = 0, k = 0, x = 0, t = 0;
    CalcStep(w, LeadingNumber(in.rotorWeight) / SelectedRotorWeightFactor(settings));
    CalcStep(r, static_cast<float>(LeadingNumber(in.radius)) /
                    static_cast<double>(SelectedLengthFactor(settings)));
    CalcStep(n, LeadingNumber(in.speed));
    // 1.77 lbf is what one ounce at one inch pulls at 1000 RPM.
    CalcStep(k, std::pow(n / 1000.0, 2) * 1.77);
    // The pull aimed for, 5 % of the rotor's weight.
    CalcStep(x, w * 0.05);
    CalcStep(t, static_cast<double>(x) / k / r);
    CalcStep(t, static_cast<double>(t) * SelectedWeightFactor(settings));
    return {FormatValue(t) + " " + std::string(SelectedWeightUnit(settings))};
}

}  // namespace veltrim
