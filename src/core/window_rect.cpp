/*
 * Filters a stored rectangle part by part, so top -1, left 30, width 0, height 600 yields only
 * left and height.
 */
#include "core/window_rect.h"

namespace veltrim {

StoredRect UsableParts(const WindowRect& stored) {
    StoredRect usable;
    if (stored.top >= 0) usable.top = stored.top;
    if (stored.left >= 0) usable.left = stored.left;
    if (stored.width > 0) usable.width = stored.width;
    if (stored.height > 0) usable.height = stored.height;
    return usable;
}

}  // namespace veltrim
