#pragma once

// Where the labels of a polar plot's marks go, so that none covers another label, a mark or the
// plot's own captions, and none reaches past the plot's frame. A label sits beside its mark
// where there is room; where marks crowd it moves out and is tied to its mark by a leader line.
// Page coordinates: x to the right, y down.

#include <vector>

#include "display/plot_rules.h"

namespace veltrim {

// One mark's centre and the size of its label.
struct MarkLabel {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct PlacedLabel {
    Box box;
    bool leader = false;  // away from its mark: draw a line from the mark to the box
};

// A label for each of `marks` (drawn as circles of `markRadius`), inside `frame` and clear of
// `keepClear` (the phase and scale captions). Where no free place is left the label takes the
// place inside the frame that overlaps least.
std::vector<PlacedLabel> PlaceMarkLabels(const std::vector<MarkLabel>& marks, double markRadius,
                                         const Box& frame, const std::vector<Box>& keepClear);

// Whether two boxes share any area (touching edges do not).
bool BoxesOverlap(const Box& a, const Box& b);

// Whether `inner` lies wholly inside `outer`.
bool BoxInside(const Box& inner, const Box& outer);

// The point of `box` nearest to (x, y), where a leader line from the mark ends.
PlotPoint NearestPointOf(const Box& box, double x, double y);

}  // namespace veltrim
