#pragma once

// The per-sample and per-line loops of block processing. Each runs over fixed chunks of kLanes
// values with an accumulator per lane and unaliased pointers: the shape the compiler's cheap
// vectoriser (the one at -O2) takes, without reordering any one lane's additions. Eight float
// lanes are two SSE registers; more lanes spill to memory and run slower.

#include <cstddef>
#include <span>

namespace veltrim {

inline constexpr std::size_t kLanes = 8;

double Mean(std::span<const float> x);
double SumOfSquares(std::span<const float> x);

// time = (raw - mean) * euPerVolt and windowed = (raw - mean) * window, over n samples.
void CentreRecord(const float* raw, float mean, float euPerVolt, const float* window, float* time,
                  float* windowed, std::size_t n);

// The real and imaginary parts of the DFT bin whose kernel is (cos, -sin), over n samples.
struct Component {
    double re = 0;
    double im = 0;
};
Component ProjectOnto(const float* x, const float* cos, const float* sin, std::size_t n);

// amplitude[k] = sqrt(weight[k] * |bins[k]|^2) for k = 0..n-1, the bins interleaved as
// (re, im) pairs: the weights carry every per-line factor, a zero weight cuts the line.
void AmplitudesOfBins(const float* bins, const float* weight, float* amplitude, std::size_t n);

// The highest and lowest values after the first: the first is tested apart by the caller.
struct Extremes {
    float high = 0;
    float low = 0;
};
Extremes ExtremesAfterFirst(std::span<const float> x);

}  // namespace veltrim
