#pragma once

// A child window's place as the layout file keeps it, in twips (15 to a pixel).

#include <cstdint>
#include <optional>

namespace veltrim {

struct WindowRect {
    int32_t top = 0, left = 0, width = 0, height = 0;
};

// The parts of a stored rectangle a window takes when it opens: top and left when not negative,
// width and height when above 0. The others leave the window where and as large as it is.
struct StoredRect {
    std::optional<int32_t> top, left, width, height;
};

StoredRect UsableParts(const WindowRect& stored);

// Whether two rectangles share any area (touching edges do not).
bool Overlap(const WindowRect& a, const WindowRect& b);

// Where `window` opens so that `obstacle` (the control window, always at hand above the others)
// hides none of it: where it is when they do not overlap; otherwise beside the obstacle, to its
// right, else to its left, else below it, at the first place where the whole window fits in
// `area`; where it is when it fits nowhere.
WindowRect PlaceClearOf(const WindowRect& window, const WindowRect& obstacle,
                        const WindowRect& area);

}  // namespace veltrim
