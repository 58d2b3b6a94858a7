#include "acquisition/tach_trigger.h"

#include <algorithm>
#include <cmath>

namespace veltrim {

PulseRates ScanPulseRates(std::span<const float> volts, const TachTrigger& trigger,
                          double sampleRate, double fastestFloor, double slowestCeiling) {
    PulseRates rates{0, 0, fastestFloor, slowestCeiling};
    if (volts.empty()) return rates;
    const double level = trigger.level;
    // After a crossing the trigger holds until the signal returns past 90 % of the level, so
    // noise on an edge is not counted as a second pulse. It starts held: a block that opens on
    // a pulse must not count that pulse's edge.
    bool hold = true;
    double previous = volts[0] * trigger.euPerVolt;
    for (std::size_t s = 2; s <= volts.size(); ++s) {
        const double x = volts[s - 1] * trigger.euPerVolt;
        bool crossing = false;
        if (trigger.slope == 1) {
            if (x > level && !hold) crossing = true;
            if (x < 0.9 * level) hold = false;
        } else if (trigger.slope == 0) {
            if (x < level && !hold) crossing = true;
            if (x > 0.9 * level) hold = false;
        }
        if (crossing) {
            // Where between the two samples the level was crossed, by linear interpolation.
            double f = x != previous ? std::abs((level - x) / (previous - x)) : 0.0;
            if (f > 1) f = 0;
            const double q = double(s) - f;
            if (rates.lastCrossing > 0) {
                const double rate = 60.0 * sampleRate / (q - rates.lastCrossing);
                rates.sum += rate;
                rates.fastest = std::max(rates.fastest, rate);
                rates.slowest = std::min(rates.slowest, rate);
                ++rates.count;
            }
            if (rates.firstCrossing == 0) rates.firstCrossing = q;
            rates.lastCrossing = q;
            hold = true;
        }
        previous = x;
    }
    return rates;
}

}  // namespace veltrim
