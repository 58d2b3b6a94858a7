/*
 * Paints small explanatory pictures for the toolkit's tabs with QPainter, at literal pixel
 * positions on a fixed canvas. A paint event goes to ToolkitSketch::paintEvent, which clears the
 * background, sets pen, brush and font, and then calls the subclass's draw. The draw methods place
 * points by angle through OnCircle and build on the shared arrow, arc and label helpers. The
 * painter is the state they share, so a helper that changes pen, brush or transform wraps the
 * change in save and restore.
 */
#include "toolkit/toolkit_sketches.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "balance/vectors.h"
#include "toolkit/calc_step.h"

namespace veltrim {
namespace {

// The draw methods use absolute coordinates chosen for this canvas and do not scale, so a smaller
// size would cut the pictures off.
constexpr int kWidth = 180;
constexpr int kHeight = 140;
// Labels stay small so that the longest ("Thickness", "Diameter") fit beside a sketch.
constexpr double kLabelPointSize = 8.0;
constexpr double kHeadLength = 6.0;
constexpr double kHeadHalfWidth = 2.5;
constexpr double kDegree = kPi / 180.0;

const QColor kInk(40, 40, 40);
const QColor kWeightFill(110, 110, 110);

// Example: centre (82, 72), radius 50 and 90 degrees give (82, 22), straight above the centre.
QPointF Polar(QPointF centre, double radius, double degrees) {
    // Screen y grows downwards, so counter-clockwise on screen subtracts the sine.
    return centre +
           QPointF(radius * std::cos(degrees * kDegree), -radius * std::sin(degrees * kDegree));
}

// A balance weight sitting on the inside of the rim at the given angle.
void DrawRimWeight(QPainter& p, QPointF rimPoint, double degrees) {
    p.save();
    p.translate(rimPoint);
    // QPainter turns clockwise for positive angles, so the sign is flipped to match Polar. After
    // the turn the local x axis points outwards along the radius.
    p.rotate(-degrees);
    p.setBrush(kWeightFill);
    // The box spans x from -8 to 0, so its outer face touches the rim point and its body reaches 8
    // pixels towards the centre.
    p.drawRect(QRectF(-8, -5, 8, 10));
    p.restore();
}

void DrawCentre(QPainter& p, QPointF centre) {
    p.save();
    p.setBrush(kInk);
    p.drawEllipse(centre, 1.8, 1.8);
    p.restore();
}

// The rotor of the trial weight and force tabs: disc, hub and the weight on its rim.
void DrawRotor(QPainter& p, QPointF c, double r, double weightDegrees) {
    p.drawEllipse(c, r, r);
    p.drawEllipse(c, r * 0.16, r * 0.16);
    DrawCentre(p, c);
    DrawRimWeight(p, Polar(c, r, weightDegrees), weightDegrees);
}

}  // namespace

ToolkitSketch::ToolkitSketch(QWidget* parent) : QWidget(parent) { setFixedSize(kWidth, kHeight); }

QSize ToolkitSketch::sizeHint() const { return {kWidth, kHeight}; }

void ToolkitSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont labelFont = font();
    // Larger fonts are reduced and smaller ones kept. A font sized in pixels reports -1 here and
    // therefore also stays as it is.
    if (labelFont.pointSizeF() > kLabelPointSize) labelFont.setPointSizeF(kLabelPointSize);
    p.setFont(labelFont);
    p.setPen(QPen(kInk, 1.0));
    // Circles are drawn with the current brush, so it must be empty here or the discs would come
    // out filled and hide what lies under them.
    p.setBrush(Qt::NoBrush);
    draw(p);
}

QPointF ToolkitSketch::OnCircle(QPointF centre, double radius, double degrees) {
    return Polar(centre, radius, degrees);
}

// Draws a filled triangle whose point is exactly at tip. The direction may have any length because
// it is normalised first; a zero vector has no direction and draws nothing. For tip (10, 0) and
// direction (3, 0) the base centre is (4, 0) and the corners are (4, 2.5) and (4, -2.5).
void ToolkitSketch::ArrowHead(QPainter& p, QPointF tip, QPointF direction) {
    const double length = std::hypot(direction.x(), direction.y());
    if (length == 0) return;
    const QPointF along = direction / length;
    const QPointF across(-along.y(), along.x());
    const QPointF base = tip - along * kHeadLength;
    p.save();
    // A solid one-pixel outline keeps the head the same size and shape under a thick or dashed
    // caller's pen, while its colour is kept.
    p.setPen(QPen(p.pen().color(), 1.0));
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF{tip, base + across * kHeadHalfWidth, base - across * kHeadHalfWidth});
    p.restore();
}

