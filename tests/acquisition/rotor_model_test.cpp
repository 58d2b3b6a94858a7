// The rotor's 1x vectors and the built-in rotor's fitness for balancing jobs.

#include "acquisition/rotor_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltrim {
namespace {

TEST(RotorModel, OneTimesIsResponseTimesUnbalanceAndWeightsPlusRunout) {
    RotorModel rotor;
    rotor.Unbalance[0] = {3, 0};
    rotor.Channels[1].Response[0] = {0.1f, 30};
    rotor.Channels[1].Response[1] = {0.05f, 270};
    rotor.Channels[1].Runout = {0.01f, 0};

    struct Case {
        std::vector<PolarVector> plane1, plane2;
        double re, im;
    };
    // Without weights: 0.3 at 30 plus 0.01 at 0. Each weight adds response x weight:
    // 0.1 at 30 x 2 at 60 = 0.2 at 90; 0.05 at 270 x 4 at 90 = 0.2 at 0.
    const double base_re = 0.3 * std::sqrt(3.0) / 2 + 0.01;
    const double base_im = 0.15;
    const std::vector<Case> cases = {
        {{}, {}, base_re, base_im},
        {{{2, 60}}, {}, base_re, base_im + 0.2},
        {{}, {{4, 90}}, base_re + 0.2, base_im},
        {{{2, 60}}, {{4, 90}}, base_re + 0.2, base_im + 0.2},
        {{{1, 60}, {1, 60}}, {{2, 90}, {2, 90}}, base_re + 0.2, base_im + 0.2},
        {{{2, 60}, {2, 240}}, {}, base_re, base_im},  // weights that cancel
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PlaneWeights mounted;
        mounted[0] = cases[i].plane1;
        mounted[1] = cases[i].plane2;
        const ComplexValue v = OneTimesVector(rotor, 2, mounted);
        EXPECT_NEAR(v.re, cases[i].re, 1e-6) << "case " << i;
        EXPECT_NEAR(v.im, cases[i].im, 1e-6) << "case " << i;
    }
    EXPECT_EQ(OneTimesVector(rotor, 3, {}), (ComplexValue{0, 0}));  // no response there
    EXPECT_EQ(OneTimesVector(rotor, 9, {}), (ComplexValue{0, 0}));
}

TEST(RotorModel, BuiltInRotorRunsOffTheDefaultLinesAndRespondsEverywhere) {
    const RotorModel rotor = BuiltInRotor();
    // Default setup: 1000 Hz over 2048 samples at 2.56 samples per Hz -> 1.25 Hz per line.
    const double line = rotor.SpeedRpm / 60.0 / 1.25;
    EXPECT_GT(std::abs(line - std::round(line)), 0.2);
    EXPECT_LT(rotor.SpeedRpm + rotor.WanderRpm, 5000);  // inside the default tach range
    EXPECT_NE(rotor.Seed, 0u);
    for (int c = 2; c <= kChannels; ++c) {
        for (int p = 1; p <= kMaxPlanes; ++p) {
            EXPECT_GT(rotor.Channels[c - 1].Response[p - 1].magnitude, 0) << c << "/" << p;
        }
    }
}

// Channels 2..k+1 against planes 1..k, as a job with k planes and k sensors after the tach on
// channel 1 sees them: every block strictly diagonally dominant by rows and by columns, with
// room to spare, so its solutions are well conditioned.
TEST(RotorModel, BuiltInRotorGivesWellConditionedJobsUpToSixPlanes) {
    const RotorModel rotor = BuiltInRotor();
    auto magnitude = [&](int row, int column) {  // 1-based within the block
        return double(rotor.Channels[row].Response[column - 1].magnitude);
    };
    for (int k = 2; k <= kMaxResponseChannels; ++k) {
        for (int i = 1; i <= k; ++i) {
            double rowOff = 0, columnOff = 0;
            for (int j = 1; j <= k; ++j) {
                if (j == i) continue;
                rowOff += magnitude(i, j);
                columnOff += magnitude(j, i);
            }
            EXPECT_LT(rowOff, 0.6 * magnitude(i, i)) << "k " << k << " row " << i;
            EXPECT_LT(columnOff, 0.6 * magnitude(i, i)) << "k " << k << " column " << i;
        }
    }
}

TEST(RotorModel, BuiltInRotorStaysInTheAccelerometersRange) {
    const RotorModel rotor = BuiltInRotor();
    for (int c = 2; c <= 1 + kMaxResponseChannels; ++c) {
        const ComplexValue initial = OneTimesVector(rotor, c, {});
        EXPECT_GE(std::hypot(initial.re, initial.im), 0.1) << c;
        EXPECT_LE(std::hypot(initial.re, initial.im), 1.0) << c;
        // A 4-unit trial weight on the channel's own plane moves its 1x by a good part of it.
        PlaneWeights trial;
        trial[c - 2] = {{4, 0}};
        const ComplexValue with = OneTimesVector(rotor, c, trial);
        const double change = std::hypot(with.re - initial.re, with.im - initial.im);
        EXPECT_GE(change, 0.3 * std::hypot(initial.re, initial.im)) << c;
        EXPECT_LE(std::hypot(with.re, with.im), 2.0) << c;  // a tenth of the 20 g full scale
    }
}

}  // namespace
}  // namespace veltrim
