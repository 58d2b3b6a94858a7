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

}  // namespace veltrim
