/*
 * Derives the display timer's interval from the analyzer settings: 1024 samples at 400 Hz give
 * 1024 / 1024 * 1100 = 1100 ms.
 */
#include "app/display_timing.h"

#include <cmath>

namespace veltrim {

int DisplayTimerInterval(const AnalyzerConfig& analyzer) {
    constexpr int kInitialInterval = 100;
    const double interval = analyzer.BlockSize / (2.56 * analyzer.AnalysisFrequency) * 1100.0;
    // Division by zero gives infinity or NaN, which must not reach the cast.
    if (!std::isfinite(interval) || interval < 1.0 || interval > 3.6e6) return kInitialInterval;
    return static_cast<int>(std::nearbyint(interval));
}

}  // namespace veltrim
