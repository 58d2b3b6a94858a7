/*
 * Waits are a fixed share of a block's or period's length, held between two bounds and rounded to
 * whole microseconds.
 */
#include "acquisition/capture_pacing.h"

#include <algorithm>
#include <cmath>

namespace veltrim {
namespace {

std::chrono::microseconds Microseconds(double seconds, double least, double most) {
    // NaN would pass through the clamp, so a length that is not finite takes the shortest wait.
    const double clamped = std::isfinite(seconds) ? std::clamp(seconds, least, most) : least;
    return std::chrono::microseconds(std::llround(clamped * 1e6));
}

}  // namespace

std::chrono::microseconds BlockPollInterval(double blockSeconds) {
    return Microseconds(blockSeconds / 16, 0.002, 0.020);
}

std::chrono::microseconds UnderPeriodRest(std::size_t periodFrames, double rate) {
    return Microseconds(rate > 0 ? double(periodFrames) / rate / 4 : 0, 0.001, 0.025);
}

}  // namespace veltrim
