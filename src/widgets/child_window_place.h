#pragma once

// A child window's place in the main window as the layout keeps it: the frame around the window,
// its rectangle in twips, and a stored rectangle applied when the window opens.

#include <QWidget>

#include "core/window_rect.h"

namespace veltrim {

// The sub-window frame around `window` inside the main window, or the window itself while it has
// none.
QWidget* FrameOf(QWidget* window);
bool HasFrame(const QWidget* window);

// The frame's rectangle in twips (15 to a pixel).
WindowRect TwipsRectOf(const QWidget* frame);

// The stored parts of a rectangle applied to the frame; the frame never gets smaller than its
// contents need, so every control stays readable.
void PlaceFrame(QWidget* frame, const StoredRect& stored);

}  // namespace veltrim
