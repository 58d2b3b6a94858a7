/*
 * Looks through a project's configuration for numbers that cannot be used and returns a sentence
 * about the first one found, or an empty string. The analysis frequency is tested first, then the
 * channel, analyzer and plane values in listed order. The limit that a sample rate puts on the
 * analysis frequency is worked out separately.
 */
#include "core/setup_limits.h"

#include <cmath>
#include <sstream>

namespace veltrim {
namespace {

std::string Text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename T, std::size_t N>
std::string NonFiniteReason(const std::array<T, N>& values, const char* field, const char* item) {
    // Stops at the first bad element and counts from 1 in the message, so values[2] is reported as
    // "channel 3".
    for (std::size_t i = 0; i < N; ++i) {
        if (std::isfinite(values[i])) continue;
        return "The " + std::string(field) + " of " + item + " " + std::to_string(i + 1) +
               " is not a finite number (" + Text(values[i]) + ").";
    }
    return {};
}

std::string NonFiniteReason(double value, const char* field) {
    if (std::isfinite(value)) return {};
    return "The " + std::string(field) + " is not a finite number (" + Text(value) + ").";
}

}  // namespace

std::string SetupValuesReason(const ProjectSetup& setup) {
    const ChannelConfig& c = setup.Channels;
    const AnalyzerConfig& a = setup.Analyzer;
    const double frequency = a.AnalysisFrequency;
    // Written as a negated range because NaN fails every comparison: it is refused here, where
    // testing for below or above the limits would let it through.
    if (!(frequency >= kLowestAnalysisFrequency && frequency <= kHighestAnalysisFrequency)) {
        return "The analysis frequency " + Text(frequency) + " Hz is outside " +
               Text(kLowestAnalysisFrequency) + " to " + Text(kHighestAnalysisFrequency) + " Hz.";
    }
    // The order of this list decides which fault is reported when there are several.
    const std::string reasons[] = {
        NonFiniteReason(c.EuPerVolt, "EU per volt", "channel"),
        NonFiniteReason(c.PulsesPerRev, "pulses per revolution", "channel"),
        NonFiniteReason(c.MinValue, "minimum", "channel"),
        NonFiniteReason(c.MaxValue, "maximum", "channel"),
        NonFiniteReason(c.GapVolts, "gap voltage", "channel"),
        NonFiniteReason(c.RunoutAmplitude, "runout amplitude", "channel"),
        NonFiniteReason(c.RunoutPhase, "runout phase", "channel"),
        NonFiniteReason(c.MountAngle, "mounting angle", "channel"),
        NonFiniteReason(c.FullScaleVolts, "full-scale voltage", "channel"),
        NonFiniteReason(c.TriggerVolts, "trigger voltage", "channel"),
        NonFiniteReason(a.LowCutoffSingle, "single-integration cutoff"),
        NonFiniteReason(a.LowCutoffDouble, "double-integration cutoff"),
        NonFiniteReason(setup.Planes.StartAngle, "start angle", "plane"),
    };
    for (const std::string& reason : reasons) {
        if (!reason.empty()) return reason;
    }
    return {};
}

// Rounds down, never to the nearest: 44100 / 2.56 is 17226.5625, which gives 17226.5, while
// 17226.6 would be above the limit. The result is not held to kHighestAnalysisFrequency.
double HighestAnalysisFrequency(double rate) { return std::floor(rate / 2.56 * 10.0) / 10.0; }

}  // namespace veltrim
