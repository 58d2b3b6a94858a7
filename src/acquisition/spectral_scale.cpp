#include "acquisition/spectral_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "acquisition/fft_windows.h"
#include "core/records.h"

namespace veltrim {

double LineSpacing(int32_t blockSize, double analysisFrequency) {
    return kSampleRatio * analysisFrequency / double(blockSize);
}

double SpectrumScale(int16_t channelType, int16_t integration, int16_t integrationUnits,
                     double euPerVolt, int16_t fftWindow) {
    constexpr double pi = std::numbers::pi;
    constexpr double sqrt2 = std::numbers::sqrt2;
    // Gravity in in/s^2 or mm/s^2, and mils per inch or microns per mm.
    double g0 = 1.0;
    double d0 = 1.0;
    switch (integrationUnits) {
        case 0:
            g0 = 386.0;
            d0 = 1000.0;
            break;
        case 1:
            g0 = 9805.0;
            d0 = 1000.0;
            break;
        case 2:
            g0 = 386.0;
            break;
        case 3:
            g0 = 9805.0;
            break;
        default:
            break;
    }
    // The 1/omega of integration, less the frequency itself; the square roots of two turn the
    // accelerometer's RMS into the peak velocity or peak-to-peak displacement the readings use.
    double k = 1.0;
    if (integration == kSingleIntegration) {
        k = channelType == kVelocity ? d0 / pi : sqrt2 * g0 / (2 * pi);
    } else if (integration == kDoubleIntegration) {
        k = 2 * sqrt2 * d0 * g0 / ((2 * pi) * (2 * pi));
    }
    const double base = euPerVolt * WindowAmpFactor(fftWindow) * k;
    if (channelType == kAccelerometer) return base;
    if (channelType == kVelocity) return sqrt2 * base;
    return 2 * sqrt2 * base;
}

int LowCutLine(int integration, int channelType, int32_t blockSize, double analysisFrequency,
               double lowCutoffSingle, double lowCutoffDouble) {
    const double df = LineSpacing(blockSize, analysisFrequency);
    double line;
    if (integration == kSingleIntegration) {
        line = std::nearbyint(lowCutoffSingle / df);
    } else if (integration == kDoubleIntegration) {
        line = std::nearbyint(lowCutoffDouble / df);
    } else {
        const bool probe = channelType >= kXProbe && channelType <= kZProbe;
        line = probe ? 4 : 1;
    }
    if (!(line >= 1)) return 1;  // also a line spacing of zero
    return int(std::min(line, double(std::numeric_limits<int>::max())));
}

}  // namespace veltrim
