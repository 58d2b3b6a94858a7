#include "acquisition/record_kernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "acquisition/record_kernels_avx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrim {
namespace {

template <typename T, std::size_t N = kLanes>
using Lanes = std::array<T, N>;

// A loop that keeps two sets of accumulators gives each half the lanes, to stay in registers.
constexpr std::size_t kHalfLanes = kLanes / 2;

template <typename T, std::size_t N>
T Total(const Lanes<T, N>& lanes) {
    T sum = 0;
    for (T value : lanes) sum += value;
    return sum;
}

template <std::size_t N>
Extremes Combine(const Lanes<float, N>& high, const Lanes<float, N>& low) {
    Extremes e{high[0], low[0]};
    for (std::size_t j = 1; j < N; ++j) {
        e.high = high[j] > e.high ? high[j] : e.high;
        e.low = low[j] < e.low ? low[j] : e.low;
    }
    return e;
}

// The highest and lowest values after the first.
Extremes ExtremesAfterFirst(std::span<const float> x) {
    if (x.size() < 2) return {};
    const float* p = x.data() + 1;
    const std::size_t n = x.size() - 1;
    Lanes<float, kHalfLanes> high, low;
    high.fill(p[0]);
    low.fill(p[0]);
    std::size_t i = 0;
    for (; i + kHalfLanes <= n; i += kHalfLanes) {
        for (std::size_t j = 0; j < kHalfLanes; ++j) {
            const float v = p[i + j];
            high[j] = v > high[j] ? v : high[j];
            low[j] = v < low[j] ? v : low[j];
        }
    }
    for (; i < n; ++i) {
        high[0] = p[i] > high[0] ? p[i] : high[0];
        low[0] = p[i] < low[0] ? p[i] : low[0];
    }
    return Combine(high, low);
}

// The set asked for, or the widest below it that this build and processor run.
RecordKernels Runnable(RecordKernels kernels) {
    if (kernels == RecordKernels::Avx2 && !Available(kernels)) kernels = RecordKernels::Sse2;
    if (kernels == RecordKernels::Sse2 && !Available(kernels)) kernels = RecordKernels::Plain;
    return kernels;
}

bool Wide(RecordKernels kernels) { return Runnable(kernels) == RecordKernels::Avx2; }

}  // namespace

std::optional<RecordKernels> RecordKernelsNamed(std::string_view name) {
    for (RecordKernels kernels : {RecordKernels::Plain, RecordKernels::Sse2, RecordKernels::Avx2}) {
        if (name == RecordKernelsName(kernels)) return kernels;
    }
    return std::nullopt;
}

const char* RecordKernelsName(RecordKernels kernels) {
    switch (kernels) {
        case RecordKernels::Plain:
            return "plain";
        case RecordKernels::Sse2:
            return "sse2";
        case RecordKernels::Avx2:
            return "avx2";
    }
    return "plain";
}

bool Available(RecordKernels kernels) {
    switch (kernels) {
        case RecordKernels::Plain:
            return true;
        case RecordKernels::Sse2:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case RecordKernels::Avx2:
            return avx2::Usable();
    }
    return false;
}

RecordKernels ChooseRecordKernels(const char* asked) {
    const std::optional<RecordKernels> named =
        asked ? RecordKernelsNamed(asked) : std::optional<RecordKernels>();
    return Runnable(named.value_or(RecordKernels::Avx2));
}

RecordKernels ChosenRecordKernels() {
    static const RecordKernels chosen = ChooseRecordKernels(std::getenv(kRecordKernelsVariable));
    return chosen;
}

double Mean(RecordKernels kernels, std::span<const float> x) {
    const float* p = x.data();
    const std::size_t n = x.size();
    if (Wide(kernels)) return n ? avx2::Sum(p, n) / double(n) : 0.0;
    // Float lanes, each adding n / 8 samples: a DC level keeps six significant figures.
    Lanes<float> lane{};
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) lane[j] += p[i + j];
    }
    double sum = Total(lane);
    for (; i < n; ++i) sum += p[i];
    return n ? sum / double(n) : 0.0;
}

bool AllFinite(RecordKernels kernels, const float* x, std::size_t n) {
    if (Wide(kernels)) return avx2::AllFinite(x, n);
    // x - x is 0 for a finite sample and not a number for an infinite one or one that is not a
    // number; a lane that has met one stays so.
    Lanes<float> lane{};
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) lane[j] += x[i + j] - x[i + j];
    }
    for (; i < n; ++i) lane[0] += x[i] - x[i];
    return Total(lane) == 0;
}

