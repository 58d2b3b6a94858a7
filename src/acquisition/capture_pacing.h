#pragma once

// How often a reader of a live source looks for what has arrived: often enough that a block or a
// period is taken up within a small share of its own length, seldom enough that waiting costs
// next to nothing.

#include <chrono>
#include <cstddef>

namespace veltrim {

// Between two looks for a new block of `blockSeconds`: a sixteenth of it, from 2 to 20 ms.
std::chrono::microseconds BlockPollInterval(double blockSeconds);

// The capture thread's rest after a device said it was ready but had less than a period to give
// (a sound server's plugin wakes its readers on any data): a quarter of the period of
// `periodFrames` at `rate`, from 1 to 25 ms, so the thread looks a few times a period instead of
// spinning until the period is complete.
std::chrono::microseconds UnderPeriodRest(std::size_t periodFrames, double rate);

}  // namespace veltrim
