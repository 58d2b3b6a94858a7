// A child window's place: the parts of a stored rectangle it takes, and a window kept clear of
// the control window.

#include "core/window_rect.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

bool Same(const WindowRect& a, const WindowRect& b) {
    return a.top == b.top && a.left == b.left && a.width == b.width && a.height == b.height;
}

// An area 12000 x 9000 twips; the control window 2400 wide and 3000 high at (0, 6000) by
// default (top, left, width, height).
TEST(WindowRect, AWindowOpensClearOfTheControlWindow) {
    const WindowRect area{0, 0, 12000, 9000};
    const WindowRect control{0, 6000, 2400, 3000};
    struct Case {
        const char* name;
        WindowRect window, obstacle, expected;
    };
    const Case cases[] = {
        {"apart", {3500, 6000, 3000, 3000}, control, {3500, 6000, 3000, 3000}},
        {"edges touch", {0, 1000, 5000, 6500}, {0, 6000, 2400, 3000}, {0, 1000, 5000, 6500}},
        // 6400 + 5000 runs into the control window at 6000: moved to its right, 8400 + 5000 is
        // past 12000, so to its left: 6000 - 5000 = 1000.
        {"to the left", {0, 6400, 5000, 6500}, control, {0, 1000, 5000, 6500}},
        // A 3000-wide window at 7000 fits right of the control window: 8400 + 3000 = 11400.
        {"to the right", {500, 7000, 3000, 4000}, control, {500, 8400, 3000, 4000}},
        // 7000 wide fits on neither side (8400 + 7000, 6000 - 7000 < 0): below, at 3000,
        // 3000 + 5000 = 8000 within 9000.
        {"below", {0, 4000, 7000, 5000}, control, {3000, 4000, 7000, 5000}},
        // 7000 wide and 6500 high fits nowhere beside it: it stays.
        {"nowhere", {0, 4000, 7000, 6500}, control, {0, 4000, 7000, 6500}},
    };
    for (const Case& c : cases) {
        const WindowRect placed = PlaceClearOf(c.window, c.obstacle, area);
        EXPECT_TRUE(Same(placed, c.expected)) << c.name << ": " << placed.top << ", " << placed.left
                                              << ", " << placed.width << ", " << placed.height;
    }
}

}  // namespace
}  // namespace veltrim
