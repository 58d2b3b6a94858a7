// The resultant-weight tab's polar sketch.

#include "toolkit/resultant_sketch.h"

#include <QPainter>
#include <cmath>
#include <utility>

#include "balance/vectors.h"

namespace veltrim {
namespace {

const QColor kCircleColour(0, 255, 255);
const QColor kVectorColour(0, 0, 255);
const QColor kResultantColour(255, 0, 0);

}  // namespace

ResultantSketch::ResultantSketch(int width, int height, QWidget* parent) : QWidget(parent) {
    setObjectName("Picture1");
    setFixedSize(width, height);
}

void ResultantSketch::SetDots(std::vector<ResultantDot> vectorDots,
                              std::optional<ResultantDot> resultantDot) {
    vectorDots_ = std::move(vectorDots);
    resultantDot_ = resultantDot;
    update();
}

void ResultantSketch::paintEvent(QPaintEvent*) {
    // Plain pixels, no antialiasing: the colours are the picture's meaning.
    QPainter p(this);
    const double w = width(), h = height();
    const QPointF centre(w / 2, h / 2);
    const double circle = w / 4;
    p.fillRect(rect(), Qt::white);
    p.setPen(kCircleColour);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, circle, circle);
    p.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
    p.drawLine(QPointF(w / 2, 0), QPointF(w / 2, h));

    auto dot = [&](const ResultantDot& d, const QColor& fill) {
        const double radius = d.sizeFraction * w / 16;
        // A vector of no weight has no dot; a bare outline pixel would only smudge the circle.
        if (!(radius > 0)) return;
        const double a = d.angle * kPi / 180.0;
        const QPointF at(w / 2 + circle * std::cos(a), h / 2 - circle * std::sin(a));
        p.setPen(Qt::white);
        p.setBrush(fill);
        p.drawEllipse(at, radius, radius);
    };
    for (const ResultantDot& d : vectorDots_) dot(d, kVectorColour);
    if (resultantDot_) dot(*resultantDot_, kResultantColour);
}

}  // namespace veltrim
