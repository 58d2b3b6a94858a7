// Checks the plot window's numbers: polar orientation, rings and labels, and the axis limits of
// each form and scale mode.

#include "display/plot_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace veltrim {
namespace {

constexpr int kTach = 1;
constexpr int kProbe = 2;
constexpr int16_t kCCW = 0;
constexpr int16_t kCW = 1;

// Channel 1 the tach, channel 2 a velocity pickup reading up to 5 ips.
GlobalValues TwoChannels(int16_t rotation = kCW, double mountAngle = 0) {
    GlobalValues g;
    ChannelConfig& c = g.Setup.Channels;
    c.ChannelType[kTach - 1] = kTach;
    c.MountAngle[kTach - 1] = mountAngle;
    c.Rotation[kTach - 1] = rotation;
    c.ChannelType[kProbe - 1] = kVelocity;
    c.Units[kProbe - 1] = "ips";
    c.MaxValue[kProbe - 1] = 5;
    g.TachChannel = kTach;
    g.Log.PlaneCount = 1;
    return g;
}

void SetRun(GlobalValues& g, int slot, float amplitude, float phase) {
    g.Log.Runs[slot].Amp1x[kProbe - 1] = amplitude;
    g.Log.Runs[slot].Phase1x[kProbe - 1] = phase;
}

void ExpectLimits(const AxisLimits& actual, const AxisLimits& expected) {
    EXPECT_DOUBLE_EQ(actual.XMin, expected.XMin);
    EXPECT_DOUBLE_EQ(actual.XMax, expected.XMax);
    EXPECT_DOUBLE_EQ(actual.YMin, expected.YMin);
    EXPECT_DOUBLE_EQ(actual.YMax, expected.YMax);
}

const AxisLimits kShown{-9, 9, -8, 8};  // what the graph shows before a redraw

// ---- Rings -------------------------------------------------------------------------------------

TEST(PlotRingTest, TidiesTheSixthOfTheRadius) {
    struct Case {
        double radius;
        double step;
    };
    const std::vector<Case> cases = {
        {0.3, 0.05},  // 0.05 -> 0.5 -> 5 (p -2): m 5 gives 5
        {0.37, 0.1},  // 0.0617 -> 6.17 (p -2): m 6 is above 5, so 10 x 10^-2
        {7.07, 1},    // 1.178 stays (p 0): m 1
        {60, 10},     // 10 -> 1 (p 1): m 1
        {1.2, 0.2},   // 0.2 -> 2 (p -1): m 2
        {6, 1},       // 1 is not above 1 -> 10 (p -1): m 10 gives 10 x 10^-1
    };
    for (const auto& c : cases) {
        const std::optional<double> step = TidyStep(c.radius);
        ASSERT_TRUE(step) << c.radius;
        EXPECT_NEAR(*step, c.step, 1e-12) << c.radius;
    }
}

TEST(PlotRingTest, RadiusReachesTheCornerOfTheUpperLimits) {
    // sqrt(3^2 + 4^2) = 5; 5 / 6 = 0.833 -> 8.33 (p -1): m 8 gives 10 x 10^-1 = 1.
    const std::optional<double> step = RingStep({-1, 3, -1, 4});
    ASSERT_TRUE(step);
    EXPECT_NEAR(*step, 1, 1e-12);
}

TEST(PlotRingTest, NoRingsWithoutAUsableRadius) {
    // A channel with MaxValue 0 in instrument scale gives all limits 0; the loop must end.
    EXPECT_FALSE(RingStep({0, 0, 0, 0}));
    EXPECT_FALSE(TidyStep(std::nan("")));
    EXPECT_FALSE(TidyStep(INFINITY));
    EXPECT_FALSE(TidyStep(1e300));  // beyond single precision
    EXPECT_EQ(DivisionLabel(std::nullopt, GlobalValues{}.Setup.Channels, kProbe), "");
}

TEST(PlotRingTest, DivisionLabelNamesStepAndUnit) {
    const GlobalValues g = TwoChannels();
    EXPECT_EQ(DivisionLabel(0.05, g.Setup.Channels, kProbe), ".0500 ips/div");
    EXPECT_EQ(DivisionLabel(10, g.Setup.Channels, kProbe), "10.00 ips/div");
}

TEST(PlotRingTest, RingIsTracedFromTheTopThroughWholeDegrees) {
    const std::vector<PlotPoint> ring = RingTrace(0.5, 2);  // radius 2 x 0.5 = 1
    ASSERT_EQ(ring.size(), 361u);
    EXPECT_NEAR(ring[0].x, 0, 1e-12);
    EXPECT_NEAR(ring[0].y, 1, 1e-12);
    EXPECT_NEAR(ring[90].x, 1, 1e-12);
    EXPECT_NEAR(ring[90].y, 0, 1e-12);
    EXPECT_NEAR(ring[360].x, ring[0].x, 1e-12);
}

// ---- Polar points and labels -------------------------------------------------------------------

TEST(PolarPlotTest, PointsFollowTachMountingAndRotation) {
    // Tach at 0 degrees: base 90 (top). Phase 90 turns to 180 (left) with CW, to 0 (right) with
    // CCW.
    GlobalValues cw = TwoChannels(kCW);
    SetRun(cw, 0, 2, 0);
    SetRun(cw, 1, 2, 90);
    SetRun(cw, 3, 7, 0);  // beyond the trim slot of one plane: not drawn
    const std::vector<PlotPoint> points = PolarPoints(cw, kProbe);
    ASSERT_EQ(points.size(), 3u);  // initial, trial of plane 1, trim
    EXPECT_NEAR(points[0].x, 0, 1e-9);
    EXPECT_NEAR(points[0].y, 2, 1e-9);
    EXPECT_NEAR(points[1].x, -2, 1e-9);
    EXPECT_NEAR(points[1].y, 0, 1e-9);
    EXPECT_NEAR(points[2].x, 0, 1e-9);  // an empty slot at the centre
    EXPECT_NEAR(points[2].y, 0, 1e-9);

    GlobalValues ccw = TwoChannels(kCCW);
    SetRun(ccw, 1, 2, 90);
    EXPECT_NEAR(PolarPoints(ccw, kProbe)[1].x, 2, 1e-9);

    // Tach mounted at 90 with CW: base 180, so phase 0 lies on the left.
    GlobalValues turned = TwoChannels(kCW, 90);
    SetRun(turned, 0, 1, 0);
    EXPECT_NEAR(PolarPoints(turned, kProbe)[0].x, -1, 1e-9);
}

TEST(PolarPlotTest, DamagedPlaneCountStaysWithinTheRunSlots) {
    GlobalValues g = TwoChannels();
    g.Log.PlaneCount = 100;
    EXPECT_EQ(PolarPoints(g, kProbe).size(), 10u);  // 8 planes: slots 0..9
    EXPECT_TRUE(PolarPoints(g, 0).empty());
}

TEST(PolarPlotTest, LimitsPerScaleMode) {
    GlobalValues g = TwoChannels();
    UserLimits user;
    // Empty runs: auto scale from MaxValue 5, 1.1 x 5 = 5.5.
    ExpectLimits(PolarLimits(g, kProbe, kAutoScale, user, kShown), {-5.5, 5.5, -5.5, 5.5});
    ExpectLimits(PolarLimits(g, kProbe, kInstrumentScale, user, kShown), {-5, 5, -5, 5});

    SetRun(g, 0, 1, 0);
    SetRun(g, 2, 3, 45);  // the trim slot counts: 1.1 x 3 = 3.3
    ExpectLimits(PolarLimits(g, kProbe, kAutoScale, user, kShown), {-3.3, 3.3, -3.3, 3.3});
    // No user scale yet: the graph keeps what it shows.
    ExpectLimits(PolarLimits(g, kProbe, kUserScale, user, kShown), kShown);
}

TEST(PolarPlotTest, PhaseLabelsFollowTachMountingAndRotation) {
    const Box graph{100, 50, 400, 400};
    const double w = 20, h = 10;
    const auto place = [&](const GlobalValues& g, int k) {
        return PhaseLabelPosition(PhaseLabelDirection(PolarOrientationOf(g), k), graph, w, h);
    };
    const GlobalValues cw = TwoChannels(kCW);
    const GlobalValues ccw = TwoChannels(kCCW);
    // "0" at direction 90: top edge, centred: 100 + 400 x 45/90 - 20/2 = 290.
    EXPECT_EQ(place(cw, 0), (LabelPosition{290, 50}));
    EXPECT_EQ(place(ccw, 0), (LabelPosition{290, 50}));
    // "90" with CW at 180: left edge, halfway down: 50 + 400 x 45/90 - 10/2 = 245.
    EXPECT_EQ(place(cw, 1), (LabelPosition{100, 245}));
    // "90" with CCW at 0: right edge, 100 + 400 - 20 = 480, halfway down.
    EXPECT_EQ(place(ccw, 1), (LabelPosition{480, 245}));
    // "180" at 270: bottom edge, 100 + 400 x 45/90 - 10 = 290, top 50 + 400 - 10 = 440.
    EXPECT_EQ(place(cw, 2), (LabelPosition{290, 440}));
}

TEST(PolarPlotTest, PhaseLabelDirectionWrapsIntoOneTurn) {
    struct Case {
        double mount;
        int16_t rotation;
        int k;
        double direction;
    };
    const std::vector<Case> cases = {
        {90, kCW, 3, 90},      // 90 + 90 + 270 = 450 -> 90
        {0, kCCW, 3, 180},     // 90 - 270 = -180 -> 180
        {700, kCW, 3, 340},    // 700 + 90 + 270 = 1060 -> 340, two turns off
        {-500, kCCW, 2, 130},  // -500 + 90 - 180 = -590 -> 130
    };
    for (const auto& c : cases) {
        const GlobalValues g = TwoChannels(c.rotation, c.mount);
        EXPECT_DOUBLE_EQ(PhaseLabelDirection(PolarOrientationOf(g), c.k), c.direction) << c.mount;
    }
    // 340 lies on the right edge: top 50 + 400 x |405 - 340| / 90 - 5 = 333.89, inside the square.
    const LabelPosition right = PhaseLabelPosition(340, {100, 50, 400, 400}, 20, 10);
    EXPECT_DOUBLE_EQ(right.left, 480);
    EXPECT_NEAR(right.top, 50 + 400 * 65.0 / 90 - 5, 1e-9);
}

TEST(PolarPlotTest, EdgesMeetAtTheCorners) {
    const Box graph{0, 0, 90, 90};
    // 45 belongs to the right edge at its top, 135 and 225 to the left edge's ends, 315 to the
    // right edge's bottom: each corner gives the label half outside on both sides.
    EXPECT_EQ(PhaseLabelPosition(45, graph, 10, 10), (LabelPosition{80, -5}));
    EXPECT_EQ(PhaseLabelPosition(135, graph, 10, 10), (LabelPosition{0, -5}));
    EXPECT_EQ(PhaseLabelPosition(225, graph, 10, 10), (LabelPosition{0, 85}));
    EXPECT_EQ(PhaseLabelPosition(315, graph, 10, 10), (LabelPosition{80, 85}));
    // lblDIV: left 0 + 12, top 0 + 90 - 12.
    EXPECT_EQ(DivisionLabelPosition(graph, 12), (LabelPosition{12, 78}));
}

// The tach at 45 degrees puts a phase label in every corner, kept whole inside the graph: the one
// at the bottom left, 20 x 14 at (0, 193 - 7), would sit under lblDIV at (14, 186), so lblDIV
// moves right past it to 20 + 8; the pictures (40 x 20) in the lower right corner move up over
// the label there, to 186 - 20 - 8.
TEST(PolarLabelsTest, LabelsAndPicturesInTheCornersStayApart) {
    const Box graph{0, 0, 200, 200};
    std::vector<Box> corners;
    for (double direction : {45.0, 135.0, 225.0, 315.0}) {
        const LabelPosition at =
            InsideGraph(PhaseLabelPosition(direction, graph, 20, 14), 20, 14, graph);
        corners.push_back({at.left, at.top, 20, 14});
    }
    EXPECT_EQ((LabelPosition{corners[0].left, corners[0].top}), (LabelPosition{180, 0}));
    EXPECT_EQ((LabelPosition{corners[2].left, corners[2].top}), (LabelPosition{0, 186}));
    const LabelPosition div = DivisionLabelPosition(graph, 14);
    ASSERT_EQ(div, (LabelPosition{14, 186}));
    EXPECT_EQ(ClearOf(div, 90, 14, corners, graph), (LabelPosition{28, 186}));
    EXPECT_EQ(ClearOf({160, 180}, 40, 20, corners, graph, Slide::Up), (LabelPosition{160, 158}));
    // Clear already: it stays.
    EXPECT_EQ(ClearOf(div, 90, 14, {}, graph), div);
    // A graph too narrow to pass the label keeps it where it was.
    EXPECT_EQ(ClearOf(div, 90, 14, corners, Box{0, 0, 100, 200}), div);
}

TEST(PlotButtonsTest, FormAndScaleStepInARing) {
    EXPECT_EQ(NextPlotForm(kPolarPlot), kTimePlot);
    EXPECT_EQ(NextPlotForm(kTimePlot), kSpectrumPlot);
    EXPECT_EQ(NextPlotForm(kSpectrumPlot), kPolarPlot);
    EXPECT_EQ(NextPlotForm(0), kPolarPlot);  // a damaged layout value starts the ring again
    EXPECT_EQ(NextScaleMode(kInstrumentScale), kAutoScale);
    EXPECT_EQ(NextScaleMode(kAutoScale), kUserScale);
    EXPECT_EQ(NextScaleMode(kUserScale), kInstrumentScale);
    EXPECT_EQ(PlotCaption(kPolarPlot), "Polar Display");
    EXPECT_EQ(PlotCaption(kTimePlot), "Time Display");
    EXPECT_EQ(PlotCaption(kSpectrumPlot), "Spectrum Display");
}

// ---- User limits -------------------------------------------------------------------------------

TEST(UserLimitsTest, ZoomIsKeptForItsFormOnly) {
    UserLimits user;
    user.Store(kTimePlot, {0.5, 2, 0, 4});
    // Set limits replace the shown ones, the 0 (unset) lower vertical limit leaves the graph's.
    ExpectLimits(user.Apply(kTimePlot, kShown), {0.5, 2, -8, 4});
    ExpectLimits(user.Apply(kPolarPlot, kShown), kShown);
    ExpectLimits(user.Apply(kSpectrumPlot, kShown), kShown);
    ExpectLimits(user.Apply(0, kShown), kShown);
}

// ---- Time form ---------------------------------------------------------------------------------

GlobalValues WithTimeRecord(std::vector<float> samples) {
    GlobalValues g = TwoChannels();
    g.Setup.Analyzer.BlockSize = static_cast<int32_t>(samples.size());
    g.Setup.Analyzer.AnalysisFrequency = 100;  // dt = 1 / 256 s
    g.TimeBlock.assign(samples.size() * kChannels, 0.0f);
    std::copy(samples.begin(), samples.end(), g.TimeBlock.begin() + samples.size());
    return g;
}

TEST(TimePlotTest, LimitsPerScaleMode) {
    const GlobalValues g = WithTimeRecord({1, -2, 3, 0.5f});
    const UserLimits user;
    EXPECT_DOUBLE_EQ(SampleSpacing(g.Setup.Analyzer), 1.0 / 256);
    // Four samples: 4 / 256 = 0.015625 s.
    ExpectLimits(TimeLimits(g, kProbe, kInstrumentScale, user, kShown), {0, 0.015625, -5, 5});
    // -1.1 x |-2| = -2.2, 1.1 x 3 = 3.3.
    ExpectLimits(TimeLimits(g, kProbe, kAutoScale, user, kShown), {0, 0.015625, -2.2, 3.3});
}

// A 5 V tach pulse on an input of 20 V full scale, drawn with a channel of 5 units' range: the
// tach keeps its own axis, +-20 V in the instrument scale and 1.1 x its extremes in auto.
TEST(TimePlotTest, TheTachIsScaledToItsOwnRange) {
    GlobalValues g = WithTimeRecord({1, -2, 3, 0.5f});
    ChannelConfig& c = g.Setup.Channels;
    c.FullScaleVolts[kTach - 1] = 20;
    c.EuPerVolt[kTach - 1] = 1;
    std::vector<float> tach = {-0.25f, 4.75f, -0.25f, -0.25f};
    std::copy(tach.begin(), tach.end(), g.TimeBlock.begin());
    struct Case {
        ScaleMode mode;
        VerticalRange expected;
    };
    for (const Case& k : {Case{kInstrumentScale, {-20, 20}}, Case{kAutoScale, {-0.275, 5.225}},
                          Case{kUserScale, {-0.275, 5.225}}}) {
        const VerticalRange range = TachTimeRange(g, k.mode);
        EXPECT_NEAR(range.lower, k.expected.lower, 1e-6) << k.mode;
        EXPECT_NEAR(range.upper, k.expected.upper, 1e-6) << k.mode;
    }
    // The channel's own axis is unchanged by the tach: +-5 in the instrument scale.
    ExpectLimits(TimeLimits(g, kProbe, kInstrumentScale, {}, kShown), {0, 0.015625, -5, 5});
    // A flat tach record, or one in EU of 2 per volt: its full scale, in its units.
    std::fill(g.TimeBlock.begin(), g.TimeBlock.begin() + 4, 0.0f);
    c.EuPerVolt[kTach - 1] = 2;
    EXPECT_EQ(TachTimeRange(g, kAutoScale), (VerticalRange{-40, 40}));
}

TEST(TimePlotTest, AllZeroRecordFallsBackToMaxValue) {
    const GlobalValues g = WithTimeRecord({0, 0, 0, 0});
    ExpectLimits(TimeLimits(g, kProbe, kAutoScale, {}, kShown), {0, 0.015625, -5, 5});
    // A record that never goes below 0 still has height: 0 .. 1.1 x 2.
    const GlobalValues positive = WithTimeRecord({1, 2, 0, 0});
    ExpectLimits(TimeLimits(positive, kProbe, kAutoScale, {}, kShown), {0, 0.015625, 0, 2.2});
}

TEST(TimePlotTest, ShortBufferGivesNoSamples) {
    GlobalValues g = WithTimeRecord({1, 2, 3, 4});
    g.TimeBlock.resize(6);  // not even channel 2's four samples
    EXPECT_TRUE(ChannelTimeRecord(g, kProbe).empty());
    EXPECT_EQ(ChannelTimeRecord(g, 1).size(), 4u);
}

// ---- Spectrum form -----------------------------------------------------------------------------

// 2048 samples at 1000 Hz: 800 lines, df = 2.56 x 1000 / 2048 = 1.25 Hz, points 0..799.
GlobalValues WithSpectrum(float level) {
    GlobalValues g = TwoChannels();
    g.Setup.Analyzer.BlockSize = 2048;
    g.Setup.Analyzer.AnalysisFrequency = 1000;
    g.Spectrum.assign(800 * kChannels, 0.0f);
    std::fill(g.Spectrum.begin() + 800, g.Spectrum.begin() + 1600, level);
    return g;
}

TEST(SpectrumPlotTest, RangeSkipsTheLowestLinesForTheSmallest) {
    GlobalValues g = WithSpectrum(1);
    float* probe = g.Spectrum.data() + 800;
    probe[0] = 9;       // counts for the largest
    probe[3] = 0.001f;  // among the five lowest lines: not the smallest
    probe[200] = 0.5f;  // the smallest
    const SpectrumRange range = SpectrumRangeOf(g, kProbe, false);
    EXPECT_EQ(range.points.size(), 800u);
    EXPECT_EQ(range.points.data(), probe);
    EXPECT_DOUBLE_EQ(range.lineSpacing, 1.25);
    EXPECT_DOUBLE_EQ(range.largest, 9);
    EXPECT_DOUBLE_EQ(range.smallest, 0.5);

    const UserLimits user;
    // Auto: 0.9 x 0.5 = 0.45, 1.1 x 9 = 9.9.
    ExpectLimits(SpectrumLimits(g, kProbe, false, kAutoScale, user, kShown), {0, 1000, 0.45, 9.9});
    ExpectLimits(SpectrumLimits(g, kProbe, false, kInstrumentScale, user, kShown), {0, 1000, 0, 5});
    ExpectLimits(SpectrumLimits(g, kProbe, true, kInstrumentScale, user, kShown),
                 {0, 1000, 0.45, 5});
}

TEST(SpectrumPlotTest, EmptySpectrumScalesFromMaxValue) {
    const GlobalValues g = WithSpectrum(0);
    const UserLimits user;
    // Largest 0 -> MaxValue 5; smallest 0 stays on a linear axis, 1e-6 x 5 on a log axis.
    EXPECT_DOUBLE_EQ(SpectrumRangeOf(g, kProbe, false).smallest, 0);
    EXPECT_DOUBLE_EQ(SpectrumRangeOf(g, kProbe, true).smallest, 5e-6);
    ExpectLimits(SpectrumLimits(g, kProbe, false, kAutoScale, user, kShown), {0, 1000, 0, 5.5});
    // Log: 0.9 x 5e-6 = 4.5e-6 .. 1.1 x 5.
    ExpectLimits(SpectrumLimits(g, kProbe, true, kAutoScale, user, kShown), {0, 1000, 4.5e-6, 5.5});
}

TEST(SpectrumPlotTest, UserLimitsOnALogAxisStayPositive) {
    const GlobalValues g = WithSpectrum(1);
    UserLimits user;
    // Nothing set and a graph showing 0..0: upper becomes MaxValue 5, lower 1e-6 x 5.
    const AxisLimits flat{0, 1000, 0, 0};
    ExpectLimits(SpectrumLimits(g, kProbe, true, kUserScale, user, flat), {0, 1000, 5e-6, 5});
    user.Store(kSpectrumPlot, {10, 400, 0, 2});
    ExpectLimits(SpectrumLimits(g, kProbe, true, kUserScale, user, flat), {10, 400, 2e-6, 2});
    // A linear axis keeps the zero.
    ExpectLimits(SpectrumLimits(g, kProbe, false, kUserScale, user, flat), {10, 400, 0, 2});
}

TEST(SpectrumPlotTest, ShortBufferDrawsNothing) {
    GlobalValues g = WithSpectrum(1);
    g.Spectrum.resize(1000);  // channel 2's lines end at 1600
    const SpectrumRange range = SpectrumRangeOf(g, kProbe, true);
    EXPECT_TRUE(range.points.empty());
    EXPECT_DOUBLE_EQ(range.largest, 5);
}

TEST(SpectrumPlotTest, LinLogSwitchKeepsTheAxisUsable) {
    struct Case {
        bool toLog;
        VerticalRange before;
        VerticalRange after;
    };
    const std::vector<Case> cases = {
        {true, {0, 4}, {4e-7, 4}},   // 1e-7 x 4
        {true, {0.2, 4}, {0.2, 4}},  // already positive
        {true, {-1, 0}, {5e-7, 5}},  // upper from MaxValue first, then 1e-7 x 5
        {false, {0.3, 4}, {0, 4}},   // linear starts at 0
        {false, {-1, 4}, {-1, 4}},   // below 0 is left
    };
    for (const auto& c : cases) {
        const VerticalRange v = SwitchVerticalAxis(c.toLog, c.before, 5);
        EXPECT_DOUBLE_EQ(v.lower, c.after.lower) << c.before.lower << " " << c.before.upper;
        EXPECT_DOUBLE_EQ(v.upper, c.after.upper) << c.before.lower << " " << c.before.upper;
    }
}

// The instrument scale shows the square +-MaxValue (5 ips). With the tach at 0 degrees turning
// CW, phase 0 points straight up and 45 degrees to the upper left: 6.5 @ 45 is (-4.60, 4.60),
// inside the square's corner; 7.5 @ 45 is (-5.30, 5.30), outside. Slot 3 is no run of a
// one-plane job and is not drawn.
TEST(PlotRules, RunsOutsideTheInstrumentScaleCallForAFit) {
    struct Case {
        const char* name;
        int slot;
        float amplitude, phase;
        bool outside;
    };
    const Case cases[] = {
        {"no runs", 0, 0, 0, false},
        {"within", 1, 4.9f, 0, false},
        {"above the top", 0, 5.5f, 0, true},
        {"in the corner", 2, 6.5f, 45, false},
        {"past the corner", 2, 7.5f, 45, true},
        {"not drawn", 3, 9, 0, false},
    };
    for (const Case& c : cases) {
        GlobalValues g = TwoChannels();
        SetRun(g, c.slot, c.amplitude, c.phase);
        EXPECT_EQ(RunsOutsideInstrumentScale(g, kProbe), c.outside) << c.name;
    }
}

}  // namespace
}  // namespace veltrim
