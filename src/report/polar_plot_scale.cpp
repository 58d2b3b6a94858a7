#include "report/polar_plot_scale.h"

#include <algorithm>
#include <cmath>

#include "display/plot_rules.h"

namespace veltrim {

PolarPlotScale ScaleCovering(double largest) {
    PolarPlotScale scale;
    if (!(largest > 0) || !std::isfinite(largest)) largest = 1;
    // The plot windows' tidy step over the reading's diameter: two to five rings.
    scale.step = TidyStep(2 * largest);
    if (!scale.step) {
        scale.radius = largest * kPolarFrameMargin;
        return scale;
    }
    const double step = *scale.step;
    // A reading a rounding hair past a ring still counts as on it.
    const int rings = std::max(1, int(std::ceil(largest / step * (1 - 1e-9))));
    for (int k = 1; k <= rings; ++k) scale.rings.push_back(k * step);
    scale.radius = rings * step * kPolarFrameMargin;
    return scale;
}

}  // namespace veltrim
