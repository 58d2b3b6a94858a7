// The small pictures the windows draw rather than ship as files.

#include "widgets/drawn_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace veltrim {
namespace {

void Cross(QPainter& p, QRectF area) {
    p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(area.topLeft(), area.bottomRight());
    p.drawLine(area.topRight(), area.bottomLeft());
}

// A sheet of paper, with a mark drawn over it by `mark`.
QIcon NoteIcon(const std::function<void(QPainter&)>& mark) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(QColor(255, 255, 220));
    p.drawRect(QRectF(2.5, 0.5, 10, 14));
    p.setPen(QPen(Qt::gray, 1));
    for (int y = 4; y <= 11; y += 3) p.drawLine(4, y, 11, y);
    mark(p);
    return QIcon(pixmap);
}

constexpr int kPictureSize = 28;

}  // namespace

QIcon StepButtonPicture(int button) {
    QPixmap pixmap(kStepPictureSize, kStepPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    switch (button) {
        case 1:  // every step of the list goes
            p.setBrush(Qt::white);
            for (int y : {4, 10, 16}) p.drawRect(3, y, 18, 4);
            Cross(p, QRectF(4, 3, 16, 18));
            break;
        case 2:  // the current step goes
            p.setBrush(Qt::white);
            p.drawRect(3, 3, 18, 4);
            p.drawRect(3, 17, 18, 4);
            p.setBrush(kCurrentStepGreen);
            p.drawRect(3, 9, 18, 6);
            Cross(p, QRectF(8, 7, 8, 10));
            break;
        case 3:  // a disk
            p.setBrush(QColor(40, 70, 140));
            p.drawRoundedRect(3, 3, 18, 18, 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(6, 4, 12, 6);
            p.setBrush(QColor(220, 220, 220));
            p.drawRect(7, 14, 10, 7);
            break;
        case 4: {  // onwards
            p.setBrush(QColor(0, 160, 0));
            const QPointF arrow[] = {{3, 9},   {12, 9},  {12, 3}, {21, 12},
                                     {12, 21}, {12, 15}, {3, 15}};
            p.drawPolygon(arrow, 7);
            break;
        }
        case 5:  // a rotor with its correction weight
            p.setBrush(Qt::white);
            p.drawEllipse(2, 2, 20, 20);
            p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            p.drawLine(12, 3, 12, 21);
            p.drawLine(3, 12, 21, 12);
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(12, 12, 17, 6);
            p.setBrush(QColor(220, 130, 0));
            p.setPen(QPen(Qt::black, 1));
            p.drawEllipse(14, 3, 6, 6);
            break;
    }
    return QIcon(pixmap);
}

QIcon AddNotePicture() {
    return NoteIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(11, 6, 11, 16);
        p.drawLine(6, 11, 16, 11);
    });
}

QIcon DeleteNotesPicture() {
    return NoteIcon([](QPainter& p) {
        p.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(7, 7, 15, 15);
        p.drawLine(15, 7, 7, 15);
    });
}

// An eraser over a weight: the plane's weights go.
QIcon ClearWeightsPicture() {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(220, 130, 0));
    p.drawEllipse(3, 3, 12, 12);
    Cross(p, QRectF(10, 10, 11, 11));
    return QIcon(pixmap);
}

// A pickup on its stand, seen from the side, aimed down at the shaft.
QPixmap TransducerPicture() {
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(10, 4, 8, 14));
    p.drawLine(QPointF(14, 18), QPointF(14, 24));
    p.drawLine(QPointF(14, 4), QPointF(22, 1));
    return picture;
}

// A circle with an arrow head showing the way the shaft turns as the operator looks at it.
QPixmap RotationPicture(bool clockwise) {
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    const QRectF circle(5, 5, 18, 18);
    p.drawArc(circle, 100 * 16, 300 * 16);
    // The arrow head at the arc's end: on the top, pointing right for clockwise.
    const double dir = clockwise ? 1 : -1;
    const QPointF tip(14 + dir * 4, 5);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + QPointF(-dir * 5, -4));
    head.lineTo(tip + QPointF(-dir * 5, 4));
    head.closeSubpath();
    p.fillPath(head, QColor(0, 0, 160));
    return picture;
}

}  // namespace veltrim
