#pragma once

// One block taken from an analyzer outside the acquisition cycle, for a setting that must see
// the signal (the tach's trigger set from its own pulses): the analyzer is started as the cycle
// starts it, with the set-up it is given, and released again after the first new block.

#include <vector>

#include "acquisition/analyzer_driver.h"
#include "acquisition/simulated_analyzer.h"
#include "core/global_values.h"

namespace veltrim {

// 8 x block size volts, channel after channel, from `driver` started with the analysis
// frequency, block size and full scales of `setup`. `pace` is the clock the driver was made
// with when it plays on one (the simulated rotor, a recording): it is moved on a quarter block
// at a time, so no real time passes for it; an analyzer that keeps real time (a sound device,
// the hardware) is waited for up to two block durations and two seconds. A driver that fails,
// or gives no block in that time, throws AnalyzerFault (or DriverFault) in its own words; the
// driver is released in any case.
std::vector<float> TakeOneBlock(AnalyzerDriver& driver, const GlobalValues& setup,
                                VirtualClock* pace);

}  // namespace veltrim
