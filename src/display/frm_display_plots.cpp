// The plot window's three forms: setting each up, drawing it from the records, the polar rings
// and labels, and the window's layout.

#include <QLabel>
#include <QMdiSubWindow>
#include <QToolButton>
#include <cmath>

#include "display/frm_display.h"
#include "display/graph_view.h"
#include "display/run_data_grid.h"

namespace veltrim {
namespace {

constexpr int kGap = 2;          // 30 twips
constexpr int kGridHeight = 90;  // 1355 twips; more when the font needs it

// Writes `values` into `graph` as points 0, step, 2 step, ...; while the count and the spacing
// stay, the graph's storage is rewritten in place, so a redraw allocates nothing.
void SetEvenlySpaced(QCPGraph* graph, std::span<const float> values, double step) {
    QSharedPointer<QCPGraphDataContainer> data = graph->data();
    // Keys are multiples of the step starting at 0, so an equal count and an equal second key
    // prove that all of them match. With step 0.5 the keys are 0, 0.5, 1 and so on. Fewer than two
    // points have no spacing to compare, and the count alone decides.
    const bool sameKeys = data->size() == int(values.size()) &&
                          (values.size() < 2 || (data->constBegin() + 1)->key == step);
    if (!sameKeys) {
        QVector<QCPGraphData> points(qsizetype(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            points[qsizetype(i)] = QCPGraphData(double(i) * step, values[i]);
        }
        // The true promises that the keys are already in ascending order, which spares a sort; the
        // step must therefore not be negative.
        data->set(points, true);
        return;
    }
    auto point = data->begin();
    for (const float value : values) (point++)->value = value;
}

// The index serves as the curve parameter, so points are joined in the order given, whatever their
// x. An empty list clears the curve.
void SetCurve(QCPCurve* curve, const std::vector<PlotPoint>& points) {
    QVector<QCPCurveData> data(qsizetype(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        data[qsizetype(i)] = QCPCurveData(double(i), points[i].x, points[i].y);
    }
    curve->data()->set(data, true);
}

// The box is in the coordinates of the widget's parent. The graph and the labels share this window
// as parent, so their boxes can be compared directly.
Box BoxOf(const QWidget* widget) {
    const QRect r = widget->geometry();
    return {double(r.left()), double(r.top()), double(r.width()), double(r.height())};
}

}  // namespace

// Gives null for a value that is no form, so a caller with an unchecked value must test the
// result, as LayoutGraph does.
GraphView* frmDisplay::Graph(int16_t form) const {
    switch (form) {
        case kPolarPlot:
            return cwgPolar_;
        case kTimePlot:
            return cwgTime_;
        case kSpectrumPlot:
            return cwgSpec_;
        default:
            return nullptr;
    }
}

void frmDisplay::SetupPlotForm() {
    setWindowTitle(QString::fromStdString(PlotCaption(plotType_)));
    for (int16_t form : {kPolarPlot, kTimePlot, kSpectrumPlot}) {
        Graph(form)->setVisible(form == plotType_);
    }
    const bool polar = plotType_ == kPolarPlot;
    lblDIV_->setVisible(polar);
    picTransducer_->setVisible(polar);
    for (QLabel* label : lblDEG_) label->setVisible(polar);
    ShowRotationPicture();
    if (polar) {
        // A saved configuration may change the channel's unit without changing the limits, so the
        // rings and the division label are made afresh at the next polar plot.
        ringsMadeFor_.reset();
        PlacePolarLabels();
    }
}

// In polar form exactly one of the two pictures shows; in the other forms neither does.
void frmDisplay::ShowRotationPicture() {
    const bool clockwise = PolarOrientationOf(g_).clockwise;
    picRotation_[1]->setVisible(plotType_ == kPolarPlot && clockwise);
    picRotation_[0]->setVisible(plotType_ == kPolarPlot && !clockwise);
}

void frmDisplay::PlotTheData(int type) {
    if (type == 0) type = plotType_;
    switch (type) {
        case kPolarPlot:
            PlotPolar();
            break;
        case kTimePlot:
            PlotTime();
            break;
        case kSpectrumPlot:
            PlotSpectrum();
            break;
        default:
            return;
    }
    // Reached only after a form was drawn; an unknown type returns earlier and leaves stale_ set.
    stale_ = false;
}

void frmDisplay::PlotPolar() {
    const AxisLimits limits =
        PolarLimits(g_, selectedChannel_, scaleMode_, user_, cwgPolar_->Limits());
    cwgPolar_->SetLimits(limits);
    SetCurve(polarPoints_, PolarPoints(g_, selectedChannel_));
    // The rings follow the limits, so the per-division value always describes what is drawn.
    if (!ringsMadeFor_ || !(*ringsMadeFor_ == limits)) ComputeRings(limits);
    cwgPolar_->replot(QCustomPlot::rpQueuedReplot);
}

// Does not redraw the graph, so the caller must queue a replot. Ring k, counted from 1, sits in
// array entry k - 1. The division label is resized before PlacePolarLabels, which needs its new
// width to keep it clear of the phase labels.
void frmDisplay::ComputeRings(const AxisLimits& limits) {
    ringsMadeFor_ = limits;
    const std::optional<double> step = RingStep(limits);
    for (int k = 1; k <= kRingCount; ++k) {
        QCPCurve* ring = polarRings_[std::size_t(k - 1)];
        if (step) {
            SetCurve(ring, RingTrace(*step, k));
        } else {
            ring->data()->clear();  // nothing to measure by: no rings
        }
    }
    lblDIV_->setText(
        QString::fromStdString(DivisionLabel(step, g_.Setup.Channels, selectedChannel_)));
    lblDIV_->adjustSize();
    PlacePolarLabels();
}

void frmDisplay::PlotTime() {
    const std::span<const float> channel = ChannelTimeRecord(g_, selectedChannel_);
    const std::span<const float> tach = ChannelTimeRecord(g_, g_.TachChannel);
    // One spacing serves both records, so the tach pulses line up in time with the channel's
    // signal.
    const double dt = SampleSpacing(g_.Setup.Analyzer);
    SetEvenlySpaced(timeChannel_, channel, dt);
    SetEvenlySpaced(timeTach_, tach, dt);
    cwgTime_->SetLimits(TimeLimits(g_, selectedChannel_, scaleMode_, user_, cwgTime_->Limits()));
    const VerticalRange tachRange = TachTimeRange(g_, scaleMode_);
    // The right-hand axis gets its range separately, because the graph's limits are worked out for
    // the selected channel and not for the tach.
    cwgTime_->yAxis2->setRange(tachRange.lower, tachRange.upper);
    cwgTime_->replot(QCustomPlot::rpQueuedReplot);
}

void frmDisplay::PlotSpectrum() {
    const SpectrumRange range = SpectrumRangeOf(g_, selectedChannel_, logAxis_);
    // The first value lands at 0 Hz and each later one a line spacing further on.
    SetEvenlySpaced(spectrumLines_, range.points, range.lineSpacing);
    cwgSpec_->SetLimits(
        SpectrumLimits(g_, selectedChannel_, logAxis_, scaleMode_, user_, cwgSpec_->Limits()));
    cwgSpec_->replot(QCustomPlot::rpQueuedReplot);
}

void frmDisplay::SetLogAxis(bool log) {
    // Read before the scale type changes, because QCustomPlot may alter a range that does not suit
    // a logarithmic axis. For the same reason the new range is set last.
    const VerticalRange before{cwgSpec_->yAxis->range().lower, cwgSpec_->yAxis->range().upper};
    const double maxValue = selectedChannel_ >= 1 && selectedChannel_ <= kChannels
                                ? g_.Setup.Channels.MaxValue[std::size_t(selectedChannel_ - 1)]
                                : 0;
    const VerticalRange after = SwitchVerticalAxis(log, before, maxValue);
    logAxis_ = log;
    QCPAxis* axis = cwgSpec_->yAxis;
    axis->setScaleType(log ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (log) {
        axis->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
        axis->setNumberFormat("eb");
        // With precision 0 the labels read as bare powers of ten, without a leading "1 times".
        axis->setNumberPrecision(0);
    } else {
        axis->setTicker(QSharedPointer<QCPAxisTicker>::create());
        axis->setNumberFormat("gb");
        axis->setNumberPrecision(6);
    }
    axis->setRange(after.lower, after.upper);
}

// Works from the graph's current geometry and the labels' current sizes, so it must run again
// after either changes. Only the polar form has these marks.
void frmDisplay::PlacePolarLabels() {
    if (plotType_ != kPolarPlot) return;
    const Box graph = BoxOf(cwgPolar_);
    const PolarOrientation orientation = PolarOrientationOf(g_);
    std::vector<Box> phaseLabels;
    for (int k = 0; k < 4; ++k) {
        QLabel* label = lblDEG_[std::size_t(k)];
        const LabelPosition at =
            InsideGraph(PhaseLabelPosition(PhaseLabelDirection(orientation, k), graph,
                                           label->width(), label->height()),
                        label->width(), label->height(), graph);
        label->move(int(std::lround(at.left)), int(std::lround(at.top)));
        label->raise();
        // Each placed label is remembered, so the division label and the pictures can be moved
        // clear of all four.
        phaseLabels.push_back({at.left, at.top, double(label->width()), double(label->height())});
    }
    const LabelPosition div = ClearOf(DivisionLabelPosition(graph, lblDIV_->height()),
                                      lblDIV_->width(), lblDIV_->height(), phaseLabels, graph);
    lblDIV_->move(int(std::lround(div.left)), int(std::lround(div.top)));
    lblDIV_->raise();

    // The pictures sit beside the diagram where the window leaves room, else in its lower right
    // corner.
    const int size = picTransducer_->height();
    const QRect square = cwgPolar_->geometry();
    QPoint corner;
    // The transducer and rotation pictures stand side by side, each taken as a square of this
    // size. At size 24, more than 26 pixels below the diagram are needed, or else more than 50 to
    // its right. With the square's right edge at 299 and bottom at 499 in a window 540 high, 41
    // pixels remain and the corner is (251, 501).
    if (height() - square.bottom() > size + kGap) {
        corner = QPoint(square.right() - 2 * size, square.bottom() + kGap);
    } else if (width() - square.right() > 2 * size + kGap) {
        corner = QPoint(square.right() + kGap, square.bottom() - 2 * size);
    } else {
        // In the square's lower right corner, above a phase label that sits there.
        const LabelPosition inside =
            ClearOf({double(square.right() - 2 * size), double(square.bottom() - size)}, 2 * size,
                    size, phaseLabels, graph, Slide::Up);
        corner = QPoint(int(std::lround(inside.left)), int(std::lround(inside.top)));
    }
    picTransducer_->move(corner);
    // Both rotation pictures take the same spot, since only one is shown at a time.
    for (QLabel* picture : picRotation_) picture->move(corner + QPoint(size, 0));
    picTransducer_->raise();
    for (QLabel* picture : picRotation_) picture->raise();
}

// The toolbar on top, the run grid under it and the graph under that.
void frmDisplay::LayoutWindow() {
    if (loading_ || height() < 34) return;  // 500 twips
    const int toolbarHeight = Toolbar1_->sizeHint().height();
    const int gridHeight = std::max(kGridHeight, gridData_->minimumHeight());
    Toolbar1_->setGeometry(0, 0, width(), toolbarHeight);
    gridData_->setGeometry(0, toolbarHeight + kGap, width(), gridHeight);

    const int least = FrameScale_->sizeHint().width() + FrameChnl_->sizeHint().width();
    if (plotType_ == kPolarPlot) {
        // Leaves room for a diagram about as wide as the two button groups. Raising the minimum
        // can resize the window and lead back here through resizeEvent; the nested pass sets the
        // same minimum and so ends.
        setMinimumSize(least, least + toolbarHeight + gridHeight + kGap);
    } else {
        setMinimumSize(least, toolbarHeight + gridHeight + 4 * kGap + 60);
    }
    LayoutGraph();
    // Saving after each layout keeps the stored size current as the operator resizes.
    SaveLocation();
}

void frmDisplay::LayoutGraph() {
    // QRect's bottom is the last row inside the grid, hence the 1. With a toolbar of 30 and a grid
    // of 90 the graph starts at 30 + 2 + 90 + 2 = 124.
    const int top = gridData_->geometry().bottom() + 1 + kGap;
    const int left = Toolbar1_->geometry().left();
    const int innerHeight = std::max(height() - top, 0);
    GraphView* graph = Graph(plotType_);
    if (!graph) return;
    if (plotType_ == kPolarPlot) {
        // In a window 400 by 600 with the graph starting at 124, 476 rows remain, so the side is
        // 400 and the space below is free for the pictures.
        const int side = std::min(width(), innerHeight);
        graph->setGeometry(left, top, side, side);
        PlacePolarLabels();
    } else {
        graph->setGeometry(left, top, width(), innerHeight);
    }
}

void frmDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutWindow();
}

}  // namespace veltrim
