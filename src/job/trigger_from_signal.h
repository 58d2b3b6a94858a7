#pragma once

// "Set from signal" on the tach's row of the channel table: the trigger level and slope taken
// from a block of the signal the analyzer gives.

#include <span>

#include "core/messages.h"
#include "core/records.h"

namespace veltrim {

// Sets the tach's `TriggerVolts` to the middle of its pulses' swing and `TriggerSlope` to the
// direction of their leading edge (TriggerFromSignal), from the tach's record in `block` (8 x
// block size volts, channel after channel). `channels` is the dialog's working copy, whose
// sensitivities are in mV/EU. Returns the tach's channel (1..8), or 0 after telling the operator
// why nothing was set: not exactly one tach, or a record without a swing.
int SetTriggerFromSignal(ChannelConfig& channels, std::span<const float> block,
                         MessageSink& messages);

}  // namespace veltrim
