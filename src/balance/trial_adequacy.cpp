#include "balance/trial_adequacy.h"

#include <cmath>
#include <complex>

#include "balance/run_reading.h"
#include "balance/weight_geometry.h"
#include "core/number_format.h"

namespace veltrim {
namespace {

std::string WholeNumber(double value) { return FormatPattern(value, "0"); }

}  // namespace

int ReferenceRunSlot(const GlobalValues& g, int plane) {
    for (int earlier = plane - 1; earlier >= 1; --earlier) {
        if (g.Log.Planes[earlier - 1].KeepTrialWeights != kFalse) return earlier;
    }
    return 0;
}

TrialChange AssessTrialRun(const GlobalValues& g, int plane) {
    TrialChange change;
    const BalanceRun& before = g.Log.Runs[ReferenceRunSlot(g, plane)];
    const BalanceRun& after = g.Log.Runs[plane];
    double largestEffect = 0;  // |after - before| / |before| on the most responsive channel
    for (int16_t channel : g.ResponseChannels) {
        const std::complex<double> v0 = RunReading(before, channel);
        const std::complex<double> v1 = RunReading(after, channel);
        if (std::abs(v0) == 0 || std::abs(v1) == 0) continue;
        const double percent = 100 * std::abs(std::abs(v1) - std::abs(v0)) / std::abs(v0);
        const double degrees = std::abs(std::arg(v1 / v0)) * 180 / kPi;
        const double effect = std::abs(v1 - v0) / std::abs(v0);
        if (change.channel == 0 || effect > largestEffect) {
            change.channel = channel;
            change.amplitudePercent = percent;
            change.phaseDegrees = degrees;
            largestEffect = effect;
        }
        if (percent >= kAdequateChangePercent || degrees >= kAdequateChangeDegrees) {
            change.adequate = true;
        }
        if (effect > kRiskyChangeTimes) change.risky = true;
    }
    // The weight's effect grows in proportion to the weight: scaled so that the effect on the most
    // responsive channel is 30 % of the amplitude before.
    if (!change.adequate && largestEffect > 0) {
        const double weight = EffectiveWeight(g.Log.Planes[plane - 1]).polar.magnitude;
        change.suggestedWeight = weight * kAdequateChangePercent / (100 * largestEffect);
    }
    return change;
}

std::string TrialChangeWarning(int plane, const TrialChange& change, std::string_view degree) {
    if (change.channel == 0) return {};
    const std::string moved = "1x changed " + WholeNumber(change.amplitudePercent) + " % / " +
                              WholeNumber(change.phaseDegrees) + std::string(degree);
    const std::string onPlane = "Trial weight on plane " + std::to_string(plane);
    if (!change.adequate) {
        return onPlane + " too small: " + moved +
               ". Suggested trial weight: " + FormatValue(change.suggestedWeight) + ".";
    }
    if (change.risky) return onPlane + " too large: " + moved + ". Running at speed is risky.";
    return {};
}

}  // namespace veltrim
