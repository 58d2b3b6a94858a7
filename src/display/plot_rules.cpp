/*
 * Turns stored balance runs, time samples and spectrum lines into the points, limits and label
 * positions of a plot. Each of the three limit functions works out an instrument scale from the
 * channel's MaxValue and an auto scale from the data, then lets ScaledLimits pick one or lay the
 * user limits over the current ones. Channels count from 1 and arrays from 0, so a channel is
 * checked before it is used as an index. Nothing is kept between calls. The spans returned for
 * time and spectrum data point into the GlobalValues buffers and last only as long as those stay
 * unchanged.
 */
#include "display/plot_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/number_format.h"
#include "core/unit_label.h"

namespace veltrim {
namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr int16_t kClockwise = 1;  // the channel table's "CW"

bool IsChannel(int channel) { return channel >= 1 && channel <= kChannels; }

// An invalid channel gives 0, so its instrument scale collapses to zero height instead of reading
// outside the table.
double MaxValueOf(const GlobalValues& g, int channel) {
    return IsChannel(channel) ? g.Setup.Channels.MaxValue[channel - 1] : 0;
}

bool IsForm(int form) { return form >= kPolarPlot && form <= kSpectrumPlot; }

// Applies the user scale on top of whatever the graph shows, for the user mode of every form.
AxisLimits ScaledLimits(ScaleMode mode, const AxisLimits& instrument, const AxisLimits& autoScale,
                        int form, const UserLimits& user, const AxisLimits& current) {
    switch (mode) {
        case kInstrumentScale:
            return instrument;
        case kAutoScale:
            return autoScale;
        case kUserScale:
            return user.Apply(form, current);
    }
    // An unknown mode leaves the graph's view as it is.
    return current;
}

}  // namespace

// The remainder makes the ring: 1 % 3 + 1 is 2, and 3 % 3 + 1 is 1. A value outside the ring
// restarts at the first form.
int16_t NextPlotForm(int16_t form) { return IsForm(form) ? form % 3 + 1 : kPolarPlot; }

int16_t NextScaleMode(int16_t mode) {
    return mode >= kInstrumentScale && mode <= kUserScale ? mode % 3 + 1 : kInstrumentScale;
}

std::string PlotCaption(int16_t form) {
    switch (form) {
        case kTimePlot:
            return "Time Display";
        case kSpectrumPlot:
            return "Spectrum Display";
        default:
            return "Polar Display";
    }
}

void UserLimits::Store(int form, const AxisLimits& shown) {
    if (!IsForm(form)) return;
    const int i = form - 1;
    UserXMin[i] = shown.XMin;
    UserXMax[i] = shown.XMax;
    // The vertical limits narrow to float here, so Apply can return a value that differs in its
    // last digits from the one shown.
    UserYMin[i] = static_cast<float>(shown.YMin);
    UserYMax[i] = static_cast<float>(shown.YMax);
}

AxisLimits UserLimits::Apply(int form, AxisLimits current) const {
    if (!IsForm(form)) return current;
    const int i = form - 1;
    if (UserXMin[i] != 0) current.XMin = UserXMin[i];
    if (UserXMax[i] != 0) current.XMax = UserXMax[i];
    if (UserYMin[i] != 0) current.YMin = UserYMin[i];
    if (UserYMax[i] != 0) current.YMax = UserYMax[i];
    return current;
}

// ---- Polar form --------------------------------------------------------------------------------

PolarOrientation PolarOrientationOf(const GlobalValues& g) {
    // Without a valid tach channel the defaults stay: phase 0 points straight up and the angle
    // falls as phase grows.
    PolarOrientation orientation;
    if (IsChannel(g.TachChannel)) {
        const int t = g.TachChannel - 1;
        orientation.base = g.Setup.Channels.MountAngle[t] + 90;
        orientation.clockwise = g.Setup.Channels.Rotation[t] == kClockwise;
    }
    return orientation;
}

int LastPlottedSlot(const GlobalValues& g) {
    // A damaged plane count must not reach past the run slots.
    return std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes) + 1;
}

// With base 90 and phase 90, clockwise gives 180 degrees and a point on the left, otherwise 0
// degrees and a point on the right. PhaseLabelDirection uses the same signs; change both together
// or the labels no longer match the points.
PlotPoint OrientedPoint(const PolarOrientation& orientation, double amplitude, double phase) {
    const double angle =
        orientation.clockwise ? orientation.base + phase : orientation.base - phase;
    return {amplitude * std::cos(angle * kDegree), amplitude * std::sin(angle * kDegree)};
}

