#include "acquisition/record_kernels.h"

#include <array>
#include <cmath>

namespace veltrim {
namespace {

template <typename T>
using Lanes = std::array<T, kLanes>;

template <typename T>
T Total(const Lanes<T>& lanes) {
    T sum = 0;
    for (T value : lanes) sum += value;
    return sum;
}

}  // namespace

double Mean(std::span<const float> x) {
    // Float lanes, each adding n / 8 samples: a DC level keeps six significant figures.
    const float* __restrict p = x.data();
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
    const float* __restrict p = x.data();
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

void CentreRecord(const float* __restrict raw, float mean, float euPerVolt,
                  const float* __restrict window, float* __restrict time,
                  float* __restrict windowed, std::size_t n) {
    const auto one = [&](std::size_t k) {
        const float v = raw[k] - mean;
        time[k] = v * euPerVolt;
        windowed[k] = v * window[k];
    };
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) one(i + j);
    }
    for (; i < n; ++i) one(i);
}

Component ProjectOnto(const float* __restrict x, const float* __restrict cos,
                      const float* __restrict sin, std::size_t n) {
    // Float lanes, each summing n / 8 products: far inside float precision for a phase.
    Lanes<float> re{}, im{};
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) {
            re[j] += x[i + j] * cos[i + j];
            im[j] += x[i + j] * sin[i + j];
        }
    }
    Component c{Total(re), Total(im)};
    for (; i < n; ++i) {
        c.re += x[i] * cos[i];
        c.im += x[i] * sin[i];
    }
    c.im = -c.im;
    return c;
}

void AmplitudesOfBins(const float* __restrict bins, const float* __restrict weight,
                      float* __restrict amplitude, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        const float re = bins[2 * k];
        const float im = bins[2 * k + 1];
        amplitude[k] = std::sqrt((re * re + im * im) * weight[k]);
    }
}

Extremes ExtremesAfterFirst(std::span<const float> x) {
    if (x.size() < 2) return {};
    const float* __restrict p = x.data() + 1;
    const std::size_t n = x.size() - 1;
    Lanes<float> high, low;
    high.fill(p[0]);
    low.fill(p[0]);
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j) {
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
    for (std::size_t j = 1; j < kLanes; ++j) {
        e.high = high[j] > e.high ? high[j] : e.high;
        e.low = low[j] < e.low ? low[j] : e.low;
    }
    return e;
}

}  // namespace veltrim
