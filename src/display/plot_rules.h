#pragma once

// The rules of a plot window that need no window: axis limits per scale mode and plot form, the
// polar diagram's points, rings and labels, and the spectrum's point range. The window only turns
// these numbers into graph calls.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/global_values.h"

namespace veltrim {

enum PlotForm : int16_t { kPolarPlot = 1, kTimePlot = 2, kSpectrumPlot = 3 };
enum ScaleMode : int16_t { kInstrumentScale = 1, kAutoScale = 2, kUserScale = 3 };

// The plot-form and scale buttons step through their values in a ring: 1 -> 2 -> 3 -> 1.
int16_t NextPlotForm(int16_t form);
int16_t NextScaleMode(int16_t mode);

// The window's caption for a plot form: "Polar Display", "Time Display", "Spectrum Display".
std::string PlotCaption(int16_t form);

// Horizontal axis first, vertical second, as the graph holds them.
struct AxisLimits {
    double XMin = 0;
    double XMax = 0;
    double YMin = 0;
    double YMax = 0;
    bool operator==(const AxisLimits&) const = default;
};

// The operator's zoom, kept per plot form so that zooming one form leaves the others' views alone.
// A limit of 0 means "not set".
struct UserLimits {
    std::array<double, 3> UserXMin{};
    std::array<double, 3> UserXMax{};
    std::array<float, 3> UserYMin{};
    std::array<float, 3> UserYMax{};

    // Keeps the graph's limits after a zoom or pan as `form`'s user scale.
    void Store(int form, const AxisLimits& shown);
    // Each set limit of `form` replaces the graph's current one; unset ones leave it.
    AxisLimits Apply(int form, AxisLimits current) const;
};

struct PlotPoint {
    double x = 0;
    double y = 0;
    bool operator==(const PlotPoint&) const = default;
};

// ---- Polar form --------------------------------------------------------------------------------

// The direction of phase 0 on the diagram (degrees, counter-clockwise from the right) and whether
// phase grows clockwise, both from the tach channel's mounting.
struct PolarOrientation {
    double base = 90;
    bool clockwise = false;
};
PolarOrientation PolarOrientationOf(const GlobalValues& g);

// Where a 1x of `amplitude` at `phase` degrees lies on the diagram.
PlotPoint OrientedPoint(const PolarOrientation& orientation, double amplitude, double phase);

// The run slots drawn: the initial run, one trial run per plane and the trim run.
int LastPlottedSlot(const GlobalValues& g);

// One point per drawn slot of `channel` (1..8); an empty slot lies at the centre.
std::vector<PlotPoint> PolarPoints(const GlobalValues& g, int channel);

// The largest stored 1x amplitude of `channel`, or its `MaxValue` while every slot is empty.
double LargestAmplitude(const GlobalValues& g, int channel);

AxisLimits PolarLimits(const GlobalValues& g, int channel, ScaleMode mode, const UserLimits& user,
                       const AxisLimits& current);

// Whether a stored run of `channel` lies outside the instrument scale's square (+-MaxValue), so
// that a window opening on the job shows it only in auto scale.
bool RunsOutsideInstrumentScale(const GlobalValues& g, int channel);

// The ring spacing for rings reaching out to the corner of the upper limits; none when that
// distance is 0 or not finite (a channel with `MaxValue` 0, or all user limits 0).
std::optional<double> RingStep(const AxisLimits& limits);

// The tidy step (1, 2 or 5 times a power of ten) near `span` / 6; none for 0 or a span that is
// not finite.
std::optional<double> TidyStep(double span);

inline constexpr int kRingCount = 9;
// Ring k (1..9) traced through whole degrees 0..360.
std::vector<PlotPoint> RingTrace(double step, int ring);

// `lblDIV`: "<step> <unit>/div", empty while there are no rings.
std::string DivisionLabel(std::optional<double> step, const ChannelConfig& channels, int channel);

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
struct LabelPosition {
    double left = 0;
    double top = 0;
    bool operator==(const LabelPosition&) const = default;
};

// The direction (degrees, 0 to under 360) of phase label k (0..3, phase k * 90).
double PhaseLabelDirection(const PolarOrientation& orientation, int k);

// Places a label of `width` x `height` on the edge of the square `graph` that faces `direction`.
LabelPosition PhaseLabelPosition(double direction, const Box& graph, double width, double height);

// `lblDIV` sits in the graph's bottom-left corner, one label height in from the left edge.
LabelPosition DivisionLabelPosition(const Box& graph, double height);

// A phase label kept whole inside the graph: a corner position (the tach at 45 degrees) would put
// half of it outside, where the window's edge can cut it.
LabelPosition InsideGraph(LabelPosition at, double width, double height, const Box& graph);

// A label of `width` x `height` at `at`, moved along its line (right, or up) past every box of
// `taken` it would overlap (a phase label in the corner when the tach is mounted at 45 degrees),
// as long as it stays inside `graph`; where it cannot, it stays at `at`.
enum class Slide { Right, Up };
LabelPosition ClearOf(LabelPosition at, double width, double height, const std::vector<Box>& taken,
                      const Box& graph, Slide slide = Slide::Right);

// ---- Time form ---------------------------------------------------------------------------------

// Seconds between samples.
double SampleSpacing(const AnalyzerConfig& analyzer);

// The channel's samples of the last time record; empty when the buffer does not hold them.
std::span<const float> ChannelTimeRecord(const GlobalValues& g, int channel);

// The largest and smallest sample, both starting from 0.
struct TimeExtremes {
    double largest = 0;
    double smallest = 0;
};
TimeExtremes TimeExtremesOf(std::span<const float> samples);

AxisLimits TimeLimits(const GlobalValues& g, int channel, ScaleMode mode, const UserLimits& user,
                      const AxisLimits& current);

// ---- Spectrum form -----------------------------------------------------------------------------

// The points drawn: lines 1..lastPoint + 1 of the channel, df apart, with the extremes the
// vertical axis is scaled from.
struct SpectrumRange {
    std::span<const float> points;
    double lineSpacing = 0;
    double largest = 0;
    double smallest = 0;
};
SpectrumRange SpectrumRangeOf(const GlobalValues& g, int channel, bool logAxis);

AxisLimits SpectrumLimits(const GlobalValues& g, int channel, bool logAxis, ScaleMode mode,
                          const UserLimits& user, const AxisLimits& current);

// The vertical axis after the linear/log button.
struct VerticalRange {
    double lower = 0;
    double upper = 0;
    bool operator==(const VerticalRange&) const = default;
};
VerticalRange SwitchVerticalAxis(bool toLog, VerticalRange current, double maxValue);

// The tach drawn under a channel's time record, on a vertical axis of its own so that a pulse's
// height can be read against its trigger level: in the instrument scale its input's full scale
// (full-scale volts times EU per volt), else 1.1 times the extremes of its record (the
// instrument scale when the record is flat). The user scale is the channel's alone.
VerticalRange TachTimeRange(const GlobalValues& g, ScaleMode mode);

}  // namespace veltrim
