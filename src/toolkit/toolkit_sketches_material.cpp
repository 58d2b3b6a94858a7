// The sketches of the tabs that turn material into weight: stock, drill hole and arc weight.

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "toolkit/toolkit_sketches.h"

namespace veltrim {
namespace {

// Three greys tell the faces of a solid apart, so neighbouring faces stay distinct where they
// meet. In the flat bar the top is light, the front mid and the side dark.
const QColor kFaceLight(238, 238, 238);
const QColor kFaceMid(222, 222, 222);
const QColor kFaceDark(200, 200, 200);
const QColor kWeightFill(150, 150, 150);
const QColor kHatch(150, 150, 150);

// Takes its colour from the current pen and changes the width alone. The save and restore hand the
// caller's pen back, so outlines drawn afterwards keep their weight.
void ThinLine(QPainter& p, QPointF a, QPointF b) {
    p.save();
    p.setPen(QPen(p.pen().color(), 0.7));
    p.drawLine(a, b);
    p.restore();
}

// Fills the dot with the pen's colour, so it reads as solid. The caller's brush comes back on
// restore.
void CentreDot(QPainter& p, QPointF centre) {
    p.save();
    p.setBrush(p.pen().color());
    p.drawEllipse(centre, 1.8, 1.8);
    p.restore();
}

}  // namespace

StockSketch::StockSketch(StockShape shape, QWidget* parent)
    : ToolkitSketch(parent), shape_(shape) {}

void StockSketch::draw(QPainter& p) const {
    if (shape_ == StockShape::Flat) {
        drawFlat(p);
    } else {
        drawRound(p);
    }
}

void StockSketch::drawFlat(QPainter& p) const {
    // Oblique view: the width runs back and to the right.
    const double left = 70;
    const double right = 132;
    const double top = 78;
    const double bottom = 96;
    // Screen y grows downward, so the negative y lifts the rear edge. Adding this offset to a
    // front corner gives the corner behind it: (132, 78) becomes (160, 56).
    const QPointF back(28, -22);
    const QPointF frontTopLeft(left, top);
    const QPointF frontTopRight(right, top);
    const QPointF frontBottomLeft(left, bottom);
    const QPointF frontBottomRight(right, bottom);

    // Corners are listed in order round the outline, since a polygon with two of them swapped
    // would cross itself.
    p.setBrush(kFaceLight);
    p.drawPolygon(
        QPolygonF{frontTopLeft, frontTopRight, frontTopRight + back, frontTopLeft + back});
    p.setBrush(kFaceDark);
    p.drawPolygon(
        QPolygonF{frontTopRight, frontTopRight + back, frontBottomRight + back, frontBottomRight});
    p.setBrush(kFaceMid);
    p.drawRect(QRectF(frontTopLeft, frontBottomRight));
    // Clears the face fill so that it does not carry over into the dimension drawing.
    p.setBrush(Qt::NoBrush);

    // Extension lines start 3 units off the body and end at 14, while the dimension line sits at
    // 10. They therefore touch neither the outline nor stop short of the dimension.
    ThinLine(p, frontBottomLeft + QPointF(0, 3), frontBottomLeft + QPointF(0, 14));
    ThinLine(p, frontBottomRight + QPointF(0, 3), frontBottomRight + QPointF(0, 14));
    Dimension(p, QPointF(left, bottom + 10), QPointF(right, bottom + 10));
    Label(p, QPointF((left + right) / 2, bottom + 13), "Length", Qt::AlignHCenter | Qt::AlignTop);

    ThinLine(p, frontTopLeft - QPointF(3, 0), frontTopLeft - QPointF(14, 0));
    ThinLine(p, frontBottomLeft - QPointF(3, 0), frontBottomLeft - QPointF(14, 0));
    Dimension(p, QPointF(left - 10, top), QPointF(left - 10, bottom));
    Label(p, QPointF(left - 13, (top + bottom) / 2), "Thickness",
          Qt::AlignRight | Qt::AlignVCenter);

    // The width goes on the receding edge at the top left, where the view leaves room.
    const QPointF normal(-0.618, -0.786);
    // The normal is the receding edge turned a quarter and scaled to length one: (-22, -28) /
    // 35.6. It has to be worked out again if the offset to the rear changes, or these lines no
    // longer stand square to the edge.
    ThinLine(p, frontTopLeft + normal * 3, frontTopLeft + normal * 12);
    ThinLine(p, frontTopLeft + back + normal * 3, frontTopLeft + back + normal * 12);
    Dimension(p, frontTopLeft + normal * 9, frontTopLeft + back + normal * 9);
    // Half the offset gives the middle of the receding edge, and 12 units along the normal puts
    // the text 3 beyond the dimension line.
    Label(p, frontTopLeft + back / 2 + normal * 12, "Width", Qt::AlignRight | Qt::AlignBottom);
}

void StockSketch::drawRound(QPainter& p) const {
    const double left = 80;
    const double right = 160;
    const double axis = 78;
    const double radius = 20;
    const double endWidth = 7;
    const double top = axis - radius;
    const double bottom = axis + radius;

    QPainterPath body;
    body.moveTo(left, top);
    body.lineTo(right, top);
    body.lineTo(right, bottom);
    body.lineTo(left, bottom);
    // Qt counts angles counter-clockwise from three o'clock, so 270 is the bottom of the ellipse,
    // where the last line ended. The sweep of -180 runs through the left side up to the top and
    // meets the path's start. A different start angle would add a stray joining line.
    body.arcTo(QRectF(left - endWidth, top, 2 * endWidth, 2 * radius), 270, -180);
    p.setBrush(kFaceMid);
    p.drawPath(body);
    // The right end face is the one seen.
    p.setBrush(kFaceLight);
    // Drawn after the body so that its left half covers the body's straight right edge.
    p.drawEllipse(QPointF(right, axis), endWidth, radius);
    p.setBrush(Qt::NoBrush);

    ThinLine(p, QPointF(left, bottom + 3), QPointF(left, bottom + 14));
    ThinLine(p, QPointF(right, bottom + 3), QPointF(right, bottom + 14));
    Dimension(p, QPointF(left, bottom + 10), QPointF(right, bottom + 10));
    Label(p, QPointF((left + right) / 2, bottom + 13), "Length", Qt::AlignHCenter | Qt::AlignTop);

    // Measured from the outermost point of the bulging left end, not from its corners: 80 - 7 - 14
    // = 59, clear of the bulge at 73.
    const double dimensionAt = left - endWidth - 14;
    ThinLine(p, QPointF(left - 3, top), QPointF(dimensionAt - 4, top));
    ThinLine(p, QPointF(left - 3, bottom), QPointF(dimensionAt - 4, bottom));
    Dimension(p, QPointF(dimensionAt, top), QPointF(dimensionAt, bottom));
    Label(p, QPointF(dimensionAt - 3, axis), "Diameter", Qt::AlignRight | Qt::AlignVCenter);
}

DrillSketch::DrillSketch(QWidget* parent) : ToolkitSketch(parent) {
    setToolTip("Includes tip of drill bit");
}

void DrillSketch::draw(QPainter& p) const {
    const double plateLeft = 8;
    const double plateRight = 120;
    const double surface = 36;
    const double plateBottom = 130;
    const double axis = 62;
    const double radius = 22;
    const double depth = 78;
    // A 118-degree point is a cone 0.6009 bit radii high.
    const double pointHeight = radius * 0.6009;
    // The depth runs to the point of the cone, not to the end of the full diameter. With these
    // numbers the tip is at y 114 and the straight wall ends 13.2 higher, at about 100.8.
    const QPointF tip(axis, surface + depth);

    // The points run from the left rim down to the tip and up to the right rim, leaving the mouth
    // open. The surface lines below rely on this order through first() and last().
    const QPolygonF hole{
        QPointF(axis - radius, surface), QPointF(axis - radius, tip.y() - pointHeight), tip,
        QPointF(axis + radius, tip.y() - pointHeight), QPointF(axis + radius, surface)};
    QPainterPath material;
    material.addRect(QRectF(plateLeft, surface, plateRight - plateLeft, plateBottom - surface));
    QPainterPath holePath;
    holePath.addPolygon(hole);
    holePath.closeSubpath();
    // Hatching goes on the plate minus the hole, with no pen, so the plate's cut-off sides and
    // bottom get no outline.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(kHatch, Qt::BDiagPattern));
    p.drawPath(material.subtracted(holePath));
    p.restore();
    // A polyline does not join its ends, so no line is drawn across the mouth of the hole.
    p.drawPolyline(hole);
    p.drawLine(QPointF(plateLeft, surface), hole.first());
    p.drawLine(hole.last(), QPointF(plateRight, surface));

    // The axis line stops 26 units above the tip to leave room for the point angle's arc and
    // label.
    p.save();
    p.setPen(QPen(p.pen().color(), 0.7, Qt::DashDotLine));
    p.drawLine(QPointF(axis, surface - 6), QPointF(axis, tip.y() - 26));
    p.restore();

    // The point angle: arc between the flanks just above the tip.
    AngleArc(p, tip, 10, 31, 149, true);
    // The flanks lean 59 degrees to either side of the upright, which puts them at 90 - 59 = 31
    // and 90 + 59 = 149 degrees. The label is centred just above the arc.
    Label(p, tip - QPointF(0, 11), "118" + DegreeSign(), Qt::AlignHCenter | Qt::AlignBottom);

    const double diameterAt = surface - 12;
    ThinLine(p, QPointF(axis - radius, surface - 3), QPointF(axis - radius, diameterAt - 4));
    ThinLine(p, QPointF(axis + radius, surface - 3), QPointF(axis + radius, diameterAt - 4));
    Dimension(p, QPointF(axis - radius, diameterAt), QPointF(axis + radius, diameterAt));
    Label(p, QPointF(axis, diameterAt - 3), "Diameter", Qt::AlignHCenter | Qt::AlignBottom);

    const double depthAt = plateRight + 12;
    ThinLine(p, QPointF(plateRight + 3, surface), QPointF(depthAt + 4, surface));
    // The tip lies inside the plate, so this extension line starts 4 units beside it and crosses
    // the hatching to reach the dimension.
    ThinLine(p, tip + QPointF(4, 0), QPointF(depthAt + 4, tip.y()));
    Dimension(p, QPointF(depthAt, surface), QPointF(depthAt, tip.y()));
    Label(p, QPointF(depthAt + 4, surface + depth / 2), "Depth", Qt::AlignLeft | Qt::AlignVCenter);
}

ArcWeightSketch::ArcWeightSketch(ArcWeightCase which, QWidget* parent)
    : ToolkitSketch(parent), case_(which) {}

void ArcWeightSketch::draw(QPainter& p) const {
    // A segment of a large rim whose centre sits at the bottom of the sketch.
    const QPointF c(90, 132);
    // Angles below are degrees counter-clockwise from three o'clock. Both ranges are centred on
    // 90, so the sketch is symmetrical about the upright through the centre, and the weight spans
    // 114 - 66 = 48 degrees.
    const double r = 92;
    const double segmentFrom = 35;
    const double segmentTo = 145;
    const double weightFrom = 66;
    const double weightTo = 114;
    const double band = 7;
    const QRectF rim(c.x() - r, c.y() - r, 2 * r, 2 * r);

    p.drawLine(c, OnCircle(c, r, segmentFrom));
    p.drawLine(c, OnCircle(c, r, segmentTo));
    // drawArc takes sixteenths of a degree, so the start is 35 * 16 = 560 and the span 110 * 16 =
    // 1760. The path arcs further down take plain degrees.
    p.drawArc(rim, static_cast<int>(segmentFrom * 16),
              static_cast<int>((segmentTo - segmentFrom) * 16));
    CentreDot(p, c);

    // The arc weight lies against the inside of the rim.
    const double inner = r - band;
    // The outline follows the rim from 66 to 114 degrees and returns along the inner radius with a
    // negative sweep. arcTo adds the straight end at 114 by itself, and closing the path adds the
    // one at 66.
    QPainterPath weight;
    weight.arcMoveTo(rim, weightFrom);
    weight.arcTo(rim, weightFrom, weightTo - weightFrom);
    weight.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), weightTo,
                 weightFrom - weightTo);
    weight.closeSubpath();
    // The two fills swap with the case: Desired leaves the weight white and fills the effect mark,
    // while otherwise the weight is grey and the mark white.
    const bool effectGiven = case_ == ArcWeightCase::Desired;
    p.setBrush(effectGiven ? QBrush(Qt::white) : QBrush(kWeightFill));
    p.drawPath(weight);

    // The mark sits at the middle of the band, at radius 92 - 3.5 = 88.5.
    const QPointF effect = OnCircle(c, r - band / 2, 90);
    p.setBrush(effectGiven ? QBrush(p.pen().color()) : QBrush(Qt::white));
    // The brush is set before the save, so the restore undoes the heavier pen alone and the brush
    // has to be cleared separately.
    p.save();
    p.setPen(QPen(p.pen().color(), 1.4));
    p.drawEllipse(effect, 4.5, 4.5);
    p.restore();
    p.setBrush(Qt::NoBrush);
    ThinLine(p, effect + QPointF(0, 5), effect + QPointF(0, 14));
    Label(p, effect + QPointF(0, 15), "Effect", Qt::AlignHCenter | Qt::AlignTop);

    ThinLine(p, OnCircle(c, r + 3, weightFrom), OnCircle(c, r + 14, weightFrom));
    ThinLine(p, OnCircle(c, r + 3, weightTo), OnCircle(c, r + 14, weightTo));
    AngleArc(p, c, r + 10, weightFrom, weightTo, true);
    Label(p, OnCircle(c, r + 12, 90), "L", Qt::AlignHCenter | Qt::AlignBottom);

    // 45 degrees lies between the segment's edge at 35 and the weight's end at 66, so the arrow
    // reaches the rim without crossing either.
    Arrow(p, c, OnCircle(c, r, 45));
    Label(p, OnCircle(c, r * 0.5, 45) + QPointF(6, 2), "R", Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace veltrim
