#pragma once

#include <cstdint>

#include "core/dates.h"
#include "core/global_values.h"

namespace veltrim {

// A new block takes the next slot of the averaging ring; the count grows to the number of
// averages and stays there.
void AdvanceAverage(GlobalValues& g);

// The current run's header records when its latest block came and which block it was.
void StampRunHeader(GlobalValues& g, const Clock& clock, int32_t blockNumber);

}  // namespace veltrim
