/*
 * Reads a frame's pixel geometry as twips and applies the stored parts of a rectangle back to it.
 */
#include "widgets/child_window_place.h"

#include <QMdiSubWindow>

#include "widgets/twips.h"

namespace veltrim {
bool HasFrame(const QWidget* window) {
    return qobject_cast<const QMdiSubWindow*>(window->parentWidget()) != nullptr;
}

QWidget* FrameOf(QWidget* window) { return HasFrame(window) ? window->parentWidget() : window; }

WindowRect TwipsRectOf(const QWidget* frame) {
    const QRect r = frame->geometry();
    return {r.top() * kTwipsPerPixel, r.left() * kTwipsPerPixel, r.width() * kTwipsPerPixel,
            r.height() * kTwipsPerPixel};
}

void PlaceFrame(QWidget* frame, const StoredRect& stored) {
    QRect r = frame->geometry();
    // moveTop keeps the height, where setTop would change it; the division truncates, so 100 twips
    // give 6 pixels.
    if (stored.top) r.moveTop(*stored.top / kTwipsPerPixel);
    if (stored.left) r.moveLeft(*stored.left / kTwipsPerPixel);
    if (stored.height) r.setHeight(*stored.height / kTwipsPerPixel);
    if (stored.width) r.setWidth(*stored.width / kTwipsPerPixel);
    // Follows both size steps, so a stored size below the hint is raised before the frame changes.
    r.setSize(r.size().expandedTo(frame->minimumSizeHint()));
    frame->setGeometry(r);
}

}  // namespace veltrim
