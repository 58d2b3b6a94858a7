#include "acquisition/fft_windows.h"

#include <array>
#include <cmath>
#include <numbers>

namespace veltrim {
namespace {

// A window as a sum of cosines: w(n) = a0 - a1 cos(x) + a2 cos(2x) - a3 cos(3x), x = 2 pi n / N.
using CosineTerms = std::array<double, 4>;

constexpr CosineTerms kHanningTerms = {0.5, 0.5, 0.0, 0.0};
// The three-term flat top 0.2810639 - 0.5208972 cos x + 0.1980399 cos 2x: coherent gain 0.28106
// (1 / 3.558) and noise bandwidth 2.966 lines, the two factors the analyzer applies for it.
constexpr CosineTerms kFlatTopTerms = {0.2810639, 0.5208972, 0.1980399, 0.0};
// Harris's minimum four-term Blackman-Harris (-92 dB side lobes).
constexpr CosineTerms kBlackmanHarrisTerms = {0.35875, 0.48829, 0.14128, 0.01168};

}  // namespace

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
    CosineTerms terms;
    switch (window) {
        case kHanningWindow:
            terms = kHanningTerms;
            break;
        case kFlatTopWindow:
            terms = kFlatTopTerms;
            break;
        case kBlackmanHarrisWindow:
            terms = kBlackmanHarrisTerms;
            break;
        default:
            for (float& w : out) w = 1.0f;
            return;
    }
    const double step = 2.0 * std::numbers::pi / double(out.size());
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double x = step * double(n);
        out[n] = float(terms[0] - terms[1] * std::cos(x) + terms[2] * std::cos(2 * x) -
                       terms[3] * std::cos(3 * x));
    }
}

}  // namespace veltrim
