// The resultant-weight calculator.

#include "toolkit/resultant_weight.h"

#include <cmath>

#include "balance/vectors.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "toolkit/calc_step.h"
#include "toolkit/result_text.h"

namespace veltrim {

ResultantResult CalcResultant(const std::vector<ResultantRow>& rows,
                              const ToolkitSettings& settings) {
    float x = 0, y = 0, r = 0, theta = 0, m = 0;
    for (const ResultantRow& row : rows) {
        float w = 0, a = 0;
        CalcStep(w, LeadingNumber(row.weight));
        CalcStep(a, LeadingNumber(row.angle));
        CalcStep(x, x + w * std::cos(a * kPi / 180.0));
        CalcStep(y, y + w * std::sin(a * kPi / 180.0));
    }
    CalcStep(r, std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
    // The small offset keeps a vector on the vertical axis from dividing by zero. The half-plane
    // test takes the same offset X as the arctangent: rounding leaves X of a vector pointing
    // straight down a tiny negative number, which the offset outweighs.
    const double offsetX = x + 0.000001;
    if (offsetX != 0) CalcStep(theta, std::atan(y / offsetX) * 180.0 / kPi);
    if (offsetX < 0) CalcStep(theta, theta + 180.0);
    if (theta < 0) CalcStep(theta, theta + 360.0);

    ResultantResult out;
    m = r;
    std::vector<float> weights;
    for (const ResultantRow& row : rows) {
        float w = 0, a = 0;
        CalcStep(w, LeadingNumber(row.weight));
        CalcStep(a, std::floor(LeadingNumber(row.angle)));
        if (w > m) m = w;
        weights.push_back(w);
        out.vectorDots.push_back({a, 0});
    }
    for (std::size_t i = 0; i < weights.size(); ++i)
        CalcStep(out.vectorDots[i].sizeFraction, std::sqrt(weights[i] / static_cast<double>(m)));
    if (rows.size() >= 3) {
        out.hasResultantDot = true;
        out.resultantDot.angle = theta;
        CalcStep(out.resultantDot.sizeFraction, std::sqrt(r / static_cast<double>(m)));
    }
    out.total = "Total Weight: " + FormatValue(r) + " " +
                std::string(SelectedWeightUnit(settings)) +
                "\r\nAt Angle Of: " + AngleResultText(theta);
    return out;
}

}  // namespace veltrim
