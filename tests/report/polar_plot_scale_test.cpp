// The printed report's polar scale: tidy rings out to the largest reading, so no point lies
// outside the outer ring, and the frame a margin beyond it.

#include "report/polar_plot_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace veltrim {
namespace {

// The step is the plot windows' tidy step of the diameter (a sixth of it rounded to 1, 2, 5 or
// 10 times a power of ten); the rings go on to the first at least the largest reading.
TEST(PolarPlotScale, RingsReachTheLargestReading) {
    const struct {
        double largest;
        std::vector<double> rings;
    } cases[] = {
        {1.4, {0.5, 1.0, 1.5}},              // a sixth of 2.8 is .467 -> .5; 1.0 fell short
        {1.5, {0.5, 1.0, 1.5}},              // on the ring itself
        {1.0, {0.5, 1.0}},                   // .333 -> .5
        {0.75, {0.2, 0.4, 0.6, 0.8}},        // .25 -> 2.5 rounds to even 2 -> .2
        {9.527, {5.0, 10.0}},                // 3.18 -> 5
        {0.0362, {0.01, 0.02, 0.03, 0.04}},  // .01207 -> .01
        {0, {0.5, 1.0}},                     // nothing to show: a unit plot
        {std::numeric_limits<double>::quiet_NaN(), {0.5, 1.0}},
    };
    for (const auto& c : cases) {
        const PolarPlotScale scale = ScaleCovering(c.largest);
        ASSERT_EQ(scale.rings.size(), c.rings.size()) << c.largest;
        for (std::size_t k = 0; k < c.rings.size(); ++k)
            EXPECT_NEAR(scale.rings[k], c.rings[k], 1e-9) << c.largest << " ring " << k;
        ASSERT_TRUE(scale.step.has_value());
        EXPECT_NEAR(*scale.step, c.rings.front(), 1e-9) << c.largest;
        EXPECT_NEAR(scale.radius, c.rings.back() * kPolarFrameMargin, 1e-9) << c.largest;
        if (std::isfinite(c.largest)) {
            EXPECT_GE(scale.rings.back(), c.largest * (1 - 1e-9));
        }
    }
}

}  // namespace
}  // namespace veltrim
