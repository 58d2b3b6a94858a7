#pragma once

// The control window's place in the layout; the other windows' places are kept by their own
// folders' rules.

#include "core/global_values.h"
#include "core/window_rect.h"

namespace veltrim {

// The control window's place as the layout keeps it. Nothing until a width and a height were
// stored, so a layout from before keeps the window where the main window puts it.
StoredRect ControlWindowRect(const WindowLayout& layout);
void SaveControlWindowRect(WindowLayout& layout, const WindowRect& rect);

}  // namespace veltrim
