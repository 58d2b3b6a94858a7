#pragma once

#include <cstdint>
#include <optional>

#include "core/dates.h"
#include "core/global_values.h"

namespace veltrim {

// The current run's header records when its latest block came and which block it was; the run
// slot's taken record keeps that stamp with the analyzer the block came from (none: not known).
void StampRunHeader(GlobalValues& g, const Clock& clock, int32_t blockNumber,
                    const std::optional<RunAnalyzer>& analyzer = std::nullopt);

}  // namespace veltrim