std::vector<PlotPoint> PolarPoints(const GlobalValues& g, int channel) {
    std::vector<PlotPoint> points;
    if (!IsChannel(channel)) return points;
    const PolarOrientation orientation = PolarOrientationOf(g);
    // The last slot is included: two planes give slots 0 to 3, so four points, each at the index
    // of its slot.
    for (int slot = 0; slot <= LastPlottedSlot(g); ++slot) {
        const BalanceRun& run = g.Log.Runs[slot];
        points.push_back(
            OrientedPoint(orientation, run.Amp1x[channel - 1], run.Phase1x[channel - 1]));
    }
    return points;
}

double LargestAmplitude(const GlobalValues& g, int channel) {
    if (!IsChannel(channel)) return 0;
    double largest = 0;
    for (int slot = 0; slot <= LastPlottedSlot(g); ++slot)
        largest = std::max<double>(largest, g.Log.Runs[slot].Amp1x[channel - 1]);
    return largest == 0 ? MaxValueOf(g, channel) : largest;
}

AxisLimits PolarLimits(const GlobalValues& g, int channel, ScaleMode mode, const UserLimits& user,
                       const AxisLimits& current) {
    const double m = MaxValueOf(g, channel);
    // The tenth on top keeps the outermost point off the border: a largest amplitude of 10 gives
    // limits of -11 and 11.
    const double a = 1.1 * LargestAmplitude(g, channel);
    return ScaledLimits(mode, {-m, m, -m, m}, {-a, a, -a, a}, kPolarPlot, user, current);
}

bool RunsOutsideInstrumentScale(const GlobalValues& g, int channel) {
    const double m = MaxValueOf(g, channel);
    for (const PlotPoint& point : PolarPoints(g, channel)) {
        // Each coordinate is tested alone because the plot area is a square: with MaxValue 10, an
        // amplitude of 12 at 45 degrees lies at about 8.5 on both axes and still counts as inside.
        if (std::abs(point.x) > m || std::abs(point.y) > m) return true;
    }
    return false;
}

std::optional<double> TidyStep(double span) {
    // Single precision, as the step has always been worked out, so a span such as 0.37 tidies
    // the same way on every machine.
    float d = static_cast<float>(span) / 6;
    // Zero or infinity would keep the loops below running forever, since scaling by 10 never
    // changes them.
    if (!std::isfinite(d) || d <= 0) return std::nullopt;
    int power = 0;
    if (d <= 1) {
        while (d <= 1) {
            d *= 10;
            --power;
        }
    } else {
        while (d >= 10) {
            d /= 10;
            ++power;
        }
    }
    const float m = std::nearbyint(d);  // halves to even
    // A mantissa of 6 or more becomes 10, the 1 of the next decade. A span of 100 gives 16.7,
    // scaled to 1.67, rounded to 2, so the step is 20. A span of 15 gives 2.5, which rounds to 2,
    // not 3, so the step is 2 rather than 5.
    const double mantissa = m <= 1 ? 1 : m == 2 ? 2 : m <= 5 ? 5 : 10;
    return mantissa * std::pow(10.0, power);
}

// For limits of 10 and 10 the corner is 14.1 away and the step is 2. TidyStep never rounds down by
// more than a factor of 1.5, so nine rings cover at least 9 / 1.5 = 6 sixths of the distance and
// reach the corner.
std::optional<double> RingStep(const AxisLimits& limits) {
    return TidyStep(std::sqrt(limits.XMax * limits.XMax + limits.YMax * limits.YMax));
}

std::vector<PlotPoint> RingTrace(double step, int ring) {
    const double r = ring * step;
    std::vector<PlotPoint> points;
    points.reserve(361);
    // Degree 360 repeats degree 0 so that the line closes.
    for (int degree = 0; degree <= 360; ++degree)
        points.push_back({r * std::sin(degree * kDegree), r * std::cos(degree * kDegree)});
    return points;
}

std::string DivisionLabel(std::optional<double> step, const ChannelConfig& channels, int channel) {
    if (!step) return {};
    return FormatValue(*step) + " " + UnitLabel(channels, channel) + "/div";
}

