#pragma once

// Two doubles side by side, one SSE2 register on every x86-64, for the loops over a record that
// must keep double precision: the compiler's vector types, with the loads and stores of float
// records. Loops keep two of them, four samples, in flight.

#include <cstring>

namespace veltrim {

typedef double DoublePair __attribute__((vector_size(2 * sizeof(double))));
typedef float FloatPair __attribute__((vector_size(2 * sizeof(float))));

inline DoublePair LoadPair(const float* p) {
    FloatPair f;
    std::memcpy(&f, p, sizeof f);
    return __builtin_convertvector(f, DoublePair);
}

inline void StorePair(float* p, DoublePair d) {
    const FloatPair f = __builtin_convertvector(d, FloatPair);
    std::memcpy(p, &f, sizeof f);
}

inline double SumOfPair(DoublePair d) { return d[0] + d[1]; }

}  // namespace veltrim
