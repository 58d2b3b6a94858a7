#pragma once

#include "core/records.h"

namespace veltrim {

// The display timer's interval: 1.1 block durations, in milliseconds. A configuration that gives
// no usable duration keeps the timer's initial 100 ms.
int DisplayTimerInterval(const AnalyzerConfig& analyzer);

}  // namespace veltrim
