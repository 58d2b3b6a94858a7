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
};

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

// Scans a record in volts (mean removed) sampled at sampleRate per second. With `crossings`, every
// crossing is also listed there, in samples counted from 0 at the record's first (the list is
// emptied first, and keeps its capacity from block to block).
PulseRates ScanPulseRates(std::span<const float> volts, const TachTrigger& trigger,
                          double sampleRate, double fastestFloor, double slowestCeiling,
                          std::vector<double>* crossings = nullptr);

}  // namespace veltrim
