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

PulseRates ScanPulseRates(std::span<const float> volts, const TachTrigger& trigger,
                          double sampleRate, double fastestFloor, double slowestCeiling,
                          std::vector<double>* crossings) {
    PulseRates rates{0, 0, fastestFloor, slowestCeiling};
    if (crossings) crossings->clear();
    const std::size_t n = volts.size();
    if (n == 0 || (trigger.slope != 0 && trigger.slope != 1)) return rates;
    // Negative-going pulses are positive-going ones turned over: y = -x against -level.
    const double scale = trigger.slope == 1 ? trigger.euPerVolt : -trigger.euPerVolt;
    const double level = trigger.slope == 1 ? trigger.level : -trigger.level;
    const double release = 0.9 * level;
    const float* v = volts.data();
    const auto y = [&](std::size_t k) { return double(v[k]) * scale; };  // k from 0
    const auto crosses = [&](std::size_t k) { return y(k) > level; };
    const auto releases = [&](std::size_t k) { return y(k) < release; };
    // The tests in volts: y > level is v > level / scale, or v < level / scale for a negative
    // scale. Without a finite bound (no scale) every chunk is tested sample by sample.
    const bool positive = scale > 0;
    const bool screened = scale != 0 && std::isfinite(level / scale);
    const Screen crossScreen =
        screened ? ScreenFor(level / scale, positive) : Screen{-INFINITY, true};
    const Screen releaseScreen =
        screened ? ScreenFor(release / scale, !positive) : Screen{-INFINITY, true};

    // After a crossing the trigger holds until the signal returns past 90 % of the level, so
    // noise on an edge is not counted as a second pulse. It starts held: a block that opens on
    // a pulse must not count that pulse's edge. So the scan alternates between two searches:
    // for the release, then for the next crossing. The first sample only serves as the one
    // before the second.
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
        const double q = double(k + 1) - f;  // samples counted from 1
        if (rates.lastCrossing > 0) {
            const double rate = 60.0 * sampleRate / (q - rates.lastCrossing);
            rates.sum += rate;
            rates.fastest = std::max(rates.fastest, rate);
            rates.slowest = std::min(rates.slowest, rate);
            ++rates.count;
        }
        if (crossings) crossings->push_back(q - 1);
        if (rates.firstCrossing == 0) rates.firstCrossing = q;
        rates.lastCrossing = q;
        ++k;
    }
    return rates;
}

}  // namespace veltrim
