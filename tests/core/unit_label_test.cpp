// Checks which channels show an integrated unit and which keep the unit text they were set up with.

#include "core/unit_label.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace veltrim {
namespace {

// One row sets up a single channel and names the label it must give; a row whose channel isn't
// integrated expects its stored text back.
struct Case {
    int16_t type;
    // The tilde count in the expected label follows this: an accelerometer accepts 1 or 2, a
    // velocity channel only 1, and other values leave the stored text.
    int16_t integration;
    int16_t units;
    const char* stored;  // Windows-1252 bytes
    const char* expected;
};

TEST(UnitLabelTest, LabelsEachKindOfChannel) {
    const std::vector<Case> cases = {
        {kAccelerometer, 0, 1, "g's", "g's"},
        {kAccelerometer, 1, 0, "g's", "~ips"},
        {kAccelerometer, 1, 1, "g's", "~mmps"},
        {kAccelerometer, 1, 2, "g's", "~ips"},
        {kAccelerometer, 1, 3, "g's", "~mmps"},
        {kAccelerometer, 1, 4, "g's", "~???"},
        {kAccelerometer, 1, -1, "g's", "~???"},
        {kAccelerometer, 2, 0, "g's", "~~mils"},
        {kAccelerometer, 2, 1, "g's", "~~micr"},
        {kAccelerometer, 2, 2, "g's", "~~in"},
        {kAccelerometer, 2, 3, "g's", "~~mm"},
        {kAccelerometer, 2, 9, "g's", "~~???"},
        {kAccelerometer, 3, 0, "g's", "g's"},
        {kVelocity, 0, 0, "ips", "ips"},
        {kVelocity, 1, 0, "ips", "~mils"},
        {kVelocity, 1, 1, "mm/s", "~micr"},
        {kVelocity, 1, 2, "ips", "~in"},
        {kVelocity, 1, 3, "mm/s", "~mm"},
        {kVelocity, 1, 7, "ips", "~???"},
        {kVelocity, 2, 0, "ips", "ips"},
        {kXProbe, 1, 0, "mils", "mils"},
        {kYProbe, 2, 1, "microns", "microns"},
        {kZProbe, 1, 3, "mils", "mils"},
        {kTach, 1, 0, "rpm", "rpm"},
        {kUnused, 2, 0, "", ""},
        {kXProbe, 0, 0, "\xB5m", "\xC2\xB5m"},  // micro sign converted to UTF-8
    };
    for (const auto& c : cases) {
        // A new configuration for each row keeps one row's settings from leaking into the next.
        ChannelConfig channels;
        // Index 4 is channel 5, because UnitLabel counts channels from 1.
        channels.ChannelType[4] = c.type;
        channels.Integration[4] = c.integration;
        channels.IntegrationUnits[4] = c.units;
        channels.Units[4] = c.stored;
        EXPECT_EQ(UnitLabel(channels, 5), c.expected)
            << "type " << c.type << ", integration " << c.integration << ", units " << c.units;
    }
}

TEST(UnitLabelTest, ReadsTheNumberedChannelOnly) {
    ChannelConfig channels;
    // Distinct texts make a label read from a neighbouring channel fail the comparison.
    for (int i = 0; i < kChannels; ++i) channels.Units[i] = "unit " + std::to_string(i + 1);
    channels.Integration[0] = 1;  // channel 1 is an accelerometer: integrated
    EXPECT_EQ(UnitLabel(channels, 1), "~ips");
    EXPECT_EQ(UnitLabel(channels, 2), "unit 2");
    EXPECT_EQ(UnitLabel(channels, 8), "unit 8");
    // Numbers just outside 1 to 8 must give empty text, not an element beyond the arrays.
    EXPECT_EQ(UnitLabel(channels, 0), "");
    EXPECT_EQ(UnitLabel(channels, 9), "");
    EXPECT_EQ(UnitLabel(channels, -1), "");
}

// An accelerometer reads RMS g; integrated once a peak velocity, twice a peak-to-peak
// displacement. A velocity pickup reads peak, integrated once peak-to-peak; probes read
// peak-to-peak. The sensitivity stays per the sensor's own unit, g for every accelerometer.
TEST(UnitLabelTest, TellsTheDetectionAndTheSensorsOwnUnit) {
    const struct {
        int16_t type;
        int16_t integration;
        const char* stored;
        const char* detection;
        const char* sensor;
    } cases[] = {
        {kAccelerometer, 0, "g's", "RMS", "g"},    {kAccelerometer, 0, "m/s2", "RMS", "m/s2"},
        {kAccelerometer, 1, "g's", "pk", "g"},     {kAccelerometer, 2, "g's", "pk-pk", "g"},
        {kAccelerometer, 2, "m/s2", "pk-pk", "g"},  // integration takes the readings in g
        {kVelocity, 0, "ips", "pk", "ips"},        {kVelocity, 1, "mm/s", "pk-pk", "mm/s"},
        {kVelocity, 2, "ips", "", "ips"},  // no known quantity
        {kXProbe, 0, "mils", "pk-pk", "mils"},     {kYProbe, 0, "\xB5m", "pk-pk", "\xC2\xB5m"},
        {kZProbe, 1, "mils", "", "mils"},          {kTach, 0, "RPM", "", "RPM"},
        {kUnused, 0, "none", "", "none"},
    };
    for (const auto& c : cases) {
        ChannelConfig channels;
        channels.ChannelType[2] = c.type;
        channels.Integration[2] = c.integration;
        channels.Units[2] = c.stored;
        EXPECT_EQ(DetectionLabel(channels, 3), c.detection)
            << "type " << c.type << ", integration " << c.integration;
        EXPECT_EQ(SensorUnit(channels, 3), c.sensor)
            << "type " << c.type << ", integration " << c.integration;
    }
    ChannelConfig channels;
    EXPECT_EQ(DetectionLabel(channels, 0), "");
    EXPECT_EQ(SensorUnit(channels, 9), "");
}

}  // namespace
}  // namespace veltrim