void ToolkitSketch::Arrow(QPainter& p, QPointF from, QPointF to) {
    const QPointF direction = to - from;
    const double length = std::hypot(direction.x(), direction.y());
    if (length == 0) return;
    // Stop the shaft inside the head so that a thick pen does not blunt the point.
    p.drawLine(from, to - direction / length * (kHeadLength * 0.7));
    ArrowHead(p, to, direction);
}

// Draws a line with a head at both ends, pointing outwards and touching a and b. The line is
// shortened by 4.2 pixels at each end, so a 20 pixel dimension has a line from 4.2 to 15.8.
void ToolkitSketch::Dimension(QPainter& p, QPointF a, QPointF b) {
    const QPointF direction = b - a;
    const double length = std::hypot(direction.x(), direction.y());
    if (length == 0) return;
    const QPointF inset = direction / length * (kHeadLength * 0.7);
    p.drawLine(a + inset, b - inset);
    ArrowHead(p, a, -direction);
    ArrowHead(p, b, direction);
}

// Sweeps from fromDegrees to toDegrees, clockwise on screen when the second is smaller.
// QPainterPath measures angles counter-clockwise from the right as Polar does, so no sign change
// is needed. The radius must be above zero because the head's angle is divided by it.
void ToolkitSketch::AngleArc(QPainter& p, QPointF centre, double radius, double fromDegrees,
                             double toDegrees, bool headAtStart) {
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(box, fromDegrees);
    path.arcTo(box, fromDegrees, toDegrees - fromDegrees);
    p.save();
    // With a brush set, drawPath would fill the area between the arc and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
    // Aim each head along the chord of its last few degrees so it follows the curve.
    const double headDegrees = kHeadLength / radius / kDegree;
    // The sign makes the reference point lie back along the arc in either direction of sweep. For
    // radius 18 ending at 110 degrees, the head covers about 19.1 degrees, so it aims from the
    // point at 90.9 towards the one at 110.
    const double sense = toDegrees >= fromDegrees ? 1.0 : -1.0;
    const QPointF end = OnCircle(centre, radius, toDegrees);
    ArrowHead(p, end, end - OnCircle(centre, radius, toDegrees - sense * headDegrees));
    if (headAtStart) {
        const QPointF start = OnCircle(centre, radius, fromDegrees);
        ArrowHead(p, start, start - OnCircle(centre, radius, fromDegrees + sense * headDegrees));
    }
}

void ToolkitSketch::Label(QPainter& p, QPointF anchor, const QString& text,
                          Qt::Alignment alignment) {
    // Measures with the painter's current font, so the font must be set before labels are placed.
    const QFontMetricsF metrics(p.font());
    const double width = metrics.horizontalAdvance(text) + 1;
    const double height = metrics.height();
    double x = anchor.x();
    double y = anchor.y();
    // Without a right or centre flag the text starts at the anchor, and likewise for top. A box 30
    // wide and 12 high anchored at (100, 50) with AlignRight and AlignBottom gets its top left
    // corner at (70, 38).
    if (alignment & Qt::AlignRight) {
        x -= width;
    } else if (alignment & Qt::AlignHCenter) {
        x -= width / 2;
    }
    if (alignment & Qt::AlignBottom) {
        y -= height;
    } else if (alignment & Qt::AlignVCenter) {
        y -= height / 2;
    }
    p.drawText(QRectF(x, y, width, height), Qt::AlignCenter, text);
}

QString ToolkitSketch::DegreeSign() {
    return QString::fromUtf8(kToolkitDegreeSign.data(), kToolkitDegreeSign.size());
}

TrialWeightSketch::TrialWeightSketch(QWidget* parent) : ToolkitSketch(parent) {}

