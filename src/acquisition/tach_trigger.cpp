#include "acquisition/tach_trigger.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrim {
namespace {

// Where the values must go, in volts, for a sample to meet a test: beyond `bound`, above it or
// below it. The screen lies a little outside the bound, so that no rounding can hide a sample
// the exact test would take.
struct Screen {
    float bound;
    bool above;
};

Screen ScreenFor(double bound, bool above) {
    const double margin = std::abs(bound) * 1e-5 + 1e-30;
    return {float(above ? bound - margin : bound + margin), above};
}

// The first k in [from, n) that passes `exact`. Chunks of eight samples none of which passes
// the screen are skipped whole: most of a tach record lies between two edges.
template <typename Test>
std::size_t FindFirst(const float* v, std::size_t from, std::size_t n, Screen screen, Test exact) {
    std::size_t k = from;
#if defined(__SSE2__)
    const __m128 bound = _mm_set1_ps(screen.bound);
    for (; k + 8 <= n; k += 8) {
        const __m128 a = _mm_loadu_ps(v + k);
        const __m128 b = _mm_loadu_ps(v + k + 4);
        const __m128 beyond = screen.above
                                  ? _mm_or_ps(_mm_cmpgt_ps(a, bound), _mm_cmpgt_ps(b, bound))
                                  : _mm_or_ps(_mm_cmplt_ps(a, bound), _mm_cmplt_ps(b, bound));
        if (_mm_movemask_ps(beyond) == 0) continue;
        for (std::size_t j = k; j < k + 8; ++j) {
            if (exact(j)) return j;
        }
    }
#endif
    for (; k < n; ++k) {
        if (exact(k)) return k;
    }
    return n;
}

}  // namespace

double ReleaseMargin(const TachTrigger& trigger) {
    return std::max(0.1 * std::abs(trigger.level), 0.005 * std::abs(trigger.fullScale));
}

void FindCrossings(std::span<const float> volts, const TachTrigger& trigger, double offsetVolts,
                   std::vector<double>& crossings) {
    crossings.clear();
    const std::size_t n = volts.size();
    if (n == 0 || (trigger.slope != 0 && trigger.slope != 1)) return;
    // Negative-going pulses are positive-going ones turned over: y = -x against -level. The
    // release lies on the far side of the level from the pulse, whatever the level's sign.
    const double scale = trigger.slope == 1 ? trigger.euPerVolt : -trigger.euPerVolt;
    const double level = trigger.slope == 1 ? trigger.level : -trigger.level;
    const double release = level - ReleaseMargin(trigger);
    const float* v = volts.data();
    const auto y = [&](std::size_t k) { return (double(v[k]) - offsetVolts) * scale; };
    const auto crosses = [&](std::size_t k) { return y(k) > level; };
    const auto releases = [&](std::size_t k) { return y(k) < release; };
    // The tests in volts: y > level is v > level / scale + offset, or v < level / scale + offset
    // for a negative scale. Without a finite bound (no scale) every chunk is tested sample by
    // sample.
    const bool positive = scale > 0;
    const bool screened = scale != 0 && std::isfinite(level / scale + offsetVolts) &&
                          std::isfinite(release / scale + offsetVolts);
    const Screen crossScreen =
        screened ? ScreenFor(level / scale + offsetVolts, positive) : Screen{-INFINITY, true};
    const Screen releaseScreen =
        screened ? ScreenFor(release / scale + offsetVolts, !positive) : Screen{-INFINITY, true};

    // After a crossing the trigger holds until the signal has gone back past the release point,
    // so noise on an edge is not counted as a second pulse. It starts held: a block that opens
    // on a pulse must not count that pulse's edge. So the scan alternates between two searches:
    // for the release, then for the next crossing.
    std::size_t k = 1;
    while (true) {
        k = FindFirst(v, k, n, releaseScreen, releases);
        if (k == n) break;
        // A sample that releases the trigger cannot also cross: it was held when tested.
        k = FindFirst(v, k + 1, n, crossScreen, crosses);
        if (k == n) break;
        // Where between the two samples the level was crossed, by linear interpolation.
        const double x = y(k);
        const double previous = y(k - 1);
        double f = x != previous ? std::abs((level - x) / (previous - x)) : 0.0;
        if (f > 1) f = 0;
        crossings.push_back(double(k) - f);
        ++k;
    }
}

PulseRates RatesOfCrossings(std::span<const double> crossings, double sampleRate,
                            double fastestFloor, double slowestCeiling) {
    PulseRates rates{0, 0, fastestFloor, slowestCeiling};
    if (crossings.empty()) return rates;
    for (std::size_t j = 1; j < crossings.size(); ++j) {
        const double rate = 60.0 * sampleRate / (crossings[j] - crossings[j - 1]);
        rates.sum += rate;
        rates.fastest = std::max(rates.fastest, rate);
        rates.slowest = std::min(rates.slowest, rate);
        ++rates.count;
    }
    rates.firstCrossing = crossings.front() + 1;
    rates.lastCrossing = crossings.back() + 1;
    return rates;
}

PulseRates ScanPulseRates(std::span<const float> volts, const TachTrigger& trigger,
                          double sampleRate, double fastestFloor, double slowestCeiling) {
    std::vector<double> crossings;
    FindCrossings(volts, trigger, 0.0, crossings);
    return RatesOfCrossings(crossings, sampleRate, fastestFloor, slowestCeiling);
}

}  // namespace veltrim
