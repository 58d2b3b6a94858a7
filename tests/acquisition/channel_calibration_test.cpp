// Calibrating a channel from a generated known signal: a calibrator's 1 g RMS at 159.2 Hz sets
// the sensitivity, a sine of known volts the full scale, each worked out by hand from the signal.

#include "acquisition/channel_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace veltrim {
namespace {

// `seconds` of a sine of `peak` volts at `hz` with a DC offset and noise, as a block's volts.
std::vector<float> Tone(double peak, double hz, double sampleRate, double seconds,
                        double offset = 0.02, double noise = 0.001) {
    std::vector<float> x(std::size_t(seconds * sampleRate));
    std::mt19937 random(5);
    std::normal_distribution<double> gauss(0.0, noise);
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double t = double(n) / sampleRate;
        x[n] = float(offset + peak * std::sin(2 * std::numbers::pi * hz * t + 0.3) + gauss(random));
    }
    return x;
}

TEST(ChannelCalibration, AToneReadsItsRmsWhereverItFallsNearItsFrequency) {
    struct Case {
        double peak, hz, nominalHz, sampleRate, seconds;
    };
    // On its nominal frequency, a calibrator 1 % and 2.5 % off it, a line and a half off the
    // grid, and a short record of 0.1 s.
    const Case cases[] = {
        {0.5, 159.2, 159.2, 2560, 0.8}, {0.5, 160.8, 159.2, 2560, 0.8},
        {0.2, 155.2, 159.2, 2560, 3.2}, {1.0, 159.2 + 1.5 / 0.8, 159.2, 2560, 0.8},
        {0.05, 1000, 1000, 25600, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.peak << " V at " << c.hz << " Hz");
        const std::vector<float> x = Tone(c.peak, c.hz, c.sampleRate, c.seconds);
        EXPECT_NEAR(ToneRmsVolts(x, c.sampleRate, c.nominalHz) / (c.peak / std::numbers::sqrt2), 1,
                    0.001);
    }
    // Too short a record for four cycles, or a frequency the rate cannot carry, reads nothing.
    EXPECT_EQ(ToneRmsVolts(Tone(1, 159.2, 2560, 0.02), 2560, 159.2), 0);
    EXPECT_EQ(ToneRmsVolts(Tone(1, 159.2, 2560, 1), 2560, 1500), 0);
}

TEST(ChannelCalibration, ACalibratorSetsTheSensitivity) {
    // An accelerometer of 98.5 mV/g on an interface whose full scale is 1.228 V, entered as
    // 1.228: 1 g RMS reads 0.0985 V RMS, so the sensitivity becomes 98.5 mV/g from 100.
    const std::vector<float> volts = Tone(0.0985 * std::numbers::sqrt2, 159.2, 2560, 1.6);
    CalibratedChannel channel;
    channel.measuredRmsVolts = ToneRmsVolts(volts, 2560, 159.2);
    channel.fullScaleWhileMeasured = 1.228;
    channel.fullScale = 1.228;
    channel.millivoltsPerUnit = 100;
    const CalibrationResult result =
        Calibrate(CalibrationTarget::Sensitivity, {159.2, 1.0}, channel);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.before, 100);
    EXPECT_NEAR(result.after, 98.5, 0.1);
    EXPECT_NEAR(result.measuredVolts, 0.0985, 0.0001);

    // Measured at a full scale of 1 V and edited to 1.228 V since: the same samples are 1.228
    // times the volts. The vendor analyzer's volts stand whatever the full scale says.
    channel.fullScaleWhileMeasured = 1.0;
    EXPECT_NEAR(Calibrate(CalibrationTarget::Sensitivity, {159.2, 1.0}, channel).after,
                98.5 * 1.228, 0.15);
    channel.samplesScaleWithFullScale = false;
    EXPECT_NEAR(Calibrate(CalibrationTarget::Sensitivity, {159.2, 1.0}, channel).after, 98.5, 0.1);
}

TEST(ChannelCalibration, AKnownSineSetsTheFullScale) {
    // The interface's full scale is 1.228 V but the channel says 1 V: a 1.000 V RMS sine is a
    // share of 1 / 1.228 of full scale and reads 0.8143 V. The full scale becomes 1.228 V.
    const double share = 1.0 / 1.228;
    const std::vector<float> volts = Tone(share * std::numbers::sqrt2, 400, 2560, 0.8);
    CalibratedChannel channel;
    channel.measuredRmsVolts = ToneRmsVolts(volts, 2560, 400);
    channel.fullScaleWhileMeasured = 1.0;
    channel.fullScale = 1.0;
    channel.millivoltsPerUnit = 100;
    const CalibrationResult result = Calibrate(CalibrationTarget::FullScale, {400, 1.0}, channel);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.before, 1.0);
    EXPECT_NEAR(result.after, 1.228, 0.002);
    EXPECT_NEAR(result.measuredVolts, 0.8143, 0.001);
}

TEST(ChannelCalibration, NothingIsSetWithoutASignalOrOnTheVendorAnalyzersFullScale) {
    CalibratedChannel silent;
    silent.measuredRmsVolts = ToneRmsVolts(Tone(0, 159.2, 2560, 0.8, 0.0, 1e-6), 2560, 159.2);
    silent.fullScaleWhileMeasured = silent.fullScale = 20;
    silent.millivoltsPerUnit = 100;
    CalibrationResult result = Calibrate(CalibrationTarget::Sensitivity, {159.2, 1}, silent);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "No signal at 159.2 Hz was found on the input.");
    EXPECT_EQ(result.after, 100);

    CalibratedChannel vendor = silent;
    vendor.measuredRmsVolts = 0.1;
    vendor.samplesScaleWithFullScale = false;
    EXPECT_FALSE(Calibrate(CalibrationTarget::FullScale, {159.2, 1}, vendor).ok);
    EXPECT_FALSE(Calibrate(CalibrationTarget::Sensitivity, {159.2, 0}, vendor).ok);
    EXPECT_TRUE(Calibrate(CalibrationTarget::Sensitivity, {159.2, 1}, vendor).ok);
}

}  // namespace
}  // namespace veltrim
