// The runout-subtraction calculator.

#include "toolkit/runout_subtraction.h"

#include <cmath>

#include "balance/vectors.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "toolkit/calc_step.h"
#include "toolkit/result_text.h"

namespace veltrim {

RunoutSubtractionResult CalcRunout(const RunoutSubtractionInputs& in) {
    float a1 = 0, p1 = 0, a2 = 0, p2 = 0, q1 = 0, q2 = 0, x = 0, y = 0, a3 = 0, p3 = 0;
    CalcStep(a1, LeadingNumber(in.measuredAmplitude));
    CalcStep(p1, LeadingNumber(in.measuredPhase));
    CalcStep(a2, LeadingNumber(in.slowRollAmplitude));
    CalcStep(p2, LeadingNumber(in.slowRollPhase));
    // Half a turn added to V2 turns the sum into V1 - V2.
    CalcStep(q2, (p2 + 180.0) * kPi / 180.0);
    CalcStep(q1, p1 * kPi / 180.0);
    CalcStep(x, a2 * std::cos(q2) + a1 * std::cos(q1));
    CalcStep(y, a2 * std::sin(q2) + a1 * std::sin(q1));
    CalcStep(a3, std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
    // The small offset keeps a vector on the vertical axis from dividing by zero.
    const double offsetX = x + 0.000001;
    if (offsetX != 0) CalcStep(p3, std::atan(y / offsetX) * 180.0 / kPi);
    // The half-plane is decided on the offset X the arctangent saw: a vector on the vertical axis
    // has an X of float rounding noise, and testing that noise would turn 90 into 270.
    if (offsetX < 0) CalcStep(p3, p3 + 180.0);
    if (p3 < 0) CalcStep(p3, p3 + 360.0);
    return {FormatValue(a3), AngleResultText(p3)};
}

}  // namespace veltrim
