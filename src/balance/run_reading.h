#pragma once

// A run's 1x reading of one channel as a complex number in double precision, for the arithmetic
// that judges a job (trial changes, conditioning, predictions, one-shot solutions).

#include <complex>

#include "balance/vectors.h"
#include "core/records.h"

namespace veltrim {

inline std::complex<double> ComplexOf(const PolarVector& v) {
    return std::polar(double(v.magnitude), v.angle * kPi / 180);
}

// `channel` is 1-based.
inline std::complex<double> RunReading(const BalanceRun& run, int channel) {
    return ComplexOf({run.Amp1x[channel - 1], run.Phase1x[channel - 1]});
}

}  // namespace veltrim
