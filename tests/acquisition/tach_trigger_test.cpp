// The tach trigger counts each pulse once even when its edge chatters around the level.

#include "acquisition/tach_trigger.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrim {
namespace {

// Pulses every 500 samples at 10 000 samples a second: 20 pulses a second, 1200 per minute.
constexpr double kRate = 10000;
constexpr int kPeriod = 500;
constexpr double kRpm = 60.0 * kRate / kPeriod;

// Eight pulses of 5 V whose rising edge crosses the level, falls back to 0.92 of it, crosses
// again at 1.05, falls to 0.93 and crosses once more before the top: an edge that only re-arms
// below 90 % of the level is one crossing; one that re-arms at the level would be three.
std::vector<float> ChatteringPulses(double level, double sign) {
    const std::vector<double> edge = {0, 1.05, 0.92, 1.05, 0.93, 1.04};
    std::vector<float> volts(4096, 0.0f);
    for (int pulse = 0; pulse < 8; ++pulse) {
        const int start = 100 + pulse * kPeriod;
        for (int j = 0; j < 60; ++j) {
            const double v = j < int(edge.size()) ? edge[j] * level : 5.0;
            volts[std::size_t(start + j)] = float(sign * v);
        }
    }
    return volts;
}

TEST(TachTrigger, AChatteringEdgeCountsOncePerPulse) {
    struct Case {
        const char* name;
        double level;
        int16_t slope;
        double sign;
    };
    const Case cases[] = {{"positive-going", 2.5, 1, 1}, {"negative-going", -2.5, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> volts = ChatteringPulses(std::abs(c.level), c.sign);
        const PulseRates rates = ScanPulseRates(volts, {1.0, c.level, c.slope}, kRate, 0, 1e9);
        EXPECT_EQ(rates.count, 7);  // eight crossings
        ASSERT_GT(rates.count, 0);
        EXPECT_NEAR(rates.sum / rates.count, kRpm, 1e-6);
        EXPECT_NEAR(rates.fastest, kRpm, 1e-6);
        EXPECT_NEAR(rates.slowest, kRpm, 1e-6);
    }
}

}  // namespace
}  // namespace veltrim
