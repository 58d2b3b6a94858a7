#include "app/program_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace veltrim {

QImage DrawProgramIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // The disc and its hub.
    p.setPen(QPen(QColor(20, 40, 90), 2.5));
    p.setBrush(QColor(70, 120, 200));
    p.drawEllipse(QPointF(32, 32), 27, 27);
    p.setBrush(QColor(230, 235, 245));
    p.drawEllipse(QPointF(32, 32), 7, 7);

    // The 1x vector from the hub, and the weight that answers it on the far rim.
    p.setPen(QPen(QColor(255, 210, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(47, 17));
    QPainterPath head;
    head.moveTo(51, 13);
    head.lineTo(41, 16);
    head.lineTo(48, 23);
    head.closeSubpath();
    p.fillPath(head, QColor(255, 210, 40));
    p.setPen(QPen(QColor(90, 20, 20), 1.5));
    p.setBrush(QColor(220, 40, 40));
    p.drawRect(QRectF(11, 42, 10, 10));
    return image;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
    return icon;
}

}  // namespace veltrim
