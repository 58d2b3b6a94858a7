#include "acquisition/record_kernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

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

struct Extremes {
    float high = 0;
    float low = 0;
};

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
    Extremes e{high[0], low[0]};
    for (std::size_t j = 1; j < kHalfLanes; ++j) {
        e.high = high[j] > e.high ? high[j] : e.high;
        e.low = low[j] < e.low ? low[j] : e.low;
    }
    return e;
}

}  // namespace

double Mean(std::span<const float> x) {
    // Float lanes, each adding n / 8 samples: a DC level keeps six significant figures.
    const float* p = x.data();
    const std::size_t n = x.size();
    Lanes<float> lane{};
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) lane[j] += p[i + j];
    }
    double sum = Total(lane);
    for (; i < n; ++i) sum += p[i];
    return n ? sum / double(n) : 0.0;
}

double SumOfSquares(std::span<const float> x) {
    const float* p = x.data();
    const std::size_t n = x.size();
    Lanes<float> lane{};
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) lane[j] += p[i + j] * p[i + j];
    }
    double sum = Total(lane);
    for (; i < n; ++i) sum += double(p[i]) * p[i];
    return sum;
}

void SubtractMean(const float* __restrict raw, float mean, float* __restrict centred,
                  std::size_t n) {
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) centred[i + j] = raw[i + j] - mean;
    }
    for (; i < n; ++i) centred[i] = raw[i] - mean;
}

void CentreRecord(const float* __restrict raw, float mean, float euPerVolt,
                  float* __restrict centred, float* __restrict time, std::size_t n) {
    const auto one = [&](std::size_t k) {
        const float v = raw[k] - mean;
        centred[k] = v;
        time[k] = v * euPerVolt;
    };
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) one(i + j);
    }
    for (; i < n; ++i) one(i);
}

void WindowBins(const float* __restrict bins, const WindowTerms& terms, float* __restrict windowed,
                std::size_t count) {
    // Y(k) = a0 X(k) - a1/2 (X(k-1) + X(k+1)) + a2/2 (X(k-2) + X(k+2)) - a3/2 (X(k-3) + X(k+3)).
    const float c0 = float(terms[0]);
    const float c1 = float(-terms[1] / 2);
    const float c2 = float(terms[2] / 2);
    const float c3 = float(-terms[3] / 2);
    // The first three lines reach below bin 0, into the conjugates.
    const auto bin = [&](long m, int part) {
        const float value = bins[2 * std::size_t(std::abs(m)) + std::size_t(part)];
        return m < 0 && part == 1 ? -value : value;
    };
    const std::size_t head = std::min<std::size_t>(3, count);
    for (std::size_t k = 0; k < head; ++k) {
        const long m = long(k);
        for (int part = 0; part < 2; ++part) {
            windowed[2 * k + std::size_t(part)] = c0 * bin(m, part) +
                                                  c1 * (bin(m - 1, part) + bin(m + 1, part)) +
                                                  c2 * (bin(m - 2, part) + bin(m + 2, part)) +
                                                  c3 * (bin(m - 3, part) + bin(m + 3, part));
        }
    }
    // Beyond them, a stencil over the interleaved floats: a neighbouring bin is two floats away.
    const auto one = [&](std::size_t j) {
        windowed[j] = c0 * bins[j] + c1 * (bins[j - 2] + bins[j + 2]) +
                      c2 * (bins[j - 4] + bins[j + 4]) + c3 * (bins[j - 6] + bins[j + 6]);
    };
    const std::size_t end = 2 * count;
    std::size_t i = 2 * head;
    for (; i + kLanes <= end; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) one(i + j);
    }
    for (; i < end; ++i) one(i);
}

void AmplitudesOfBins(const float* __restrict bins, const float* __restrict weight,
                      float* __restrict amplitude, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        const float re = bins[2 * k];
        const float im = bins[2 * k + 1];
        amplitude[k] = std::sqrt((re * re + im * im) * weight[k]);
    }
}

double RunningPeakToPeak(std::span<const float> t, double fullScale) {
    if (t.empty()) return 0;
    // The rule can hide only the first sample from the low (any later lowest sample lies below
    // the first, an earlier high), so the plain extremes serve unless the first sample alone is
    // the lowest; then the peaks are run as the analyzer runs them.
    const Extremes rest = ExtremesAfterFirst(t);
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
