#include "report/polar_label_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace veltrim {
namespace {

constexpr double kClearance = 1.5;  // between a mark and its label, and between labels
constexpr int kNearDirections = 8;  // beside the mark
constexpr int kFarDirections = 16;  // further out, with a leader
constexpr int kFarRings = 12;

double OverlapArea(const Box& a, const Box& b) {
    const double w = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const double h = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

Box Grown(const Box& box, double by) {
    return {box.left - by, box.top - by, box.width + 2 * by, box.height + 2 * by};
}

Box MarkBox(const MarkLabel& mark, double radius) {
    return {mark.x - radius, mark.y - radius, 2 * radius, 2 * radius};
}

// How far a label is pushed past the point in direction component `u`: by its whole half-size
// when the direction leans that way at all, less when it is nearly across it.
double Lean(double u) { return std::copysign(std::min(1.0, std::abs(u) * 2), u); }

// The label's box in direction `degrees` (counter-clockwise from the right), its nearest corner
// or side on the square of half-side `distance` around the mark's centre, so that it clears the
// mark's own square on a diagonal as well as straight out.
Box BoxToward(const MarkLabel& mark, double degrees, double distance) {
    const double a = degrees * std::numbers::pi / 180;
    const double ux = std::cos(a), uy = -std::sin(a);
    const double out = distance / std::max(std::abs(ux), std::abs(uy));
    const double cx = mark.x + ux * out + Lean(ux) * mark.width / 2;
    const double cy = mark.y + uy * out + Lean(uy) * mark.height / 2;
    return {cx - mark.width / 2, cy - mark.height / 2, mark.width, mark.height};
}

// Everything a label must keep off: the marks, the captions and the labels already placed.
struct Taken {
    std::vector<Box> boxes;

    double Overlap(const Box& box) const {
        double area = 0;
        for (const Box& taken : boxes) area += OverlapArea(Grown(box, kClearance / 2), taken);
        return area;
    }
};

Box KeptInside(Box box, const Box& frame) {
    box.left = std::clamp(box.left, frame.left, frame.left + frame.width - box.width);
    box.top = std::clamp(box.top, frame.top, frame.top + frame.height - box.height);
    return box;
}

PlacedLabel Place(const MarkLabel& mark, double markRadius, const Box& frame, const Taken& taken) {
    const double near = markRadius + kClearance;
    // Beside the mark, up and to the right first, as a reader looks for it.
    static constexpr double kNear[kNearDirections] = {45, -45, 135, 225, 0, 180, 90, 270};
    for (double direction : kNear) {
        const Box box = BoxToward(mark, direction, near);
        if (BoxInside(box, frame) && taken.Overlap(box) == 0) return {box, false};
    }
    const double step = std::max(mark.height, 4.0);
    for (int ring = 1; ring <= kFarRings; ++ring) {
        for (int k = 0; k < kFarDirections; ++k) {
            const Box box = BoxToward(mark, 45 + k * 360.0 / kFarDirections, near + ring * step);
            if (BoxInside(box, frame) && taken.Overlap(box) == 0) return {box, true};
        }
    }
    // No free place: the least crowded one beside the mark, inside the frame.
    PlacedLabel best{KeptInside(BoxToward(mark, kNear[0], near), frame), false};
    double least = std::numeric_limits<double>::infinity();
    for (double direction : kNear) {
        const Box box = KeptInside(BoxToward(mark, direction, near), frame);
        const double overlap = taken.Overlap(box);
        if (overlap < least) {
            least = overlap;
            best = {box, false};
        }
    }
    return best;
}

}  // namespace

bool BoxesOverlap(const Box& a, const Box& b) { return OverlapArea(a, b) > 0; }

bool BoxInside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

PlotPoint NearestPointOf(const Box& box, double x, double y) {
    return {std::clamp(x, box.left, box.left + box.width),
            std::clamp(y, box.top, box.top + box.height)};
}

std::vector<PlacedLabel> PlaceMarkLabels(const std::vector<MarkLabel>& marks, double markRadius,
                                         const Box& frame, const std::vector<Box>& keepClear) {
    Taken taken{keepClear};
    for (const MarkLabel& mark : marks) taken.boxes.push_back(MarkBox(mark, markRadius));
    std::vector<PlacedLabel> placed;
    for (const MarkLabel& mark : marks) {
        placed.push_back(Place(mark, markRadius, frame, taken));
        taken.boxes.push_back(placed.back().box);
    }
    return placed;
}

}  // namespace veltrim
