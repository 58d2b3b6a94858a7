#pragma once

// Window sizes are designed in twips, 15 to the pixel at the screen's usual density.

namespace veltrim {

inline constexpr int kTwipsPerPixel = 15;

// The nearest whole pixel count of a length in twips.
constexpr int Pixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

}  // namespace veltrim
