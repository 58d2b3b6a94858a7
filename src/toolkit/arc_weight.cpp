// The arc-weight calculators.

#include "toolkit/arc_weight.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "balance/vectors.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "toolkit/calc_step.h"
#include "toolkit/result_text.h"

namespace veltrim {
namespace {

// Degrees per radian as the arc calculators have always used it.
constexpr double kDegreesPerRadian = 57.29;

// An arc bent further than this stops looking like a single weight.
constexpr float kLongestArc = 170;
// Where the desired-effect search holds an arc that has reached kLongestArc.
constexpr float kHeldArc = 169;

// The search stops within half a percent below the desired effect.
constexpr double kCloseEnough = 0.995;

// Neither search loop is sure to end: a weight per length of 0 leaves every round's effect at 0,
// which never comes near the desired one. A converging search needs a few dozen rounds, so these
// bounds only stop a search that cannot succeed.
constexpr int kMaxArcRounds = 1000;
constexpr int kMaxWeightRounds = 1000;

// The chord-to-arc ratio of an arc of theta degrees: how much of its weight an arc puts to work.
void ArcRatio(float& k, float theta) {
    CalcStep(k, 360 * std::sin(theta * kPi / 180 / 2) / (theta * kPi));
}

// The weight per length is taken at the 7 significant digits its text form would hold.
float RoundToSevenDigits(float value) {
    if (!std::isfinite(value) || value == 0) return value;
    char text[32];
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(value));
    return static_cast<float>(std::strtod(text, nullptr));
}

}  // namespace

ArcEffectResult CalcArcEffect(const ArcEffectInputs& in, const ToolkitSettings& settings) {
    float l = 0, r = 0, w = 0, theta = 0, k = 0, e = 0;
    CalcStep(l, LeadingNumber(in.arcLength) / SelectedLengthFactor(settings));
    CalcStep(r, LeadingNumber(in.radius) / SelectedLengthFactor(settings));
    CalcStep(w, LeadingNumber(in.arcWeight) / SelectedWeightFactor(settings));
    CalcStep(theta, static_cast<double>(l) / r * kDegreesPerRadian);
    ArcEffectResult labels;
    if (theta > kLongestArc) {
        labels.message = "Arc is greater than 170" + std::string(kToolkitDegreeSign);
        labels.title = "Calculating effect of weight added...";
    }
    ArcRatio(k, theta);
    CalcStep(e, static_cast<double>(w) * k);
    labels.effectiveWeight = "Effective Weight:   " + WeightResultText(std::fabs(e), settings) +
                             "\r\n\r\nDegrees of Arc:     " + AngleResultText(theta);
    return labels;
}

ArcDesiredResult CalcArcDesired(const ArcDesiredInputs& in, const ToolkitSettings& settings) {
    float d = 0, r = 0, q = 0, p = 0, l = 0, theta = 0, k = 0, e = 0, arcWeight = 0;
    CalcStep(d, LeadingNumber(in.desiredWeight) / SelectedWeightFactor(settings));
    CalcStep(r, LeadingNumber(in.radius) / SelectedLengthFactor(settings));
    CalcStep(q, LeadingNumber(in.weightPerLength) * SelectedLengthFactor(settings) /
                    SelectedWeightFactor(settings));
    p = RoundToSevenDigits(q);
    CalcStep(l, static_cast<double>(d) / p);
    // Lengthen the arc until it acts like the desired weight.
    for (int round = 0; round < kMaxArcRounds; ++round) {
        CalcStep(theta, static_cast<double>(l) / r * kDegreesPerRadian);
        if (theta >= kLongestArc) {
            // The arc may not grow any further: hold it and make it heavier per length instead.
            theta = kHeldArc;
            CalcStep(l, kHeldArc * static_cast<double>(r) / kDegreesPerRadian);
            ArcRatio(k, kHeldArc);
            for (int weightRound = 0; weightRound < kMaxWeightRounds; ++weightRound) {
                CalcStep(e, static_cast<double>(k) * l * p);
                CalcStep(p, static_cast<double>(p) * d / e);
                if (e >= kCloseEnough * d) break;
            }
        }
        ArcRatio(k, theta);
        CalcStep(e, static_cast<double>(k) * l * p);
        if (e >= kCloseEnough * d) break;
        CalcStep(l, static_cast<double>(l) * d / e);
    }
    CalcStep(arcWeight, static_cast<double>(l) * p);
    ArcDesiredResult labels;
    labels.arc = "Arc Length:         " + LengthResultText(l, settings) +
                 "\r\nWeight of Arc:      " + WeightResultText(arcWeight, settings) +
                 "\r\nEffective Weight:   " + WeightResultText(e, settings) +
                 "\r\nDegrees of Arc:     " + AngleResultText(theta);
    return labels;
}

}  // namespace veltrim
