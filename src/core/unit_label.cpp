/*
 * Works out the labels of a channel's readings from its type, integration and units codes: the
 * unit after integration, the detection, and the unit of the sensor itself. Channels are numbered
 * from 1, and a number out of range gives an empty string instead of an array access. Where no
 * integrated unit applies, the stored unit is used, converted from Windows-1252 to UTF-8.
 */
#include "core/unit_label.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/codepage.h"

namespace veltrim {
namespace {

// Indexed by the channel's integration-units code; a code outside the table has no known unit.
using UnitNames = std::array<std::string_view, 4>;

// One tilde stands for each integration. Codes 2 and 3 repeat the velocity units of 0 and 1, while
// the displacement tables have four different units, so a code is valid in every table.
constexpr UnitNames kAccelerationOnceIntegrated = {"~ips", "~mmps", "~ips", "~mmps"};
constexpr UnitNames kAccelerationTwiceIntegrated = {"~~mils", "~~micr", "~~in", "~~mm"};
constexpr UnitNames kVelocityIntegrated = {"~mils", "~micr", "~in", "~mm"};

// The caller's `unknown` text carries the same tildes as its table, so a code outside 0 to 3 still
// shows how often the signal was integrated.
std::string Pick(const UnitNames& names, int16_t code, std::string_view unknown) {
    if (code < 0 || static_cast<std::size_t>(code) >= names.size()) return std::string(unknown);
    return std::string(names[static_cast<std::size_t>(code)]);
}

}  // namespace

std::string UnitLabel(const ChannelConfig& channels, int channel) {
    if (channel < 1 || channel > kChannels) return {};
    const auto index = static_cast<std::size_t>(channel - 1);
    const int16_t type = channels.ChannelType[index];
    const int16_t integration = channels.Integration[index];
    const int16_t code = channels.IntegrationUnits[index];
    if (type == kAccelerometer && integration == 1) {
        return Pick(kAccelerationOnceIntegrated, code, "~???");
    }
    if (type == kAccelerometer && integration == 2) {
        return Pick(kAccelerationTwiceIntegrated, code, "~~???");
    }
    // A velocity pickup with code 1 reads "~micr" here; with integration 2 it has no table and
    // falls through to its stored unit.
    if (type == kVelocity && integration == 1) return Pick(kVelocityIntegrated, code, "~???");
    return Cp1252ToUtf8(channels.Units[index]);
}

std::string DetectionLabel(const ChannelConfig& channels, int channel) {
    if (channel < 1 || channel > kChannels) return {};
    const auto index = static_cast<std::size_t>(channel - 1);
    const int16_t type = channels.ChannelType[index];
    const int16_t integration = channels.Integration[index];
    // Block processing scales an accelerometer's spectrum to RMS, a velocity pickup's to peak and
    // a displacement to peak-to-peak; integrating an accelerometer once gives a peak velocity,
    // twice (or a velocity pickup once) a peak-to-peak displacement.
    switch (type) {
        case kAccelerometer:
            // Any integration code other than 1 or 2 counts as not integrated, for the velocity
            // pickup below too.
            return integration == 1 ? "pk" : integration == 2 ? "pk-pk" : "RMS";
        case kVelocity:
            return integration == 1 ? "pk-pk" : integration == 2 ? "" : "pk";
        case kXProbe:
        case kYProbe:
        case kZProbe:
            // A probe measures displacement already, so an integrated one gets no detection label.
            return integration == 0 ? "pk-pk" : "";
        default:
            return {};
    }
}

std::string SensorUnit(const ChannelConfig& channels, int channel) {
    if (channel < 1 || channel > kChannels) return {};
    const auto index = static_cast<std::size_t>(channel - 1);
    const std::string stored = Cp1252ToUtf8(channels.Units[index]);
    if (channels.ChannelType[index] != kAccelerometer) return stored;
    const int16_t integration = channels.Integration[index];
    // For an integrated accelerometer the stored unit is passed over, since the sensor itself
    // still gives acceleration. Otherwise "g's" and a blank become "g", and any other stored unit
    // is kept.
    if (integration == 1 || integration == 2 || stored == "g's" || stored.empty()) return "g";
    return stored;
}

}  // namespace veltrim
