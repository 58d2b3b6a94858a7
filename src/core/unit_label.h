#pragma once

// Names the engineering unit a channel's values are shown in once the analyzer has integrated
// them, so that every window labels a channel the same way.

#include <string>

#include "core/records.h"

namespace veltrim {

// The label of `channel` (1..8) in UTF-8: the stored unit text, replaced by the integrated unit
// for an integrated accelerometer or a singly integrated velocity channel. A leading "~" marks
// each integration. A channel number outside 1..8 gives an empty text.
std::string UnitLabel(const ChannelConfig& channels, int channel);

// How the readings of `channel` (1..8) are detected, as their unit says: "RMS" for an
// acceleration, "pk" for a velocity, "pk-pk" for a displacement. Empty where the channel's set-up
// gives no known quantity (a doubly integrated velocity pickup, an integrated probe, a tach).
std::string DetectionLabel(const ChannelConfig& channels, int channel);

// The unit the sensor itself measures in, which its mV/EU sensitivity is per: "g" for an
// accelerometer (the integration takes its readings in g), else the stored unit text.
std::string SensorUnit(const ChannelConfig& channels, int channel);

}  // namespace veltrim
