// The centrifugal-force calculator.

#include "toolkit/centrifugal_force.h"

#include <cmath>

#include "core/number_format.h"
#include "core/number_parse.h"
#include "toolkit/calc_step.h"

namespace veltrim {

// Parses the texts, divides weight and radius by the selected unit factors to get ounces and
// inches, and scales the reference pull by speed squared. For 2 oz at 3 in and 2000 RPM that is 4
// * 1.77 * 2 * 3 = 42.48 lbf before the force factor. A skipped step leaves 0.
CentrifugalForceResult CalcForce(const CentrifugalForceInputs& in,
                                 const ToolkitSettings& settings) {
    float m = 0, r = 0, n = 0, f = 0;
    CalcStep(m, static_cast<float>(LeadingNumber(in.weight)) /
                    static_cast<double>(SelectedWeightFactor(settings)));
    CalcStep(r, static_cast<float>(LeadingNumber(in.radius)) /
                    static_cast<double>(SelectedLengthFactor(settings)));
    CalcStep(n, LeadingNumber(in.speed));
    // 1.77 lbf is what one ounce at one inch pulls at 1000 RPM.
    CalcStep(f, std::pow(n / 1000.0, 2) * 1.77 * m * r / SelectedForceFactor(settings));
    return {FormatValue(f) + " " + std::string(SelectedForceUnit(settings))};
}

}  // namespace veltrim
