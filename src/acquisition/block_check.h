#pragma once

// The check every block passes before it is processed, whichever analyzer or file it came from.

#include <span>
#include <string>

#include "core/global_values.h"

namespace veltrim {

// The first channel in use (neither Unused nor beyond the block) of a block (8 x BlockSize volts,
// channel after channel) holding a sample that is not a finite number, or 0 when there is none.
// Such a sample is no voltage an analyzer measures: processed, it would give a run of 0 RPM or
// readings that overflow, so the block is refused instead.
int ChannelNotFinite(const GlobalValues& g, std::span<const float> block);

// "Block 3 of the recording "take.wav" is refused: channel 2 holds a sample that is not a finite
// number."
std::string NotFiniteBlockText(int number, const std::string& source, int channel);

}  // namespace veltrim
