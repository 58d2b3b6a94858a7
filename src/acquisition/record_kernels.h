#pragma once

// The per-sample and per-line loops of block processing. Each runs over a record once, with
// enough accumulators that no sum waits on the one before it, and unaliased pointers. The
// program is built for every x86-64, whose vectors are SSE2's four floats; where the processor
// has AVX2 and FMA, versions eight floats wide (record_kernels_avx2.*) are chosen at run time.
// A plain loop takes the last few samples, and other machines. The versions differ only in the
// order of their float additions, and in FMA's single rounding.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace veltrim {

inline constexpr std::size_t kLanes = 8;

// The sets of loops: plain C++ (which the compiler may still vectorise), the record pass and the
// dot products written out in SSE2, or everything eight floats wide in AVX2 and FMA. Plain and
// SSE2 share the loops that have no SSE2 version of their own.
enum class RecordKernels { Plain, Sse2, Avx2 };

// The variable that chooses the kernels for a whole run, to try a set the processor would not be
// given (the suite runs its block-processing tests under each).
inline constexpr const char* kRecordKernelsVariable = "VELTRIM_RECORD_KERNELS";

// "plain", "sse2" or "avx2"; nothing for any other name.
std::optional<RecordKernels> RecordKernelsNamed(std::string_view name);
const char* RecordKernelsName(RecordKernels kernels);
// Whether this build has the set, and the processor runs it.
bool Available(RecordKernels kernels);
// The set `asked` names (null: none) where it is available; else the widest available one. A
// set asked for but not available gives the widest below it.
RecordKernels ChooseRecordKernels(const char* asked);
// The set the calls without one of their own use: chosen once, by kRecordKernelsVariable.
RecordKernels ChosenRecordKernels();

// Each kernel below comes in two forms: with the set to run (a set that is not available runs as
// the widest below it), and without, in the chosen set.

double Mean(RecordKernels kernels, std::span<const float> x);
inline double Mean(std::span<const float> x) { return Mean(ChosenRecordKernels(), x); }

// Whether every one of n samples is a finite number.
bool AllFinite(RecordKernels kernels, const float* x, std::size_t n);
inline bool AllFinite(const float* x, std::size_t n) {
    return AllFinite(ChosenRecordKernels(), x, n);
}

// centred = raw - mean, over n samples.
void SubtractMean(RecordKernels kernels, const float* raw, float mean, float* centred,
                  std::size_t n);
inline void SubtractMean(const float* raw, float mean, float* centred, std::size_t n) {
    SubtractMean(ChosenRecordKernels(), raw, mean, centred, n);
}

// The highest and lowest of a record's samples after its first.
struct Extremes {
    float high = 0;
    float low = 0;
};

// The two sums Σ x cos and Σ x sin of a record against a pair of tables, over n values.
struct DotPair {
    double first = 0;
    double second = 0;
};
DotPair DotWithPair(RecordKernels kernels, const float* x, const float* cosine, const float* sine,
                    std::size_t n);
inline DotPair DotWithPair(const float* x, const float* cosine, const float* sine, std::size_t n) {
    return DotWithPair(ChosenRecordKernels(), x, cosine, sine, n);
}

// The tables cos and sin of a sinusoid over a record, or none.
struct PhasorTables {
    const float* cosine = nullptr;
    const float* sine = nullptr;
};

// What one pass over a channel's record leaves besides the records it writes.
struct RecordSums {
    double sumOfSquares = 0;  // of the time record
    Extremes rest;            // of the time record, after its first sample
    DotPair dots;             // of the windowed record with the tables; zero without them
};

// Samples `from` .. n - 1 of that pass one at a time: what the wide loops leave over.
inline void PrepareSamples(const float* raw, float mean, float euPerVolt, const float* window,
                           const PhasorTables& tables, float* windowed, float* time,
                           std::size_t from, std::size_t n, RecordSums& sums) {
    for (std::size_t i = from; i < n; ++i) {
        const float c = raw[i] - mean;
        const float t = c * euPerVolt;
        const float w = window ? c * window[i] : c;
        time[i] = t;
        windowed[i] = w;
        sums.sumOfSquares += double(t) * t;
        sums.rest.high = t > sums.rest.high ? t : sums.rest.high;
        sums.rest.low = t < sums.rest.low ? t : sums.rest.low;
        if (tables.cosine && tables.sine) {
            sums.dots.first += double(w) * tables.cosine[i];
            sums.dots.second += double(w) * tables.sine[i];
        }
    }
}

// The one pass over a channel's raw record: with c = raw - mean, time = c * euPerVolt and
// windowed = c * window (c itself when window is null), over n samples. With tables, the
// windowed record's sums against them are taken on the way, sparing a second pass for the 1x.
RecordSums PrepareRecord(RecordKernels kernels, const float* raw, float mean, float euPerVolt,
                         const float* window, const PhasorTables& tables, float* windowed,
                         float* time, std::size_t n);
inline RecordSums PrepareRecord(const float* raw, float mean, float euPerVolt, const float* window,
                                const PhasorTables& tables, float* windowed, float* time,
                                std::size_t n) {
    return PrepareRecord(ChosenRecordKernels(), raw, mean, euPerVolt, window, tables, windowed,
                         time, n);
}

// cosine + j sine = (c + j s) (fromCos + j fromSin), over n values: a stretch of a sinusoid's
// tables turned to a later start.
void TurnPhasors(RecordKernels kernels, const float* fromCos, const float* fromSin, float c,
                 float s, float* cosine, float* sine, std::size_t n);
inline void TurnPhasors(const float* fromCos, const float* fromSin, float c, float s, float* cosine,
                        float* sine, std::size_t n) {
    TurnPhasors(ChosenRecordKernels(), fromCos, fromSin, c, s, cosine, sine, n);
}

// A real record's transform as RealFft leaves it, packed: the complex transform Z of its h
// sample pairs, with the turns e^(-j 2 pi k / 2h) as twiddleCos and twiddleSin.
struct PackedTransform {
    const float* pairs = nullptr;  // Z, h (re, im) pairs
    const float* twiddleCos = nullptr;
    const float* twiddleSin = nullptr;
    std::size_t half = 0;  // h
};

// amplitude[k] = sqrt(weight[k] * |X[k]|^2) for the record's bins X[k], k = 0..lines-1
// (lines <= h), each unpacked on the way: the weights carry every per-line factor, a zero weight
// cuts the line. Returns the sum of the squared amplitudes, the spectrum's power.
double AmplitudesOfPacked(RecordKernels kernels, const PackedTransform& transform,
                          const float* weight, float* amplitude, std::size_t lines);
inline double AmplitudesOfPacked(const PackedTransform& transform, const float* weight,
                                 float* amplitude, std::size_t lines) {
    return AmplitudesOfPacked(ChosenRecordKernels(), transform, weight, amplitude, lines);
}

// The peak-to-peak of a record by the analyzer's running peaks: both start from the opposite
// ends of full scale, and a sample that sets a new high is not also tested as a low.
double RunningPeakToPeak(std::span<const float> t, double fullScale);
// The same, with the extremes after the first sample already known.
double RunningPeakToPeak(std::span<const float> t, const Extremes& rest, double fullScale);

}  // namespace veltrim
