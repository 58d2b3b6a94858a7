#pragma once

// The scale of a polar plot on the printed report: rings a tidy step apart, out to the first that
// reaches the largest reading, so that no point lies outside the outer ring.

#include <optional>
#include <vector>

namespace veltrim {

struct PolarPlotScale {
    double radius = 1;           // the frame's half-side, a margin beyond the outer ring
    std::optional<double> step;  // none: nothing to scale
    std::vector<double> rings;   // step, 2 step, ... up to the first at least `largest`
};

// The margin between the outer ring and the frame, for the phase captions.
inline constexpr double kPolarFrameMargin = 1.15;

// The scale for readings up to `largest` (in the channel's units; 0 or not a number: a unit plot).
PolarPlotScale ScaleCovering(double largest);

}  // namespace veltrim