void ToolkitSketch::DrawTurningRotor(QPainter& p, QPointF c, double r, double weightAt,
                                     double radiusLabelAt) {
    DrawRotor(p, c, r, weightAt);
    // The radius arrow ends at the inner face of the weight, which is 8 pixels deep.
    Arrow(p, c, OnCircle(c, r - 8, weightAt));
    Label(p, OnCircle(c, r * 0.5, radiusLabelAt), "R", Qt::AlignCenter);
    // The turning arrow runs counter-clockwise outside the disc at the lower left, clear of the
    // weight, and its label hangs at the middle angle, 225.
    AngleArc(p, c, r + 8, 200, 250, false);
    Label(p, OnCircle(c, r + 12, 225), "RPM", Qt::AlignRight | Qt::AlignTop);
}

void TrialWeightSketch::draw(QPainter& p) const {
    DrawTurningRotor(p, QPointF(82, 72), 50, 40, 56);
}

ForceSketch::ForceSketch(QWidget* parent) : ToolkitSketch(parent) {}

void ForceSketch::draw(QPainter& p) const {
    const QPointF c(70, 80);
    const double r = 44;
    const double weightAt = 40;
    DrawTurningRotor(p, c, r, weightAt, 58);
    p.save();
    p.setPen(QPen(kInk, 1.6));
    // The force arrow continues the weight's own radius, starting just outside the rim. Its tip
    // falls near (134, 26), leaving room for the "F" to the right of it.
    const QPointF tip = OnCircle(c, r + 40, weightAt);
    Arrow(p, OnCircle(c, r + 4, weightAt), tip);
    p.restore();
    Label(p, tip + QPointF(4, 0), "F", Qt::AlignLeft | Qt::AlignVCenter);
}

SplitSpreadSketch::SplitSpreadSketch(QWidget* parent) : ToolkitSketch(parent) {}

void SplitSpreadSketch::draw(QPainter& p) const {
    const QPointF c(66, 86);
    const double r = 48;
    // These angles make the two arcs below read as a spread of 110 - (-15) = 125 degrees and a
    // closest angle of 30 - (-15) = 45 degrees, measured from the near weight.
    const double nearAt = -15;
    const double wantedAt = 30;
    const double farAt = 110;
    p.drawEllipse(c, r, r);
    DrawCentre(p, c);
    for (const double at : {nearAt, farAt}) {
        p.drawLine(c, OnCircle(c, r, at));
        DrawRimWeight(p, OnCircle(c, r, at), at);
    }
    p.save();
    p.setPen(QPen(p.pen().color(), 1.0, Qt::DashLine));
    p.drawLine(c, OnCircle(c, r + 16, wantedAt));
    p.restore();
    Label(p, OnCircle(c, r + 18, wantedAt), "W", Qt::AlignLeft | Qt::AlignBottom);
    Label(p, OnCircle(c, r + 4, nearAt - 6), "Near", Qt::AlignLeft | Qt::AlignTop);
    Label(p, OnCircle(c, r + 6, farAt + 6), "Far", Qt::AlignRight | Qt::AlignBottom);

    AngleArc(p, c, 18, nearAt, farAt, true);
    Label(p, OnCircle(c, 31, 60), "Spread", Qt::AlignCenter);
    AngleArc(p, c, r + 8, nearAt, wantedAt, true);
    Label(p, OnCircle(c, r + 12, 8), "Closest", Qt::AlignLeft | Qt::AlignVCenter);
}

SplitUpperLowerSketch::SplitUpperLowerSketch(QWidget* parent) : ToolkitSketch(parent) {}

void SplitUpperLowerSketch::draw(QPainter& p) const {
    const QPointF c(66, 80);
    const double r = 50;
    const double lowerAt = 25;
    const double effectAt = 60;
    const double upperAt = 120;
    p.drawEllipse(c, r, r);
    DrawCentre(p, c);
    p.drawLine(c, c + QPointF(r + 16, 0));
    Label(p, c + QPointF(r + 18, 0), "0" + DegreeSign(), Qt::AlignLeft | Qt::AlignVCenter);
    for (const double at : {lowerAt, upperAt}) {
        p.drawLine(c, OnCircle(c, r, at));
        DrawRimWeight(p, OnCircle(c, r, at), at);
    }
    p.save();
    p.setPen(QPen(kInk, 1.0, Qt::DashLine));
    p.drawLine(c, OnCircle(c, r + 14, effectAt));
    p.restore();
    // The three angles share the zero line as their start, so they get separate radii to stay
    // readable and a head at the far end only.
    AngleArc(p, c, 16, 0, lowerAt, false);
    AngleArc(p, c, 26, 0, effectAt, false);
    AngleArc(p, c, 36, 0, upperAt, false);
    Label(p, OnCircle(c, r + 6, lowerAt), "Lower", Qt::AlignLeft | Qt::AlignVCenter);
    Label(p, OnCircle(c, r + 15, effectAt), "Effect", Qt::AlignLeft | Qt::AlignBottom);
    Label(p, OnCircle(c, r + 6, upperAt), "Upper", Qt::AlignRight | Qt::AlignBottom);
}