void SubtractMean(RecordKernels kernels, const float* __restrict raw, float mean,
                  float* __restrict centred, std::size_t n) {
    if (Wide(kernels)) return avx2::SubtractMean(raw, mean, centred, n);
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) centred[i + j] = raw[i + j] - mean;
    }
    for (; i < n; ++i) centred[i] = raw[i] - mean;
}

RecordSums PrepareRecord(RecordKernels kernels, const float* __restrict raw, float mean,
                         float euPerVolt, const float* __restrict window,
                         const PhasorTables& tables, float* __restrict windowed,
                         float* __restrict time, std::size_t n) {
    if (n == 0) return {};
    kernels = Runnable(kernels);
    const float* __restrict cosine = tables.cosine;
    const float* __restrict sine = tables.sine;
    const bool dots = cosine && sine;
    // The first sample stands apart: the running peaks treat it on its own.
    const float first = raw[0] - mean;
    time[0] = first * euPerVolt;
    windowed[0] = window ? first * window[0] : first;
    RecordSums sums;
    sums.sumOfSquares = double(time[0]) * time[0];
    if (dots) sums.dots = {double(windowed[0]) * cosine[0], double(windowed[0]) * sine[0]};
    if (n == 1) return sums;

    const float start = (raw[1] - mean) * euPerVolt;
    sums.rest = {start, start};
    if (kernels == RecordKernels::Avx2) {
        avx2::PrepareRest(raw, mean, euPerVolt, window, tables, windowed, time, n, sums);
        return sums;
    }
    std::size_t i = 1;
#if defined(__SSE2__)
    if (kernels == RecordKernels::Sse2) {
        // Eight samples a turn, in two sets of accumulators so that no sum waits on the one before.
        // Written out, each set in variables of its own: the compiler's vectoriser, or an array of
        // sets, keeps the accumulators in memory, at a store and a reload on every step.
        const __m128 m = _mm_set1_ps(mean);
        const __m128 eu = _mm_set1_ps(euPerVolt);
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 zero = _mm_setzero_ps();
        __m128 sum0 = zero, sum1 = zero, cos0 = zero, cos1 = zero, sin0 = zero, sin1 = zero;
        __m128 high0 = _mm_set1_ps(start), high1 = high0, low0 = high0, low1 = high0;
        const auto four = [&](std::size_t k, __m128& sum, __m128& high, __m128& low, __m128& c,
                              __m128& s) {
            const __m128 centred = _mm_sub_ps(_mm_loadu_ps(raw + k), m);
            const __m128 t = _mm_mul_ps(centred, eu);
            const __m128 w = _mm_mul_ps(centred, window ? _mm_loadu_ps(window + k) : one);
            _mm_storeu_ps(time + k, t);
            _mm_storeu_ps(windowed + k, w);
            sum = _mm_add_ps(sum, _mm_mul_ps(t, t));
            high = _mm_max_ps(high, t);
            low = _mm_min_ps(low, t);
            if (dots) {
                c = _mm_add_ps(c, _mm_mul_ps(w, _mm_loadu_ps(cosine + k)));
                s = _mm_add_ps(s, _mm_mul_ps(w, _mm_loadu_ps(sine + k)));
            }
        };
        for (; i + 8 <= n; i += 8) {
            four(i, sum0, high0, low0, cos0, sin0);
            four(i + 4, sum1, high1, low1, cos1, sin1);
        }
        alignas(16) float lanes[5][4];
        _mm_store_ps(lanes[0], _mm_add_ps(sum0, sum1));
        _mm_store_ps(lanes[1], _mm_max_ps(high0, high1));
        _mm_store_ps(lanes[2], _mm_min_ps(low0, low1));
        _mm_store_ps(lanes[3], _mm_add_ps(cos0, cos1));
        _mm_store_ps(lanes[4], _mm_add_ps(sin0, sin1));
        for (int j = 0; j < 4; ++j) {
            sums.sumOfSquares += lanes[0][j];
            sums.rest.high = std::max(sums.rest.high, lanes[1][j]);
            sums.rest.low = std::min(sums.rest.low, lanes[2][j]);
            sums.dots.first += lanes[3][j];
            sums.dots.second += lanes[4][j];
        }
    }
#endif
    PrepareSamples(raw, mean, euPerVolt, window, tables, windowed, time, i, n, sums);
    return sums;
}

