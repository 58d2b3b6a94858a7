#pragma once

// The per-sample and per-line loops of block processing. Each runs over fixed chunks of kLanes
// values with an accumulator per lane and unaliased pointers: the shape the compiler's cheap
// vectoriser (the one at -O2) takes, without reordering any one lane's additions. Eight float
// lanes are two SSE registers; more lanes spill to memory and run slower.

#include <cstddef>
#include <span>

#include "acquisition/fft_windows.h"

namespace veltrim {

inline constexpr std::size_t kLanes = 8;

double Mean(std::span<const float> x);
double SumOfSquares(std::span<const float> x);

// centred = raw - mean, over n samples.
void SubtractMean(const float* raw, float mean, float* centred, std::size_t n);

// centred = raw - mean and time = centred * euPerVolt, over n samples.
void CentreRecord(const float* raw, float mean, float euPerVolt, float* centred, float* time,
                  std::size_t n);

// The bins of a record multiplied by a cosine-sum window, from the bins of the record itself:
// for a periodic window that product is a short convolution across bins, exact, and far cheaper
// than a second transform. bins holds bins 0..count+2 of a real record's DFT as (re, im) pairs
// (the bins below 0 are the conjugates of those above); windowed receives bins 0..count-1.
void WindowBins(const float* bins, const WindowTerms& terms, float* windowed, std::size_t count);

// amplitude[k] = sqrt(weight[k] * |bins[k]|^2) for k = 0..n-1, the bins interleaved as
// (re, im) pairs: the weights carry every per-line factor, a zero weight cuts the line.
void AmplitudesOfBins(const float* bins, const float* weight, float* amplitude, std::size_t n);

// The peak-to-peak of a record by the analyzer's running peaks: both start from the opposite
// ends of full scale, and a sample that sets a new high is not also tested as a low.
double RunningPeakToPeak(std::span<const float> t, double fullScale);

}  // namespace veltrim
