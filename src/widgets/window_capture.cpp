#include "widgets/window_capture.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include "core/print_fit.h"

namespace veltrim {
namespace {

// The frame of a top-level window is drawn by the system, so only the screen holds it. Where the
// screen cannot be read (Wayland, a window partly off the screen) a null image tells the caller
// to fall back to the window's own drawing.
QImage GrabFramedWindow(QWidget* window) {
    const QRect frame = window->frameGeometry();
    if (frame == window->geometry()) return {};
    QScreen* screen = window->screen();
    if (screen == nullptr || !screen->geometry().contains(frame)) return {};
    const QPoint offset = frame.topLeft() - screen->geometry().topLeft();
    const QPixmap shot =
        screen->grabWindow(0, offset.x(), offset.y(), frame.width(), frame.height());
    if (shot.isNull() || shot.deviceIndependentSize().toSize() != frame.size()) return {};
    return shot.toImage();
}

// The picture's proportions on paper: pixels are not square on every screen.
PrintSize PhysicalSize(const QImage& picture) {
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0) {
        return {double(picture.width()) / picture.dotsPerMeterX(),
                double(picture.height()) / picture.dotsPerMeterY()};
    }
    return {double(picture.width()), double(picture.height())};
}

QPageLayout::Orientation QtOrientation(PageOrientation orientation) {
    return orientation == PageOrientation::Portrait ? QPageLayout::Portrait
                                                    : QPageLayout::Landscape;
}

}  // namespace

QImage GrabFormImage(QWidget* form) {
    if (form == nullptr) return {};
    if (form->isWindow() && form->isVisible()) {
        QImage framed = GrabFramedWindow(form);
        if (!framed.isNull()) return framed;
    }
    return form->grab().toImage();
}

QImage GrabForegroundImage() {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr) {
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible() && qobject_cast<QMainWindow*>(candidate) != nullptr) {
                window = candidate;
                break;
            }
        }
    }
    return window == nullptr ? QImage() : GrabFormImage(window);
}

void PrintImageFitted(QPrinter& printer, QPainter& painter, const QImage& picture) {
    // The painter's origin is the top-left of the printable area, and its units are the
    // printer's device pixels, which is what the printer reports as its width and height.
    const PrintSize printable{double(printer.width()), double(printer.height())};
    const PrintSize draw = FitToPrintable(PhysicalSize(picture), printable);
    if (draw.width <= 0 || draw.height <= 0) return;
    painter.drawImage(QRectF(0, 0, draw.width, draw.height), picture);
}

bool PrintCopies(QPrinter& printer, const QImage& picture, int copies) {
    if (picture.isNull() || copies < 1) return false;
    // Every copy is a page of its own here; a printer left asking for copies or a page range
    // would multiply or cut the pages.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageOrientation(QtOrientation(OrientationFor(PhysicalSize(picture))));

    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1 && !printer.newPage()) {
            printer.abort();
            painter.end();
            return false;
        }
        CopyToClipboard(picture);
        PrintImageFitted(printer, painter, picture);
    }
    return painter.end();
}

bool PrintScreen(QWidget* parent, const QImage& capture) {
    if (capture.isNull()) return false;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    // A page range means nothing for a single picture, so the dialog does not offer one.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    return PrintCopies(printer, capture, printer.copyCount());
}

void CopyToClipboard(const QImage& picture) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picture);
}

}  // namespace veltrim
