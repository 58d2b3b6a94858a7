#pragma once

// Calibrating a channel from a known signal on its input: a calibrator's tone of known level in
// the sensor's units sets the sensitivity; a sine of known volts sets the full scale of a sound
// or recording analyzer, whose samples are shares of it.

#include <span>
#include <string>

namespace veltrim {

enum class CalibrationTarget { Sensitivity, FullScale };

// The known signal: its frequency and RMS level, in the channel's units for a sensitivity
// (a hand-held calibrator's 1 g RMS at 159.2 Hz) or in volts for a full scale.
struct CalibrationSignal {
    double hz = 159.2;
    double rms = 1;
};

// The RMS volts of the tone nearest `hz` in a record of volts taken at `sampleRate`: the largest
// Hann-windowed component within 3 % of `hz`, so a calibrator a little off its nominal frequency
// reads in full. 0 for a record too short to hold a few cycles of it.
double ToneRmsVolts(std::span<const float> volts, double sampleRate, double hz);

// What the channel had and what the measurement gives it.
struct CalibrationResult {
    bool ok = false;
    std::string message;           // why nothing is set, when not ok
    double measuredVolts = 0;      // RMS, at the channel's full scale now
    double before = 0, after = 0;  // mV/EU, or full-scale volts
};

// The channel as it was while measured and as it is now in the configuration being edited.
struct CalibratedChannel {
    double measuredRmsVolts = 0;        // ToneRmsVolts of the blocks taken
    double fullScaleWhileMeasured = 0;  // volts of a sample at full scale then
    double fullScale = 0;               // volts of a sample at full scale now
    double millivoltsPerUnit = 0;       // the sensitivity now
    // Whether the analyzer scales its samples by the full scale (sound and recording): then the
    // volts measured follow a full scale edited since; the vendor analyzer's do not.
    bool samplesScaleWithFullScale = true;
    // The inputs' AC coupling's gain at the signal's frequency: the sensor and the interface
    // are calibrated as they are before it, as the 1x readings are corrected to.
    double couplingGain = 1;
};

CalibrationResult Calibrate(CalibrationTarget target, const CalibrationSignal& signal,
                            const CalibratedChannel& channel);

// Before and after as the operator reads them, "Sensitivity: 100.0 mV/EU before, 98.50 mV/EU
// after (0.0985 V RMS measured)"; the reason when nothing is set.
std::string CalibrationText(CalibrationTarget target, const CalibrationResult& result);

}  // namespace veltrim
