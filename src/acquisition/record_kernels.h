#pragma once

// The per-sample and per-line loops of block processing. The simple ones run over fixed chunks
// of kLanes values with an accumulator per lane and unaliased pointers: the shape the
// compiler's cheap vectoriser (the one at -O2) takes, without reordering any one lane's
// additions. Eight float lanes are two SSE registers; more lanes spill to memory and run slower.
// The loops that carry several accumulators, or a square root, are written in SSE where the
// compiler has it, with the plain loop for the rest of the samples and for other machines.

#include <cstddef>
#include <span>

namespace veltrim {

inline constexpr std::size_t kLanes = 8;

double Mean(std::span<const float> x);

// centred = raw - mean, over n samples.
void SubtractMean(const float* raw, float mean, float* centred, std::size_t n);

// The highest and lowest of a record's samples after its first.
struct Extremes {
    float high = 0;
    float low = 0;
};

// What one pass over a channel's record leaves besides the records it writes.
struct RecordSums {
    double sumOfSquares = 0;  // of the time record
    Extremes rest;            // of the time record, after its first sample
};

// The one pass over a channel's raw record: with c = raw - mean, time = c * euPerVolt and
// windowed = c * window (c itself when window is null), over n samples.
RecordSums PrepareRecord(const float* raw, float mean, float euPerVolt, const float* window,
                         float* windowed, float* time, std::size_t n);

// The two sums Σ x cos and Σ x sin of a record against a pair of tables, over n values.
struct DotPair {
    double first = 0;
    double second = 0;
};
DotPair DotWithPair(const float* x, const float* cosine, const float* sine, std::size_t n);

// amplitude[k] = sqrt(weight[k] * |bins[k]|^2) for k = 0..n-1, the bins interleaved as
// (re, im) pairs: the weights carry every per-line factor, a zero weight cuts the line. Returns
// the sum of the squared amplitudes, the spectrum's power.
double AmplitudesOfBins(const float* bins, const float* weight, float* amplitude, std::size_t n);

// The peak-to-peak of a record by the analyzer's running peaks: both start from the opposite
// ends of full scale, and a sample that sets a new high is not also tested as a low.
double RunningPeakToPeak(std::span<const float> t, double fullScale);
// The same, with the extremes after the first sample already known.
double RunningPeakToPeak(std::span<const float> t, const Extremes& rest, double fullScale);

}  // namespace veltrim
