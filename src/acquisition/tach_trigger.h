#pragma once

// The tach channel's trigger: where a record crosses the trigger level in the set direction,
// and the pulse rates the spacing of successive crossings gives.

#include <cstdint>
#include <span>
#include <vector>

namespace veltrim {

struct TachTrigger {
    double euPerVolt = 1;
    double level = 0;   // in engineering units
    int16_t slope = 0;  // 1 positive-going, 0 negative-going; anything else never triggers
    // The channel's full scale in engineering units (0 when unknown): the release margin is
    // never less than a small share of it, so a level at the baseline still has hysteresis.
    double fullScale = 0;
};

// How far past the level, on the side the signal comes from, the signal must return before the
// trigger takes another crossing: a tenth of the level's size, at least 0.5 % of full scale.
double ReleaseMargin(const TachTrigger& trigger);

struct PulseRates {
    int count = 0;       // rates found: one less than the crossings
    double sum = 0;      // of the rates, per minute
    double fastest = 0;  // starts from the caller's floor
    double slowest = 0;  // starts from the caller's ceiling
    // The first and last crossings, in samples counted from 1 (0 without a crossing): their
    // spacing over `count` gives the block's mean pulse interval, which averaging the rates
    // cannot give as closely (the mean of reciprocals leans towards the shorter intervals).
    double firstCrossing = 0;
    double lastCrossing = 0;
};

// The crossings of a record (volts, sampled at any rate) less `offsetVolts`, each in samples
// from the record's first sample (0), interpolated between the two samples around it. The
// trigger starts held, so a record that opens on a pulse does not count that pulse's edge, and
// the first sample only serves as the one before the second. `crossings` is overwritten; its
// storage is kept from call to call.
void FindCrossings(std::span<const float> volts, const TachTrigger& trigger, double offsetVolts,
                   std::vector<double>& crossings);

// The pulse rates of crossings given in samples at sampleRate per second.
PulseRates RatesOfCrossings(std::span<const double> crossings, double sampleRate,
                            double fastestFloor, double slowestCeiling);

// Scans a record in volts (mean removed) sampled at sampleRate per second.
PulseRates ScanPulseRates(std::span<const float> volts, const TachTrigger& trigger,
                          double sampleRate, double fastestFloor, double slowestCeiling);

}  // namespace veltrim
