#include "acquisition/fft_windows.h"

#include <cmath>
#include <numbers>

namespace veltrim {

WindowTerms CosineTerms(int16_t window) {
    switch (window) {
        case kHanningWindow:
            return {0.5, 0.5, 0.0, 0.0};
        case kFlatTopWindow:
            // The three-term flat top 0.2810639 - 0.5208972 cos x + 0.1980399 cos 2x, raised by
            // 0.22 % so that its coherent gain is exactly the 1 / 3.55 its amplitude factor
            // undoes (as published it is 1 / 3.558, and every line would read 0.22 % low). The
            // shape, and so the noise bandwidth of 2.966 lines, is unchanged.
            return {1 / 3.55, 0.5208972 / 3.55 / 0.2810639, 0.1980399 / 3.55 / 0.2810639, 0.0};
        case kBlackmanHarrisWindow:
            // Harris's minimum four-term Blackman-Harris (-92 dB side lobes).
            return {0.35875, 0.48829, 0.14128, 0.01168};
        default:
            return {1.0, 0.0, 0.0, 0.0};
    }
}

double WindowAmpFactor(int16_t window) {
    switch (window) {
        case kHanningWindow:
            return 2.0;
        case kFlatTopWindow:
            return 3.55;
        case kBlackmanHarrisWindow:
            return 2.79;
        default:
            return 1.0;
    }
}

double WindowNoiseFactor(int16_t window) {
    switch (window) {
        case kHanningWindow:
            return 1.5;
        case kFlatTopWindow:
            return 2.96;
        case kBlackmanHarrisWindow:
            return 2.0;
        default:
            return 1.0;
    }
}

void FillWindow(int16_t window, std::span<float> out) {
    const WindowTerms a = CosineTerms(window);
    const double step = 2.0 * std::numbers::pi / double(out.size());
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double x = step * double(n);
        out[n] = float(a[0] - a[1] * std::cos(x) + a[2] * std::cos(2 * x) - a[3] * std::cos(3 * x));
    }
}

}  // namespace veltrim
