// The printed report's polar scale: tidy rings out to the largest reading, so no point lies
// outside the outer ring, and the frame a margin beyond it.

#include "report/polar_plot_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/global_values.h"
#include "core/test_support.h"
#include "report/balance_report_content.h"

namespace veltrim {
namespace {

// The step is the plot windows' tidy step of the diameter (a sixth of it rounded to 1, 2, 5 or
// 10 times a power of ten); the rings go on to the first at least the largest reading.
TEST(PolarPlotScale, RingsReachTheLargestReading) {
    const struct {
        double largest;
        std::vector<double> rings;
    } cases[] = {
        {1.4, {0.5, 1.0, 1.5}},              // a sixth of 2.8 is .467 -> .5
        {1.2, {0.5, 1.0, 1.5}},              // .4 -> .5; a ring at 1.1 x 1.2 would stop at 1.0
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

// On the report itself: an initial run of 1.2 ips (a sixth of 2.4 is .4 -> a .5 ips step) lay
// past the outer ring when the rings stopped at 1.1 times the largest reading (1.32: the ring at
// 1.0); now they go on to 1.5. The machine named for the report heads its pages.
TEST(PolarPlotScale, TheReportsPlotHoldsEveryRunInsideTheOuterRing) {
    GlobalValues g;
    test::RecordingMessages messages;
    BalanceCalcs calcs{g, messages};
    g.ProjectPath = "/jobs/Fan 7";
    g.TachChannel = 1;
    ChannelConfig& c = g.Setup.Channels;
    for (int ch = 3; ch <= 8; ++ch) c.ChannelType[std::size_t(ch - 1)] = kUnused;
    c.ChannelType[0] = kTach;
    c.ChannelType[1] = kVelocity;
    c.Units[1] = "ips";
    c.EuPerVolt[1] = 10;
    g.Log.PlaneCount = 1;
    g.Log.ResponseCount = 1;
    g.RecomputeDerived();
    const float amplitudes[] = {1.2f, 0.3f};
    for (int slot = 0; slot < 2; ++slot) {
        g.Log.Runs[std::size_t(slot)].Speed = 1800;
        g.Log.Runs[std::size_t(slot)].Amp1x[1] = amplitudes[slot];
        g.Log.Runs[std::size_t(slot)].Phase1x[1] = 100.0f * float(slot) + 10;
    }
    g.Parties.machine = "ID fan 2";

    const BalanceReportContent report = MakeBalanceReportContent(g, calcs);
    EXPECT_EQ(report.machine, "ID fan 2");
    ASSERT_EQ(report.plots.size(), 1u);
    const PolarPlotContent& plot = report.plots[0];
    ASSERT_EQ(plot.rings.size(), 3u);
    EXPECT_NEAR(plot.rings.back(), 1.5, 1e-9);
    ASSERT_EQ(plot.runs.size(), 2u);
    for (const PolarMark& mark : plot.runs)
        EXPECT_LE(std::hypot(mark.at.x, mark.at.y), plot.rings.back()) << mark.label;
    EXPECT_NEAR(plot.radius, 1.5 * kPolarFrameMargin, 1e-9);
}

}  // namespace
}  // namespace veltrim
