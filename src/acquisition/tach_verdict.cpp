#include "acquisition/tach_verdict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "acquisition/record_kernels.h"

namespace veltrim {
namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    // A value that rounds to zero reads as 0, not as -0.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

std::string SilentTachText(const TachVerdict& verdict) {
    return "No tach pulse crossed " + Fixed(verdict.level, 3) + " V on channel " +
           std::to_string(verdict.channel) + " (the signal spans " + Fixed(verdict.low, 2) +
           " to " + Fixed(verdict.high, 2) + " V)";
}

std::string UnsteadyTachText(const TachVerdict& verdict) {
    return "Unsteady tach on channel " + std::to_string(verdict.channel) + ": a turn " +
           Fixed(100.0 * verdict.turnJump, 1) + " % longer or shorter than the one before";
}

double LargestTurnJump(std::span<const double> crossings, int pulsesPerTurn) {
    if (pulsesPerTurn < 1) return 0;
    const std::size_t p = std::size_t(pulsesPerTurn);
    double largest = 0;
    // Turn k runs from crossing k to crossing k + p; the one after it starts where it ends.
    for (std::size_t k = 0; k + 2 * p < crossings.size(); ++k) {
        const double turn = crossings[k + p] - crossings[k];
        const double next = crossings[k + 2 * p] - crossings[k + p];
        if (turn > 0) largest = std::max(largest, std::abs(next - turn) / turn);
    }
    return largest;
}

SignalSpan SpanAboutMean(std::span<const float> volts, double scale) {
    if (volts.empty()) return {};
    const double mean = Mean(volts);
    const auto [lowest, highest] = std::minmax_element(volts.begin(), volts.end());
    double a = (double(*lowest) - mean) * scale;
    double b = (double(*highest) - mean) * scale;
    if (a > b) std::swap(a, b);
    return {a, b};
}

std::optional<TriggerSetting> TriggerFromSignal(std::span<const float> volts, double euPerVolt) {
    const SignalSpan span = SpanAboutMean(volts, euPerVolt);
    const double swing = span.high - span.low;
    if (!(swing > 0) || !std::isfinite(swing)) return std::nullopt;
    const double middle = 0.5 * (span.low + span.high);
    // About the mean the signal's average is 0: below the middle it lies low most of the time.
    return TriggerSetting{middle, int16_t(middle > 0 ? 1 : 0)};
}

}  // namespace veltrim