ChordArcSketch::ChordArcSketch(QWidget* parent) : ToolkitSketch(parent) {}

void ChordArcSketch::draw(QPainter& p) const {
    const QColor red(255, 0, 0);
    const QColor green(0, 255, 0);
    const QColor blue(0, 0, 255);
    const QPointF c(72, 84);
    const double r = 52;
    const double from = 20;
    const double to = 140;
    const QPointF a = OnCircle(c, r, from);
    const QPointF b = OnCircle(c, r, to);
    p.drawEllipse(c, r, r);
    DrawCentre(p, c);
    p.drawLine(c, a);
    p.drawLine(c, b);
    Label(p, OnCircle(c, r * 0.55, from - 12), "R", Qt::AlignCenter);

    p.save();
    // The flat cap ends the thick arc at the two radii; Qt's default square cap would run past
    // them.
    p.setPen(QPen(blue, 2.5, Qt::SolidLine, Qt::FlatCap));
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // drawArc takes sixteenths of a degree, and its last argument is the span, not the end angle:
    // 20 to 140 degrees becomes start 320 and span 1920.
    p.drawArc(box, static_cast<int>(from * 16), static_cast<int>((to - from) * 16));
    p.setPen(blue);
    Label(p, OnCircle(c, r + 3, (from + to) / 2), "Arc", Qt::AlignHCenter | Qt::AlignBottom);

    p.setPen(QPen(red, 2.0));
    p.drawLine(a, b);
    p.setPen(red);
    const QPointF middle = (a + b) / 2;
    Label(p, middle - QPointF(0, 2), "Chord", Qt::AlignHCenter | Qt::AlignBottom);

    p.setPen(QPen(green, 2.0));
    // The heads take their colour from the pen, so green must be set before this call.
    AngleArc(p, c, 14, from, to, true);
    p.setPen(green);
    Label(p, OnCircle(c, 14, to) + QPointF(-4, 10), "Angle", Qt::AlignRight | Qt::AlignVCenter);
    p.restore();
}

RunoutSketch::RunoutSketch(QWidget* parent) : ToolkitSketch(parent) {}

void RunoutSketch::draw(QPainter& p) const {
    // Not to scale: the angles are spread apart so the three arrows stay distinct.
    const QPointF origin(34, 122);
    // The tips fall near (74, 22) and (104, 99), so V3 points up and to the left, with its label
    // on the free right side.
    const QPointF v1 = OnCircle(origin, 108, 68);
    const QPointF v2 = OnCircle(origin, 74, 18);
    p.save();
    p.setPen(QPen(QColor(170, 170, 170), 1.0, Qt::DotLine));
    p.drawLine(origin, origin + QPointF(130, 0));
    p.restore();
    DrawCentre(p, origin);

    p.save();
    p.setPen(QPen(QColor(0, 0, 255), 1.6));
    Arrow(p, origin, v1);
    Label(p, (origin + v1) / 2 + QPointF(-6, 0), "V1", Qt::AlignRight | Qt::AlignVCenter);
    p.setPen(QPen(QColor(255, 0, 0), 1.6));
    Arrow(p, origin, v2);
    Label(p, (origin + v2) / 2 + QPointF(-2, -4), "V2", Qt::AlignHCenter | Qt::AlignBottom);
    // V2 + V3 = V1, so V3 runs from the tip of V2 to the tip of V1.
    p.setPen(QPen(Qt::black, 1.6));
    Arrow(p, v2, v1);
    Label(p, (v2 + v1) / 2 + QPointF(6, 0), "V3", Qt::AlignLeft | Qt::AlignVCenter);
    p.restore();
}

}  // namespace veltrim
