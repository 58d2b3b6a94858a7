#pragma once

// Counting the pixels of a drawing that pass a test, for the tests of what a widget paints.

#include <QImage>
#include <functional>

namespace veltrim::test {

inline int CountPixels(const QImage& image, const std::function<bool(QRgb)>& wanted) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (wanted(image.pixel(x, y))) ++count;
        }
    }
    return count;
}

}  // namespace veltrim::test