double PhaseLabelDirection(const PolarOrientation& orientation, int k) {
    const double a = orientation.clockwise ? orientation.base + k * 90 : orientation.base - k * 90;
    // Wrapped fully, so a mounting angle beyond a turn still lands on an edge of the square.
    const double wrapped = std::fmod(a, 360);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

// Expects a direction from 0 to under 360. The side edges are tested first and so own the corners
// at 45, 135, 225 and 315 degrees. Along an edge the position is linear in the angle: 90 degrees
// gives (135 - 90) / 90, the middle of the top edge. Tops grow downwards.
LabelPosition PhaseLabelPosition(double a, const Box& g, double w, double h) {
    if (a >= 135 && a <= 225) return {g.left, g.top + g.height * std::abs(135 - a) / 90 - h / 2};
    if (a <= 45) return {g.left + g.width - w, g.top + g.height * (45 - a) / 90 - h / 2};
    if (a >= 315) return {g.left + g.width - w, g.top + g.height * std::abs(405 - a) / 90 - h / 2};
    if (a < 135) return {g.left + g.width * (135 - a) / 90 - w / 2, g.top};
    return {g.left + g.width * std::abs(225 - a) / 90 - w / 2, g.top + g.height - h};
}

LabelPosition DivisionLabelPosition(const Box& graph, double height) {
    return {graph.left + height, graph.top + graph.height - height};
}

LabelPosition InsideGraph(LabelPosition at, double width, double height, const Box& graph) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A label larger than the graph then starts at its left or top edge.
    return {std::clamp(at.left, graph.left, std::max(graph.left, graph.left + graph.width - width)),
            std::clamp(at.top, graph.top, std::max(graph.top, graph.top + graph.height - height))};
}

LabelPosition ClearOf(LabelPosition at, double width, double height, const std::vector<Box>& taken,
                      const Box& graph, Slide slide) {
    constexpr double kSpace = 8;  // half a label height apart, so two labels read as two
    LabelPosition moved = at;
    // Each pass moves past one box; with every box passed once the label is clear of all.
    for (std::size_t pass = 0; pass <= taken.size(); ++pass) {
        const Box* hit = nullptr;
        for (const Box& box : taken) {
            const bool overlaps = moved.left < box.left + box.width &&
                                  box.left < moved.left + width &&
                                  moved.top < box.top + box.height && box.top < moved.top + height;
            if (overlaps) hit = &box;
        }
        if (!hit) {
            // Only the right and top borders are tested, as those are the ones a move can cross.
            const bool inside =
                moved.left + width <= graph.left + graph.width && moved.top >= graph.top;
            return inside ? moved : at;
        }
        if (slide == Slide::Right) {
            moved.left = hit->left + hit->width + kSpace;
        } else {
            moved.top = hit->top - height - kSpace;
        }
    }
    return at;
}

// ---- Time form ---------------------------------------------------------------------------------

double SampleSpacing(const AnalyzerConfig& analyzer) {
    // An analysis frequency of 1000 means 2560 samples a second, so a block of 2048 lasts 0.8
    // seconds.
    return 1 / (2.56 * analyzer.AnalysisFrequency);
}

std::span<const float> ChannelTimeRecord(const GlobalValues& g, int channel) {
    const std::size_t n = std::max(0, g.Setup.Analyzer.BlockSize);
    // The records lie end to end, one block per channel: with a block size of 1024, channel 3
    // starts at sample 2048. The channel is checked first so that a negative one never enters the
    // unsigned product.
    if (!IsChannel(channel) || g.TimeBlock.size() < n * channel) return {};
    return std::span<const float>(g.TimeBlock).subspan(n * (channel - 1), n);
}

TimeExtremes TimeExtremesOf(std::span<const float> samples) {
    TimeExtremes e;
    for (float v : samples) {
        e.largest = std::max<double>(e.largest, v);
        e.smallest = std::min<double>(e.smallest, v);
    }
    return e;
}

AxisLimits TimeLimits(const GlobalValues& g, int channel, ScaleMode mode, const UserLimits& user,
                      const AxisLimits& current) {
    const double m = MaxValueOf(g, channel);
    const double duration = g.Setup.Analyzer.BlockSize * SampleSpacing(g.Setup.Analyzer);
    const TimeExtremes e = TimeExtremesOf(ChannelTimeRecord(g, channel));
    // The smallest value is 0 or below, so zero stays on the axis: samples from -2 to 5 give
    // limits of -2.2 and 5.5.
    AxisLimits autoScale{0, duration, -1.1 * std::abs(e.smallest), 1.1 * e.largest};
    // An all-zero record would give the axis no height; scale it like an empty polar diagram.
    if (autoScale.YMin == autoScale.YMax) autoScale.YMin = -m, autoScale.YMax = m;
    return ScaledLimits(mode, {0, duration, -m, m}, autoScale, kTimePlot, user, current);
}

