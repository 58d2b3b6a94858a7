/*
 * Chooses the page orientation and scales a picture to the page by comparing width-to-height
 * ratios.
 */
#include "core/print_fit.h"

#include <cmath>

namespace veltrim {
namespace {

bool HasArea(PrintSize size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 &&
           size.height > 0;
}

}  // namespace

PageOrientation OrientationFor(PrintSize picture) {
    return picture.height >= picture.width ? PageOrientation::Portrait : PageOrientation::Landscape;
}

PrintSize FitToPrintable(PrintSize picture, PrintSize printable) {
    if (!HasArea(picture) || !HasArea(printable)) return {};
    const double pictureRatio = picture.width / picture.height;
    const double printableRatio = printable.width / printable.height;
    // A 200 by 100 picture on a 100 by 150 page compares 2 with 0.67, so width is the limit: 100
    // by 50.
    if (pictureRatio >= printableRatio) {
        return {printable.width, printable.width / pictureRatio};
    }
    return {printable.height * pictureRatio, printable.height};
}

}  // namespace veltrim
