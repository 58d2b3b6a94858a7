#include "balance/trial_adequacy.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "balance/run_reading.h"
#include "balance/weight_geometry.h"
#include "core/number_format.h"

namespace veltrim {
namespace {

std::string WholeNumber(double value) { return FormatPattern(value, "0"); }

}  // namespace

double AdequateTrialScale(std::complex<double> v0, std::complex<double> d) {
    const std::complex<double> z = d / v0;  // the effect against the reading before
    const double zz = std::norm(z), a = z.real(), b = std::abs(z.imag());
    double k = std::numeric_limits<double>::infinity();
    if (zz == 0) return k;
    // |1 + k z| = c: zz k^2 + 2 a k + 1 - c^2 = 0, for 30 % more and 30 % less.
    for (double c : {1 + kAdequateChangePercent / 100, 1 - kAdequateChangePercent / 100}) {
        const double disc = a * a - zz * (1 - c * c);
        if (disc < 0) continue;
        for (double root : {(-a - std::sqrt(disc)) / zz, (-a + std::sqrt(disc)) / zz}) {
            if (root > 0) k = std::min(k, root);
        }
    }
    // The phase of 1 + k z turns steadily towards that of z: it reaches 30 degrees where
    // k |Im z| = tan 30 (1 + k Re z).
    const double t = std::tan(kAdequateChangeDegrees * kPi / 180);
    if (b - t * a > 0) k = std::min(k, t / (b - t * a));
    return k;
}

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
    double scale = std::numeric_limits<double>::infinity();  // the least that passes the rule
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
        scale = std::min(scale, AdequateTrialScale(v0, v1 - v0));
    }
    // The least weight the rule would pass on some channel, so a suggestion is never judged too
    // small in its turn, nor smaller than the weight it replaces.
    if (!change.adequate && largestEffect > 0 && std::isfinite(scale)) {
        const double weight = EffectiveWeight(g.Log.Planes[plane - 1]).polar.magnitude;
        change.suggestedWeight = weight * scale;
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