VerticalRange TachTimeRange(const GlobalValues& g, ScaleMode mode) {
    const int tach = g.TachChannel;
    if (!IsChannel(tach)) return {-1, 1};
    const ChannelConfig& c = g.Setup.Channels;
    // The absolute value keeps the range upright when the EU per volt are negative.
    const double fullScale = std::abs(c.FullScaleVolts[tach - 1] * c.EuPerVolt[tach - 1]);
    const VerticalRange instrument = fullScale > 0 && std::isfinite(fullScale)
                                         ? VerticalRange{-fullScale, fullScale}
                                         : VerticalRange{-1, 1};
    if (mode == kInstrumentScale) return instrument;
    const TimeExtremes e = TimeExtremesOf(ChannelTimeRecord(g, tach));
    // Both extremes start from 0, so they are equal only when there are no samples or all are
    // zero. A constant record of 3 still gets its own range, 0 to 3.3.
    if (e.largest == e.smallest) return instrument;
    return {-1.1 * std::abs(e.smallest), 1.1 * e.largest};
}

// ---- Spectrum form -----------------------------------------------------------------------------

SpectrumRange SpectrumRangeOf(const GlobalValues& g, int channel, bool logAxis) {
    SpectrumRange range;
    const AnalyzerConfig& analyzer = g.Setup.Analyzer;
    const double maxValue = MaxValueOf(g, channel);
    range.lineSpacing =
        analyzer.BlockSize > 0 ? 2.56 * analyzer.AnalysisFrequency / analyzer.BlockSize : 0;
    range.largest = 0;
    range.smallest = maxValue;

    const int lines = g.SpectrumLines();
    // A block of 2048 gives 800 - 1 = 799, so 800 points; at an analysis frequency of 1000 they
    // are 1.25 apart and end exactly at 1000.
    const long lastPoint = static_cast<long>(std::nearbyint(analyzer.BlockSize / 2.56 - 1));
    // Never more points than the channel's share of the buffer holds.
    const std::size_t count = std::clamp<long>(lastPoint + 1, 0, std::max(lines, 0));
    // The test for a positive line count must come before the cast, which would turn a negative
    // count into a huge one.
    if (IsChannel(channel) && lines > 0 && g.Spectrum.size() >= std::size_t(lines) * channel)
        range.points =
            std::span<const float>(g.Spectrum).subspan(std::size_t(lines) * (channel - 1), count);

    for (std::size_t i = 0; i < range.points.size(); ++i) {
        range.largest = std::max<double>(range.largest, range.points[i]);
        // The first five points count towards the largest value but not the smallest. With five
        // points or fewer the smallest stays at MaxValue.
        if (i >= 5) range.smallest = std::min<double>(range.smallest, range.points[i]);
    }
    if (range.largest <= 0) range.largest = maxValue;
    // A log axis cannot reach 0, so the bottom becomes a millionth of the largest value, which
    // therefore has to be settled first.
    if (range.smallest <= 0 && logAxis) range.smallest = 1e-6 * range.largest;
    return range;
}

AxisLimits SpectrumLimits(const GlobalValues& g, int channel, bool logAxis, ScaleMode mode,
                          const UserLimits& user, const AxisLimits& current) {
    const double m = MaxValueOf(g, channel);
    const double top = g.Setup.Analyzer.AnalysisFrequency;
    const SpectrumRange range = SpectrumRangeOf(g, channel, logAxis);
    const double low = 0.9 * std::abs(range.smallest);
    AxisLimits limits =
        ScaledLimits(mode, {0, top, logAxis ? low : 0, m},
                     {0, top, low, 1.1 * std::abs(range.largest)}, kSpectrumPlot, user, current);
    // User limits, or current ones left from a linear axis, may be 0 or below. The upper limit is
    // settled first because the lower one is derived from it: with MaxValue 10 they become 10 and
    // 0.00001.
    if (mode == kUserScale && logAxis) {
        if (limits.YMax <= 0) limits.YMax = m;
        if (limits.YMin <= 0) limits.YMin = 1e-6 * limits.YMax;
    }
    return limits;
}

VerticalRange SwitchVerticalAxis(bool toLog, VerticalRange v, double maxValue) {
    if (toLog) {
        // The upper limit first, so that the lower one follows a usable upper limit.
        if (v.upper <= 0) v.upper = maxValue;
        if (v.lower <= 0) v.lower = 1e-7 * v.upper;
    } else if (v.lower > 0) {
        v.lower = 0;
    }
    return v;
}

}  // namespace veltrim
