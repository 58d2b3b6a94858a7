#include "acquisition/tach_trigger.h"

#include <algorithm>
#include <cmath>

namespace veltrim {

PulseRates ScanPulseRates(std::span<const float> volts, const TachTrigger& trigger,
                          double sampleRate, double fastestFloor, double slowestCeiling) {
    PulseRates rates{0, 0, fastestFloor, slowestCeiling};
    const std::size_t n = volts.size();
    if (n == 0 || (trigger.slope != 0 && trigger.slope != 1)) return rates;
    // Negative-going pulses are positive-going ones turned over: y = -x against -level.
    const double scale = trigger.slope == 1 ? trigger.euPerVolt : -trigger.euPerVolt;
    const double level = trigger.slope == 1 ? trigger.level : -trigger.level;
    const double release = 0.9 * level;
    const auto y = [&](std::size_t k) { return double(volts[k]) * scale; };  // k from 0

    // After a crossing the trigger holds until the signal returns past 90 % of the level, so
    // noise on an edge is not counted as a second pulse. It starts held: a block that opens on
    // a pulse must not count that pulse's edge. So the scan alternates between two searches:
    // for the release, then for the next crossing. The first sample only serves as the one
    // before the second.
    std::size_t k = 1;
    while (true) {
        while (k < n && !(y(k) < release)) ++k;
        if (k == n) break;
        // A sample that releases the trigger cannot also cross: it was held when tested.
        ++k;
        while (k < n && !(y(k) > level)) ++k;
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
        if (rates.firstCrossing == 0) rates.firstCrossing = q;
        rates.lastCrossing = q;
        ++k;
    }
    return rates;
}

}  // namespace veltrim