void TurnPhasors(RecordKernels kernels, const float* __restrict fromCos,
                 const float* __restrict fromSin, float c, float s, float* __restrict cosine,
                 float* __restrict sine, std::size_t n) {
    if (Wide(kernels)) return avx2::TurnPhasors(fromCos, fromSin, c, s, cosine, sine, n);
    for (std::size_t k = 0; k < n; ++k) {
        cosine[k] = c * fromCos[k] - s * fromSin[k];
        sine[k] = c * fromSin[k] + s * fromCos[k];
    }
}

DotPair DotWithPair(RecordKernels kernels, const float* __restrict x,
                    const float* __restrict cosine, const float* __restrict sine, std::size_t n) {
    kernels = Runnable(kernels);
    if (kernels == RecordKernels::Avx2) return avx2::DotWithPair(x, cosine, sine, n);
    std::size_t i = 0;
    DotPair sums;
#if defined(__SSE2__)
    if (kernels == RecordKernels::Sse2) {
        __m128 first0 = _mm_setzero_ps(), first1 = first0, second0 = first0, second1 = first0;
        const auto four = [&](std::size_t k, __m128& first, __m128& second) {
            const __m128 v = _mm_loadu_ps(x + k);
            first = _mm_add_ps(first, _mm_mul_ps(v, _mm_loadu_ps(cosine + k)));
            second = _mm_add_ps(second, _mm_mul_ps(v, _mm_loadu_ps(sine + k)));
        };
        for (; i + 8 <= n; i += 8) {
            four(i, first0, second0);
            four(i + 4, first1, second1);
        }
        alignas(16) float lanes[2][4];
        _mm_store_ps(lanes[0], _mm_add_ps(first0, first1));
        _mm_store_ps(lanes[1], _mm_add_ps(second0, second1));
        for (int j = 0; j < 4; ++j) {
            sums.first += lanes[0][j];
            sums.second += lanes[1][j];
        }
    }
#endif
    for (; i < n; ++i) {
        sums.first += double(x[i]) * cosine[i];
        sums.second += double(x[i]) * sine[i];
    }
    return sums;
}

double AmplitudesOfPacked(RecordKernels kernels, const PackedTransform& t,
                          const float* __restrict weight, float* __restrict amplitude,
                          std::size_t lines) {
    const std::size_t h = t.half;
    lines = std::min(lines, h);
    // 2 X[k] = (a + b) - j e^(-j 2 pi k / 2h) (a - b), a = Z[k], b = conj Z[h - k], Z[h] = Z[0];
    // the quarter that |2 X|^2 is too large by is a power of two, taken exactly.
    const auto line = [&](std::size_t k) {
        const std::size_t partner = k == 0 ? 0 : h - k;
        const float ar = t.pairs[2 * k], ai = t.pairs[2 * k + 1];
        const float br = t.pairs[2 * partner], bi = -t.pairs[2 * partner + 1];
        const float sr = ar + br, si = ai + bi, dr = ar - br, di = ai - bi;
        const float wr = t.twiddleCos[k], wi = t.twiddleSin[k];
        const float xr = sr + (wr * di + wi * dr);
        const float xi = si + (wi * di - wr * dr);
        const float p = (xr * xr + xi * xi) * 0.25f * weight[k];
        amplitude[k] = std::sqrt(p);
        return p;
    };
    if (lines == 0) return 0;
    double power = line(0);
    std::size_t k = 1;
    if (Wide(kernels)) k = avx2::AmplitudesOfPacked(t, weight, amplitude, k, lines, power);
    for (; k < lines; ++k) power += line(k);
    return power;
}

double RunningPeakToPeak(std::span<const float> t, double fullScale) {
    return RunningPeakToPeak(t, ExtremesAfterFirst(t), fullScale);
}

double RunningPeakToPeak(std::span<const float> t, const Extremes& rest, double fullScale) {
    if (t.empty()) return 0;
    // The rule can hide only the first sample from the low (any later lowest sample lies below
    // the first, an earlier high), so the plain extremes serve unless the first sample alone is
    // the lowest; then the peaks are run as the analyzer runs them.
    const float first = t[0];
    if (t.size() > 1 && (first <= -fullScale || rest.low <= first)) {
        const double high = std::max({-fullScale, double(first), double(rest.high)});
        const double low = std::min({fullScale, double(first), double(rest.low)});
        return std::abs(high - low);
    }
    double high = -fullScale;
    double low = fullScale;
    for (float value : t) {
        if (value > high) {
            high = value;
        } else if (value < low) {
            low = value;
        }
    }
    return std::abs(high - low);
}

}  // namespace veltrim
