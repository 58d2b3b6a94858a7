// The balance weights window's dial.

#include "widgets/balance_dial.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace veltrim {
namespace {

const QColor kRimColour(55, 55, 55);
const QColor kScaleColour(30, 30, 30);
const QColor kHubColour(95, 95, 95);
const QColor kTrialColour(220, 0, 0);
const QColor kResultantColour(0, 0, 230);
const QColor kSolutionColour(0, 150, 0);

constexpr int kLastTrialPointer = 10;
constexpr int kResultantPointer = 11;

// A finite angle brought into 0 <= a < 360.
double WithinTurn(double degrees) {
    double angle = std::fmod(degrees, 360.0);
    if (angle < 0) angle += 360;
    // A remainder a hair below 0 rounds up to 360 itself when brought back into range.
    return angle < 360 ? angle : 0;
}

// The point at a screen angle (degrees clockwise from 12 o'clock) and a distance from the centre;
// screen y grows downwards.
QPointF PointAt(QPointF centre, double screenAngle, double radius) {
    const double a = qDegreesToRadians(screenAngle);
    return centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

// Every size of one paint, taken from the widget's smaller side so the dial keeps its
// proportions from the smallest window to a maximised one.
struct DialLayout {
    QPointF centre;
    double side = 0;
    QFont labelFont;
    double labelCapHeight = 0;
    double labelRadius = 0;  // where each scale label is centred
    double rotorRadius = 0;  // the rim; the ticks stand outside it
    double longTick = 0;
    double shortTick = 0;
    double pointerLength = 0;

    DialLayout(const QRectF& area, const QFont& font) {
        centre = area.center();
        side = std::min(area.width(), area.height());
        labelFont = font;
        labelFont.setPixelSize(std::max(7, qRound(side * 0.05)));
        const QFontMetricsF metrics(labelFont);
        labelCapHeight = metrics.capHeight();
        const double halfWidth = metrics.horizontalAdvance("330") / 2;  // the widest label
        const double halfHeight = labelCapHeight / 2;
        const double gap = std::max(1.0, side * 0.01);

        // A label box centred at labelRadius reaches at most its larger half-extent further out,
        // whatever its angle, so this keeps every label inside the widget; inwards it reaches at
        // most its half-diagonal, which the tick tips stay clear of.
        labelRadius = side / 2 - gap - std::max(halfWidth, halfHeight);
        const double tickTips = labelRadius - std::hypot(halfWidth, halfHeight) - gap;
        longTick = side * 0.045;
        shortTick = longTick * 0.55;
        rotorRadius = tickTips - longTick;
        pointerLength = rotorRadius * 0.9;
    }
};

void DrawRotor(QPainter& p, const DialLayout& layout) {
    p.setPen(QPen(kRimColour, std::max(1.5, layout.side * 0.012)));
    p.setBrush(Qt::white);
    p.drawEllipse(layout.centre, layout.rotorRadius, layout.rotorRadius);
}

// The shaft end, over the pointers' common root.
void DrawHub(QPainter& p, const DialLayout& layout) {
    const double radius = std::max(2.5, layout.side * 0.025);
    p.setPen(Qt::NoPen);
    p.setBrush(kHubColour);
    p.drawEllipse(layout.centre, radius, radius);
}

void DrawPointerLine(QPainter& p, const DialLayout& layout, double screenAngle,
                     const QColor& colour, double width, bool dashed) {
    QPen pen(colour, width, Qt::SolidLine, dashed ? Qt::FlatCap : Qt::RoundCap);
    // Dashes and gaps in pen widths, long enough to tell apart on a small printed dial.
    if (dashed) pen.setDashPattern({3, 2.5});
    p.setPen(pen);
    p.drawLine(layout.centre, PointAt(layout.centre, screenAngle, layout.pointerLength));
}

// The solution pointer ends in a head, so the weight to fit stands out from the trial weights.
void DrawSolutionPointer(QPainter& p, const DialLayout& layout, double screenAngle) {
    const double headLength = std::max(7.0, layout.side * 0.06);
    const double headHalfWidth = headLength * 0.45;
    const double headBase = layout.pointerLength - headLength;
    p.setPen(QPen(kSolutionColour, std::max(3.0, layout.side * 0.018), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(layout.centre, PointAt(layout.centre, screenAngle, headBase + 1));

    const QPointF base = PointAt(layout.centre, screenAngle, headBase);
    const QPointF across = PointAt(QPointF(), screenAngle + 90, headHalfWidth);
    p.setPen(Qt::NoPen);
    p.setBrush(kSolutionColour);
    p.drawPolygon(QPolygonF(
        {PointAt(layout.centre, screenAngle, layout.pointerLength), base + across, base - across}));
}

}  // namespace

BalanceDial::BalanceDial(QWidget* parent) : QWidget(parent) {
    setObjectName("CWKnob1");
    setAccessibleName("Balance dial");
    setToolTip("Trial weights (red), effective weight (blue) and solution (green)");
    setFocusPolicy(Qt::NoFocus);
}

void BalanceDial::SetScale(double zeroScreenAngle, bool clockwise) {
    if (!std::isfinite(zeroScreenAngle)) return;
    zeroScreenAngle_ = WithinTurn(zeroScreenAngle);
    clockwise_ = clockwise;
    update();
}

void BalanceDial::SetPointer(int index, double scaleValue, bool visible) {
    if (!IsPointerIndex(index)) return;
    pointers_[index - 1] = {scaleValue, visible};
    update();
}

double BalanceDial::PointerValue(int index) const {
    return IsPointerIndex(index) ? pointers_[index - 1].value : 0;
}

void BalanceDial::SetTrialWeightsRemoved(bool removed) {
    trialWeightsRemoved_ = removed;
    update();
}

bool BalanceDial::PointerVisible(int index) const {
    return IsPointerIndex(index) && pointers_[index - 1].visible;
}

double BalanceDial::ScreenAngleOf(double scaleValue) const {
    if (!std::isfinite(scaleValue)) return std::numeric_limits<double>::quiet_NaN();
    // Reducing the value first keeps a huge one from swamping the zero angle.
    const double offset = WithinTurn(scaleValue);
    return WithinTurn(clockwise_ ? zeroScreenAngle_ + offset : zeroScreenAngle_ - offset);
}

QSize BalanceDial::sizeHint() const { return {200, 200}; }

QSize BalanceDial::minimumSizeHint() const { return {120, 120}; }

void BalanceDial::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Paint(p, QRectF(rect()));
}

void BalanceDial::Paint(QPainter& p, const QRectF& area) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const DialLayout layout(area, font());
    DrawRotor(p, layout);

    p.setFont(layout.labelFont);
    const QFontMetricsF metrics(layout.labelFont);
    const QPen longTickPen(kScaleColour, std::max(1.2, layout.side * 0.008));
    const QPen shortTickPen(kScaleColour, std::max(1.0, layout.side * 0.005));
    for (int value = 0; value < 360; value += 10) {
        const double angle = ScreenAngleOf(value);
        const bool labelled = value % 30 == 0;
        p.setPen(labelled ? longTickPen : shortTickPen);
        const double tickEnd = layout.rotorRadius + (labelled ? layout.longTick : layout.shortTick);
        p.drawLine(PointAt(layout.centre, angle, layout.rotorRadius),
                   PointAt(layout.centre, angle, tickEnd));
        if (!labelled) continue;
        // Centred on its point by the digits' own height, so the ring of labels looks even.
        const QString text = QString::number(value);
        const QPointF at = PointAt(layout.centre, angle, layout.labelRadius);
        p.drawText(at + QPointF(-metrics.horizontalAdvance(text) / 2, layout.labelCapHeight / 2),
                   text);
    }

    // Solution over resultant over trial weights: the later pointer is the one to act on.
    for (int index = 1; index <= kPointers; ++index) {
        const Pointer& pointer = pointers_[index - 1];
        const double angle = ScreenAngleOf(pointer.value);
        if (!pointer.visible || std::isnan(angle)) continue;
        if (index <= kLastTrialPointer) {
            DrawPointerLine(p, layout, angle, kTrialColour, std::max(1.0, layout.side * 0.007),
                            trialWeightsRemoved_);
        } else if (index == kResultantPointer) {
            DrawPointerLine(p, layout, angle, kResultantColour, std::max(2.0, layout.side * 0.013),
                            trialWeightsRemoved_);
        } else {
            DrawSolutionPointer(p, layout, angle);
        }
    }
    DrawHub(p, layout);
    p.restore();
}

}  // namespace veltrim
