/*
 * Checks that the display timer's interval follows from the block size and the analysis frequency,
 * and that it falls back to 100 when the frequency is zero, negative or not a number.
 */
#include "app/display_timing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltrim {
namespace {

TEST(DisplayTiming, TheTimerFiresEveryOnePointOneBlockDurations) {
    struct Case {
        int32_t blockSize;
        double frequency;
        int interval;
    };
    // block duration = BlockSize / (2.56 x Fmax) seconds
    const std::vector<Case> cases = {
        {2048, 1000.0, 880}, {512, 2000.0, 110}, {8192, 100.0, 35200},     {1024, 500.0, 880},
        {2048, 0.0, 100},    {2048, -5.0, 100},  {2048, std::nan(""), 100}};
    // First case: 2048 / (2.56 x 1000) = 0.8 s, times 1.1 is 880 ms.
    for (const Case& c : cases) {
        AnalyzerConfig analyzer;
        analyzer.BlockSize = c.blockSize;
        analyzer.AnalysisFrequency = c.frequency;
        EXPECT_EQ(DisplayTimerInterval(analyzer), c.interval) << c.blockSize << " " << c.frequency;
    }
}

}  // namespace
}  // namespace veltrim
