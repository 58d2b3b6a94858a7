#pragma once

// The record kernels for processors with AVX2 and FMA: eight floats a register and a multiply-add
// rounded once. The program is built for every x86-64, so these are compiled for those
// instructions function by function and chosen at run time (UseAvx2); record_kernels.cpp calls
// them, nothing else does.

#include <cstddef>

#include "acquisition/record_kernels.h"

namespace veltrim::avx2 {

// True where the processor has AVX2 and FMA; decided once.
bool Usable();

double Sum(const float* x, std::size_t n);
bool AllFinite(const float* x, std::size_t n);
void SubtractMean(const float* raw, float mean, float* centred, std::size_t n);
// Samples 1..n-1 of PrepareRecord's pass (the caller takes the first on its own), adding into
// `sums`, whose extremes start from sample 1.
void PrepareRest(const float* raw, float mean, float euPerVolt, const float* window,
                 const PhasorTables& tables, float* windowed, float* time, std::size_t n,
                 RecordSums& sums);
DotPair DotWithPair(const float* x, const float* cosine, const float* sine, std::size_t n);
// Lines from `from` on in chunks of eight, adding their power into `power`; returns the first
// line left for the plain loop.
std::size_t AmplitudesOfPacked(const PackedTransform& transform, const float* weight,
                               float* amplitude, std::size_t from, std::size_t lines,
                               double& power);
void TurnPhasors(const float* fromCos, const float* fromSin, float c, float s, float* cosine,
                 float* sine, std::size_t n);

}  // namespace veltrim::avx2
