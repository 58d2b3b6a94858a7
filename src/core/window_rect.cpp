/*
 * Does the rectangle arithmetic for child windows: it drops stored values that cannot be used and
 * looks for a spot where one window stays uncovered by another.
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

bool Overlap(const WindowRect& a, const WindowRect& b) {
    // The comparisons are strict: spans 0..100 and 100..200 touch but do not overlap.
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

WindowRect PlaceClearOf(const WindowRect& window, const WindowRect& obstacle,
                        const WindowRect& area) {
    if (!Overlap(window, obstacle)) return window;
    const auto fits = [&](const WindowRect& r) {
        return r.left >= area.left && r.top >= area.top &&
               r.left + r.width <= area.left + area.width &&
               r.top + r.height <= area.top + area.height;
    };
    // Each candidate moves one coordinate only. With an obstacle at left 50, width 100, a window
    // 200 wide is tried at left 150, then at left -150, which an area starting at 0 refuses.
    WindowRect right = window, left = window, below = window;
    right.left = obstacle.left + obstacle.width;
    left.left = obstacle.left - window.width;
    below.top = obstacle.top + obstacle.height;
    for (const WindowRect& place : {right, left, below}) {
        if (fits(place)) return place;
    }
    return window;
}

}  // namespace veltrim
