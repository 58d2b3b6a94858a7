// How a sound device is asked to capture: samples to full scale, the format, channel count and
// rate chosen from what a device offers, and the words for a device that will not open.

#include "acquisition/capture_format.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

namespace veltrim {
namespace {

// Feeds fixed bytes and small lambdas to the decoding, choosing and wording functions, so no sound
// hardware is needed. Decoding is checked one sample at a time against a share of full scale. The
// choosing functions take predicates that play the device's answers, and an empty optional means
// that nothing on offer will do. The wording checks compare whole messages, apart from the one for
// a lost device.
TEST(CaptureFormat, SamplesBecomeFullScaleShares) {
    struct Case {
        SampleFormat format;
        std::vector<uint8_t> bytes;
        float expected;
    };
    // Bytes run from least to most significant. The three-byte format has to carry its sign from
    // bit 23: 00 00 C0 is 0xC00000, or 12582912, less 2^24.
    const std::vector<Case> cases = {
        {SampleFormat::S16_LE, {0x00, 0x40}, 0.5f},          // 16384 / 32768
        {SampleFormat::S16_LE, {0x00, 0x80}, -1.0f},         // -32768
        {SampleFormat::S24_3LE, {0x00, 0x00, 0xC0}, -0.5f},  // -4194304 / 8388608
        {SampleFormat::S24_3LE, {0xFF, 0xFF, 0x7F}, 8388607.0f / 8388608.0f},
        {SampleFormat::S32_LE, {0x00, 0x00, 0x00, 0x20}, 0.25f},  // 2^29 / 2^31
        {SampleFormat::S32_LE, {0x00, 0x00, 0x00, 0x80}, -1.0f},
        {SampleFormat::FLOAT_LE, {0x00, 0x00, 0x40, 0xBF}, -0.75f},
    };
    for (const Case& c : cases) {
        // 9 lies outside the range of expected values, so a decoder that writes nothing fails.
        float out = 9;
        DecodeSamples(c.format, c.bytes.data(), 1, &out);
        EXPECT_FLOAT_EQ(out, c.expected) << FormatName(c.format);
    }
}

TEST(CaptureFormat, ChoosesFromWhatTheDeviceOffers) {
    const auto offering = [](std::set<SampleFormat> formats) {
        // The set is captured by copy because the parameter is gone once the outer lambda returns.
        return [formats](SampleFormat f) { return formats.count(f) > 0; };
    };
    // Each of these three offers pairs float with one integer format, and the integer one wins.
    EXPECT_EQ(ChooseSampleFormat(offering({SampleFormat::FLOAT_LE, SampleFormat::S32_LE})),
              SampleFormat::S32_LE);
    EXPECT_EQ(ChooseSampleFormat(offering({SampleFormat::FLOAT_LE, SampleFormat::S16_LE})),
              SampleFormat::S16_LE);
    EXPECT_EQ(ChooseSampleFormat(offering({SampleFormat::FLOAT_LE, SampleFormat::S24_3LE})),
              SampleFormat::S24_3LE);
    EXPECT_EQ(ChooseSampleFormat(offering({})), std::nullopt);

    const auto evenCounts = [](int c) { return c % 2 == 0; };
    // The arguments are the wanted count, the lowest, the highest and the test for support. 2 is
    // as near to 3 as 4 is, but would drop a wanted channel.
    EXPECT_EQ(ChooseChannelCount(3, 2, 8, evenCounts), 4);  // the nearest count above
    EXPECT_EQ(ChooseChannelCount(2, 2, 8, evenCounts), 2);
    EXPECT_EQ(ChooseChannelCount(1, 2, 8, evenCounts), 2);
    // 7 exceeds the highest count, and the answer is none rather than a cut to 6.
    EXPECT_EQ(ChooseChannelCount(7, 2, 6, evenCounts), std::nullopt);

    const auto offers = [](std::set<unsigned> rates) {
        return [rates](unsigned r) { return rates.count(r) > 0; };
    };
    const auto nearest = [](unsigned) { return 44100u; };
    // A rate of 0 leaves the choice open: 48000 is taken if offered, otherwise what nearest
    // answers.
    EXPECT_EQ(ChooseRate(0, offers({44100, 48000, 96000}), nearest), 48000u);
    EXPECT_EQ(ChooseRate(0, offers({44100, 96000}), nearest), 44100u);
    EXPECT_EQ(ChooseRate(96000, offers({44100, 96000}), nearest), 96000u);
    // A rate asked for by number is not swapped for the nearest one.
    EXPECT_EQ(ChooseRate(22050, offers({44100, 96000}), nearest), std::nullopt);
}

TEST(CaptureFormat, ADeviceThatWillNotOpenIsNamed) {
    // Codes are negated errno values. The busy message leaves the system's text out, while the
    // other two include it.
    EXPECT_EQ(DeviceOpenFault("hw:3", -ENOENT, "No such file or directory"),
              "The sound device \"hw:3\" does not exist (No such file or directory).");
    EXPECT_EQ(DeviceOpenFault("hw:1", -EBUSY, "Device or resource busy"),
              "The sound device \"hw:1\" is busy: another program is using it.");
    EXPECT_EQ(DeviceOpenFault("usb", -EIO, "Input/output error"),
              "Unable to open the sound device \"usb\": Input/output error.");
    EXPECT_NE(DeviceLostFault("hw:1", "No such device").find("\"hw:1\""), std::string::npos);
}

}  // namespace
}  // namespace veltrim
