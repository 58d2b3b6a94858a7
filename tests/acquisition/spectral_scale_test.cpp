// The analysis windows and the low cut line, against the windows' textbook properties and the
// analyzer's line arithmetic.

#include "acquisition/spectral_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "acquisition/fft_windows.h"
#include "core/records.h"

namespace veltrim {
namespace {

// Checks the window tables and their correction factors against values computed from the samples
// themselves, then the low cut line against worked cases. A window's mean is its coherent gain,
// which the amplitude factor must cancel, and its sum of squares gives the noise bandwidth in
// lines, 1 for a window of all ones. The second and last samples must agree because a window with
// period n mirrors about sample n / 2.
TEST(FftWindows, FactorsMatchEachWindowsGainAndNoiseBandwidth) {
    constexpr int n = 2048;
    for (int16_t code : {kNoWindow, kHanningWindow, kFlatTopWindow, kBlackmanHarrisWindow}) {
        std::vector<float> w(n);
        FillWindow(code, w);
        double sum = 0, squares = 0;
        for (float value : w) {
            sum += value;
            squares += double(value) * value;
        }
        const double coherentGain = sum / n;
        const double noiseBandwidth = n * squares / (sum * sum);
        EXPECT_NEAR(coherentGain * WindowAmpFactor(code), 1.0, 0.003) << code;
        EXPECT_NEAR(noiseBandwidth / WindowNoiseFactor(code), 1.0, 0.003) << code;
        EXPECT_FLOAT_EQ(w[1], w[n - 1]) << "periodic and symmetric, window " << code;
    }
    std::vector<float> none(64, 0.0f);
    FillWindow(kNoWindow, none);
    EXPECT_EQ(none, std::vector<float>(64, 1.0f));
}

TEST(LowCutLine, FollowsIntegrationAndChannelType) {
    struct Case {
        int integration, type;
        int32_t blockSize;
        double fmax, single, dbl;
        int line;
    };
    // 2048 lines at 1000 Hz are 1.25 Hz apart; 512 at 40 kHz, 200 Hz apart; 512 at 10 Hz, 0.05 Hz.
    const std::vector<Case> cases = {
        {0, kAccelerometer, 2048, 1000, 5, 15, 1},
        {0, kVelocity, 2048, 1000, 5, 15, 1},
        {0, kXProbe, 2048, 1000, 5, 15, 4},
        {0, kZProbe, 2048, 1000, 5, 15, 4},
        {1, kAccelerometer, 2048, 1000, 5, 15, 4},
        {2, kAccelerometer, 2048, 1000, 5, 15, 12},
        {1, kXProbe, 2048, 1000, 10, 15, 8},
        {1, kVelocity, 2048, 1000, 3.125, 15, 2},   // 2.5 lines: halves go to even
        {1, kVelocity, 2048, 1000, 4.375, 15, 4},   // 3.5 lines
        {1, kAccelerometer, 512, 40000, 5, 15, 1},  // 0.025 lines, raised to 1
        {2, kAccelerometer, 512, 40000, 5, 0, 1},
        {2, kAccelerometer, 512, 10, 5, 15, 300},
    };
    // The expected lines are exact integers, so a change in how halves are rounded shows up in the
    // 2.5 and 3.5 line cases.
    for (const Case& c : cases) {
        EXPECT_EQ(LowCutLine(c.integration, c.type, c.blockSize, c.fmax, c.single, c.dbl), c.line)
            << c.integration << " " << c.type << " " << c.blockSize << " " << c.single;
    }
}

}  // namespace
}  // namespace veltrim
