// The tach trigger counts each pulse once even when its edge chatters around the level, for
// levels of either sign with either slope, and places each crossing between its two samples.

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

// Pulses in the trigger's direction from a baseline 1 V on the near side of the level to 4 V past
// it, whose trailing edge lingers at the level: ten samples alternating 0.05 of the level's size
// plus 0.01 V either side of it. The release must lie beyond that on the near side (a tenth of the
// level, at least 0.5 % of the 10 V full scale), wherever the level is: a release on the pulse's
// side of the level (0.9 x a level below zero with a positive slope) takes every other sample of
// the linger as a new pulse, and one at the level itself every second sample too.
TEST(TachTrigger, TheReleaseLiesBeyondTheLevelForEitherSlopeAndSign) {
    struct Case {
        double level;
        int16_t slope;
    };
    const Case cases[] = {{2.5, 1}, {-2.5, 1}, {0.15, 1}, {-0.15, 1}, {0.0, 1},
                          {2.5, 0}, {-2.5, 0}, {0.15, 0}, {-0.15, 0}, {0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", slope " << c.slope);
        // y is the signal turned so that the pulses rise through the level (v = -y when the
        // trigger is negative-going, against -level).
        const double sign = c.slope == 1 ? 1.0 : -1.0;
        const double level = sign * c.level;
        const double d = 0.05 * std::abs(c.level) + 0.01;
        std::vector<float> volts(4096, float(sign * (level - 1)));
        std::vector<double> expected;
        for (int pulse = 0; pulse < 8; ++pulse) {
            const int start = 100 + pulse * kPeriod;
            volts[std::size_t(start)] =
                float(sign * (level + 1));  // crossed half way from start - 1
            for (int j = 1; j < 40; ++j) volts[std::size_t(start + j)] = float(sign * (level + 4));
            for (int j = 40; j < 50; ++j) {
                volts[std::size_t(start + j)] = float(sign * (level + (j % 2 ? d : -d)));
            }
            expected.push_back(start - 0.5);
        }
        std::vector<double> crossings;
        FindCrossings(volts, {1.0, c.level, c.slope, 10.0}, 0.0, crossings);
        EXPECT_EQ(crossings.size(), expected.size());
        if (crossings.size() != expected.size()) continue;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_NEAR(crossings[k], expected[k], 1e-6) << "crossing " << k;
        }
        const PulseRates rates = RatesOfCrossings(crossings, kRate, 0, 1e9);
        EXPECT_EQ(rates.count, 7);
        EXPECT_NEAR(rates.sum / rates.count, kRpm, 1e-6);
    }
}

// The level is taken against the record less an offset (the block's mean, where the samples
// are a source's own and the mean is the block's): the same crossings as the record less it.
TEST(TachTrigger, AnOffsetIsTakenOffBeforeTheLevel) {
    const std::vector<float> pulses = ChatteringPulses(2.5, 1);
    std::vector<float> raised(pulses);
    for (float& v : raised) v += 0.75f;
    std::vector<double> direct, offset;
    FindCrossings(pulses, {1.0, 2.5, 1}, 0.0, direct);
    FindCrossings(raised, {1.0, 2.5, 1}, 0.75, offset);
    ASSERT_EQ(direct.size(), 8u);
    ASSERT_EQ(offset.size(), direct.size());
    for (std::size_t k = 0; k < direct.size(); ++k) {
        EXPECT_NEAR(offset[k], direct[k], 1e-5);
        // The edge rises from 0 to 1.05 x the level in one sample: the level lies 1 / 1.05 of
        // the way, so the crossing is 0.05 / 1.05 of a sample before the first sample past it.
        EXPECT_NEAR(direct[k], 100 + int(k) * kPeriod + 1 - 0.05 / 1.05, 1e-6);
    }
}

}  // namespace
}  // namespace veltrim
