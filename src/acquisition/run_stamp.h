#pragma once

#include <cstdint>

#include "core/dates.h"
#include "core/global_values.h"

namespace veltrim {

// The current run's header records when its latest block came and which block it was.
void StampRunHeader(GlobalValues& g, const Clock& clock, int32_t blockNumber);

}  // namespace veltrim
