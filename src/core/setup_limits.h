#pragma once

#include <string>

#include "core/records.h"

namespace veltrim {

// The analyzer offers analysis frequencies from 10 Hz up to 20000 Hz (the 8-channel module).
inline constexpr double kLowestAnalysisFrequency = 10;
inline constexpr double kHighestAnalysisFrequency = 20000;

// The highest analysis frequency a stream of `rate` samples a second allows, in tenths of a
// hertz so that it is never above rate / 2.56.
double HighestAnalysisFrequency(double rate);

// The values of a project's configuration that no setting could ever have produced: a
// non-finite number in any channel, analyzer or plane field, or an analysis frequency the
// analyzer does not offer. Empty when there is none, else why the configuration is refused.
// Values that are merely unusual (a zero sensitivity, a code outside its list) are left to the
// operations that use them, which report what they cannot work with.
std::string SetupValuesReason(const ProjectSetup& setup);

}  // namespace veltrim
