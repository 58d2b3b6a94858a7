/*
 * Adds key-driven mouse tracking to a QCustomPlot. A press in the plot area picks a mode from the
 * keys held and records the starting ranges, moves act on that mode, and the release ends it and
 * reports the new limits if the view could have changed. Panning and the zoom rectangle are left
 * to QCustomPlot, while zooming about a point and reading values are done here.
 */
#include "display/graph_view.h"

#include <QToolTip>
#include <cmath>

#include "core/number_format.h"

namespace veltrim {

GraphView::GraphView(QWidget* parent) : QCustomPlot(parent) {
    // Drawn on the tick that follows the data, never while new data is still arriving.
    setPlottingHint(QCP::phCacheLabels, true);
    setNoAntialiasingOnDrag(true);
}

AxisLimits GraphView::Limits() const {
    return {xAxis->range().lower, xAxis->range().upper, yAxis->range().lower, yAxis->range().upper};
}

void GraphView::SetLimits(const AxisLimits& limits) {
    xAxis->setRange(limits.XMin, limits.XMax);
    yAxis->setRange(limits.YMin, limits.YMax);
}

std::optional<GraphView::TrackMode> GraphView::ModeOfKeys(Qt::KeyboardModifiers modifiers) {
    // Other modifiers, such as the keypad's, are masked out. A combination not listed, such as
    // Shift with Control, chooses no mode.
    const Qt::KeyboardModifiers keys =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (keys == Qt::ShiftModifier) return kReadValues;
    if (keys == Qt::ControlModifier) return kZoomRectangle;
    if (keys == Qt::AltModifier) return kPan;
    if (keys == (Qt::ControlModifier | Qt::AltModifier)) return kZoomAboutPoint;
    return std::nullopt;
}

bool GraphView::InPlotArea(const QPointF& position) const {
    return axisRect()->rect().contains(position.toPoint());
}

void GraphView::UseMode(TrackMode mode) {
    mode_ = mode;
    // QCustomPlot's own dragging is on only while panning, so a plain drag leaves the ranges
    // alone.
    setInteraction(QCP::iRangeDrag, mode == kPan);
    setSelectionRectMode(mode == kZoomRectangle ? QCP::srmZoom : QCP::srmNone);
}

void GraphView::mousePressEvent(QMouseEvent* event) {
    if (!InPlotArea(event->position())) {
        QCustomPlot::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::RightButton) {
        emit menuRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    // The mode is set before the base class sees the press, because that is where it starts a drag
    // or a rectangle.
    if (const std::optional<TrackMode> chosen = ModeOfKeys(event->modifiers())) UseMode(*chosen);
    pressedAt_ = event->position();
    pressedX_ = xAxis->range();
    pressedY_ = yAxis->range();
    pressedPoint_ = {xAxis->pixelToCoord(pressedAt_.x()), yAxis->pixelToCoord(pressedAt_.y())};
    QCustomPlot::mousePressEvent(event);
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
    QCustomPlot::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (mode_ == kZoomAboutPoint) {
        // Twenty pixels up halve the shown span.
        const double factor = std::pow(2.0, (event->position().y() - pressedAt_.y()) / 20.0);
        // Each move starts again from the ranges at the press, so the factor depends on the total
        // distance and does not build up.
        xAxis->setRange(pressedX_);
        yAxis->setRange(pressedY_);
        // The point under the mouse at the press stays where it is on the screen.
        xAxis->scaleRange(factor, pressedPoint_.x());
        yAxis->scaleRange(factor, pressedPoint_.y());
        replot(rpQueuedReplot);
    } else if (mode_ == kReadValues) {
        const QString values =
            QString::fromStdString(FormatValue(xAxis->pixelToCoord(event->position().x())) + ", " +
                                   FormatValue(yAxis->pixelToCoord(event->position().y())));
        QToolTip::showText(event->globalPosition().toPoint(), values, this);
    }
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
    QCustomPlot::mouseReleaseEvent(event);  // a rectangle zoom takes effect here
    const TrackMode ended = mode_;
    // Tracking is switched off before the signal goes out, so its receivers find the graph at
    // rest. Reading values changes no range and sends nothing.
    UseMode(kNoTracking);
    if (ended == kZoomAboutPoint || ended == kZoomRectangle || ended == kPan) emit zoomed(Limits());
}

}  // namespace veltrim
