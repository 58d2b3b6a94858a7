#include "acquisition/channel_calibration.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/number_format.h"

namespace veltrim {
namespace {

constexpr double kSearchSpan = 0.03;  // of the nominal frequency, either side
constexpr double kFewestCycles = 4;
// Below this share of full scale the input holds no tone worth calibrating on.
constexpr double kLeastShare = 1e-4;

// The peak of the component at `hz`, Hann-windowed: 2 |sum w x e^-jwn| / sum w.
double ComponentPeak(std::span<const float> x, const std::vector<double>& window, double hz,
                     double sampleRate) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * hz / sampleRate);
    std::complex<double> turn = 1.0, sum = 0.0;
    double weights = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        sum += window[n] * double(x[n]) * turn;
        weights += window[n];
        turn *= step;
        if (n % 1024 == 1023) turn /= std::abs(turn);  // keep the phasor on the unit circle
    }
    return 2 * std::abs(sum) / weights;
}

}  // namespace

double ToneRmsVolts(std::span<const float> volts, double sampleRate, double hz) {
    const std::size_t n = volts.size();
    if (!(sampleRate > 0) || !(hz > 0) || hz >= sampleRate / 2 ||
        double(n) < kFewestCycles * sampleRate / hz) {
        return 0;
    }
    std::vector<double> window(n);
    for (std::size_t k = 0; k < n; ++k) {
        window[k] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(k) / double(n));
    }
    // A coarse scan a tenth of a line apart finds the tone's main lobe, then a golden-section
    // search its top, where the window's scalloping costs nothing.
    const double line = sampleRate / double(n);
    const double low = hz * (1 - kSearchSpan), high = hz * (1 + kSearchSpan);
    double best = hz, bestPeak = ComponentPeak(volts, window, hz, sampleRate);
    for (double f = low; f <= high; f += line / 10) {
        const double peak = ComponentPeak(volts, window, f, sampleRate);
        if (peak > bestPeak) {
            bestPeak = peak;
            best = f;
        }
    }
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = best - line / 10, b = best + line / 10;
    for (int k = 0; k < 40; ++k) {
        const double c = b - ratio * (b - a), d = a + ratio * (b - a);
        if (ComponentPeak(volts, window, c, sampleRate) >
            ComponentPeak(volts, window, d, sampleRate)) {
            b = d;
        } else {
            a = c;
        }
    }
    const double top = ComponentPeak(volts, window, (a + b) / 2, sampleRate);
    return std::max(top, bestPeak) / std::numbers::sqrt2;
}

CalibrationResult Calibrate(CalibrationTarget target, const CalibrationSignal& signal,
                            const CalibratedChannel& channel) {
    CalibrationResult result;
    const bool fullScale = target == CalibrationTarget::FullScale;
    result.before = fullScale ? channel.fullScale : channel.millivoltsPerUnit;
    result.after = result.before;
    if (!(signal.rms > 0) || !std::isfinite(signal.rms)) {
        result.message = "The known signal's level must be above 0.";
        return result;
    }
    if (fullScale && !channel.samplesScaleWithFullScale) {
        result.message =
            "This analyzer's full scale is a range of its own and is chosen from its list.";
        return result;
    }
    const double volts =
        channel.couplingGain > 0 ? channel.measuredRmsVolts / channel.couplingGain : 0;
    const double share =
        channel.fullScaleWhileMeasured > 0 ? volts / channel.fullScaleWhileMeasured : 0;
    if (!(share > kLeastShare) || !std::isfinite(share)) {
        result.message = "No signal at " + FormatValue(signal.hz) + " Hz was found on the input.";
        return result;
    }
    result.measuredVolts = channel.samplesScaleWithFullScale ? share * channel.fullScale : volts;
    // A sample's share of full scale is what the input saw: the full scale that makes it the
    // known volts is known / share; the sensitivity is the volts the known level gives.
    result.after = fullScale ? signal.rms / share : 1000 * result.measuredVolts / signal.rms;
    result.ok = true;
    return result;
}

std::string CalibrationText(CalibrationTarget target, const CalibrationResult& result) {
    if (!result.ok) return result.message;
    const bool fullScale = target == CalibrationTarget::FullScale;
    const std::string unit = fullScale ? " V" : " mV/EU";
    return std::string(fullScale ? "Full scale: " : "Sensitivity: ") + FormatValue(result.before) +
           unit + " before, " + FormatValue(result.after) + unit + " after (" +
           FormatValue(result.measuredVolts) + " V RMS measured)";
}

}  // namespace veltrim
