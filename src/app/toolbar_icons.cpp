/*
 * Paints each toolbar picture with QPainter on a transparent square pixmap and wraps it in a
 * QIcon. DrawToolbarIcon sets a common pen, then each case draws with its own colours, using the
 * helpers for shapes that recur or need computing. The helpers work on the caller's painter and
 * leave their brush, pen or font changes in place, so the order of calls within a case matters.
 */
#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace veltrim {
namespace {

// The coordinates below are written for this size and do not scale with it.
constexpr int kSize = 32;

// Outlines use the pen the caller has set; only the brush is changed here.
void Disk(QPainter& p, const QColor& label) {
    p.setBrush(QColor(40, 70, 140));
    p.drawRoundedRect(5, 5, 22, 22, 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(9, 6, 14, 8);
    p.setBrush(label);
    p.drawRect(10, 18, 12, 8);
}

void Sine(QPainter& p, QRectF area) {
    QPainterPath path;
    // One full period in 40 segments. Y grows downward, hence the minus: for the plot icon's area,
    // i = 10 gives x = 10.5 and y = 8, the top edge.
    for (int i = 0; i <= 40; ++i) {
        const double x = area.left() + area.width() * i / 40.0;
        const double y = area.center().y() - area.height() / 2 * std::sin(i / 40.0 * 2 * M_PI);
        i == 0 ? path.moveTo(x, y) : path.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Letter(QPainter& p, const QString& text, QRect area, const QColor& colour) {
    QFont font = p.font();
    font.setBold(true);
    // The letter's pixel height follows the rectangle, so a taller area gives a larger letter.
    // Font and pen stay changed afterwards.
    font.setPixelSize(area.height());
    p.setFont(font);
    p.setPen(colour);
    p.drawText(area, Qt::AlignCenter, text);
}

}  // namespace

QIcon DrawToolbarIcon(ToolbarIcon icon) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents, so it must be cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    switch (icon) {
        case ToolbarIcon::Pause:
            p.setBrush(Qt::black);
            p.drawRect(9, 7, 5, 18);
            p.drawRect(18, 7, 5, 18);
            break;
        case ToolbarIcon::SaveData:
            Disk(p, QColor(230, 230, 230));
            break;
        case ToolbarIcon::SaveRunout:
            Disk(p, QColor(230, 230, 230));
            // Drawn after the disk so that the letter lies on top of its pale label.
            Letter(p, "R", QRect(10, 17, 12, 10), QColor(180, 0, 0));
            break;
        case ToolbarIcon::ApplyRunout:
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(4, 4, 24, 24);
            Letter(p, "R", QRect(8, 7, 16, 18), QColor(180, 0, 0));
            break;
        case ToolbarIcon::PlotWindow:
            p.setBrush(Qt::white);
            p.drawRect(3, 5, 26, 22);
            p.setPen(QPen(QColor(0, 90, 200), 2));
            Sine(p, QRectF(5, 8, 22, 16));
            break;
        case ToolbarIcon::BalanceWeights:
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(4, 4, 24, 24);
            p.setBrush(QColor(200, 120, 0));
            p.drawEllipse(19, 7, 7, 7);
            p.drawLine(16, 16, 22, 10);
            break;
        case ToolbarIcon::Comments: {
            p.setBrush(QColor(255, 250, 200));
            QPainterPath bubble;
            bubble.addRoundedRect(3, 4, 26, 18, 4, 4);
            bubble.moveTo(9, 22);
            bubble.lineTo(8, 29);
            bubble.lineTo(15, 22);
            // Merging the box and its tail removes the line they share at y = 22, leaving one
            // outline.
            p.drawPath(bubble.simplified());
            p.drawLine(7, 10, 25, 10);
            p.drawLine(7, 15, 21, 15);
            break;
        }
        case ToolbarIcon::MachinePicture:
            p.setBrush(QColor(200, 230, 255));
            p.drawRect(3, 5, 26, 22);
            p.setBrush(QColor(60, 140, 60));
            p.drawPolygon(QPolygon(
                {QPoint(4, 26), QPoint(13, 13), QPoint(19, 21), QPoint(23, 16), QPoint(28, 26)}));
            break;
        case ToolbarIcon::Toolkit:
            p.setPen(QPen(QColor(90, 90, 90), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(8, 24, 22, 10);
            // The thinner pen is for the ring; the handle above needs the thick one.
            p.setPen(QPen(QColor(90, 90, 90), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(19, 4, 9, 9);
            break;
        case ToolbarIcon::SwitchOn:
        case ToolbarIcon::SwitchOff: {
            const bool on = icon == ToolbarIcon::SwitchOn;
            p.setBrush(on ? QColor(0, 180, 0) : QColor(170, 170, 170));
            p.drawRoundedRect(2, 9, 28, 14, 7, 7);
            p.setBrush(Qt::white);
            // The 12 wide knob keeps a gap of 1 to the track, which spans 2 to 30: it covers 17 to
            // 29 when on and 3 to 15 when off.
            p.drawEllipse(on ? 17 : 3, 10, 12, 12);
            break;
        }
    }
    return QIcon(pixmap);
}

}  // namespace veltrim
