// The analyzer's running peak-to-peak, whose quirk (a new high is never also a low) the fast
// path must keep.

#include "acquisition/record_kernels.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrim {
namespace {

TEST(RunningPeakToPeak, FollowsTheRunningPeaks) {
    struct Case {
        std::vector<float> t;
        double fullScale, expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, -1}, 10, 2},
        {{2, 1, 3}, 10, 2},
        {{-1, 0, 1}, 10, 9},            // every sample a new high: the low stays at full scale
        {{-1, 0, 0.5f, -0.5f}, 10, 1},  // the first, lowest, sample was taken as a high
        {{-12, 0, 1}, 10, 13},          // below full scale it is no high, so it is the low
        {{3, 3, 3}, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RunningPeakToPeak(c.t, c.fullScale), c.expected)
            << c.t.size() << " " << c.t[0];
    }
}

}  // namespace
}  // namespace veltrim
