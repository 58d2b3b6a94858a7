#pragma once

// The page geometry of a printed window capture: which way the page is turned and how large the
// picture is drawn so that it fills the printable area without distortion.

namespace veltrim {

enum class PageOrientation { Portrait, Landscape };

struct PrintSize {
    double width = 0;
    double height = 0;
};

// Portrait when the picture is at least as tall as it is wide.
PageOrientation OrientationFor(PrintSize picture);

// The largest size of the picture's proportions that fits `printable`; the picture's own units do
// not matter, only its proportions. A picture or page without area is drawn at size zero.
PrintSize FitToPrintable(PrintSize picture, PrintSize printable);

}  // namespace veltrim
