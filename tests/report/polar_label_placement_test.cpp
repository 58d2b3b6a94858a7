// The labels of a polar plot's marks on the printed report: beside their marks where there is
// room, apart with a leader where marks crowd, never over each other, a mark or a caption, and
// never past the frame.

#include "report/polar_label_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace veltrim {
namespace {

constexpr double kRadius = 5.25;  // the predicted diamond's half-diagonal, the largest mark
const Box kFrame{0, 0, 230, 230};

MarkLabel Mark(double x, double y, double width = 28) { return {x, y, width, 10}; }

// How far a label stands off its mark, across or up, whichever is more: a label beside its mark
// stands off by the mark's half-size and a small gap.
double StandOff(const Box& box, const MarkLabel& mark) {
    const PlotPoint near = NearestPointOf(box, mark.x, mark.y);
    return std::max(std::abs(near.x - mark.x), std::abs(near.y - mark.y));
}

TEST(PolarLabelPlacement, CrowdedMarksKeepTheirLabelsApartAndInside) {
    // The phase captions at the frame's edges, as the report draws them.
    const std::vector<Box> captions = {
        {106, 1, 18, 10}, {211, 110, 18, 10}, {104, 219, 22, 10}, {1, 110, 26, 10}};
    const struct {
        const char* what;
        std::vector<MarkLabel> marks;
        int leaders = 0;  // at least: beside one point only six labels 28 wide fit (not N, S)
    } cases[] = {
        {"Trim and Predicted both at the centre", {Mark(115, 115, 20), Mark(115, 115, 40)}},
        {"two trial runs half a point apart", {Mark(60, 150), Mark(60.5, 150.3)}},
        {"Init on the right edge, a trial run in the bottom left corner",
         {Mark(229, 115, 18), Mark(1, 229), Mark(229, 1)}},
        {"six marks on one point",
         {Mark(115, 115, 18), Mark(115, 115), Mark(115, 115), Mark(115, 115), Mark(115, 115, 20),
          Mark(115, 115, 40)}},
        {"nine marks on one point", std::vector<MarkLabel>(9, Mark(115, 115)), 3},
        {"six marks huddled in a corner",
         {Mark(222, 222, 18), Mark(224, 221), Mark(221, 225), Mark(225, 225), Mark(223, 223, 20),
          Mark(226, 226, 40)},
         1},
        {"a mark right on a phase caption", {Mark(220, 115, 18), Mark(218, 117)}},
    };
    for (const auto& c : cases) {
        const std::vector<PlacedLabel> placed = PlaceMarkLabels(c.marks, kRadius, kFrame, captions);
        ASSERT_EQ(placed.size(), c.marks.size()) << c.what;
        int leaders = 0;
        for (const PlacedLabel& label : placed) leaders += label.leader ? 1 : 0;
        EXPECT_GE(leaders, c.leaders) << c.what;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Box& box = placed[i].box;
            EXPECT_TRUE(BoxInside(box, kFrame)) << c.what << ": label " << i;
            EXPECT_DOUBLE_EQ(box.width, c.marks[i].width) << c.what;
            for (std::size_t j = 0; j < placed.size(); ++j) {
                if (j != i) {
                    EXPECT_FALSE(BoxesOverlap(box, placed[j].box)) << c.what << i << j;
                }
                const Box mark{c.marks[j].x - kRadius, c.marks[j].y - kRadius, 2 * kRadius,
                               2 * kRadius};
                EXPECT_FALSE(BoxesOverlap(box, mark)) << c.what << ": label " << i << " mark " << j;
            }
            for (const Box& caption : captions)
                EXPECT_FALSE(BoxesOverlap(box, caption)) << c.what << ": label " << i;
            // A label that is not beside its mark is tied to it.
            if (StandOff(box, c.marks[i]) > kRadius + 3) {
                EXPECT_TRUE(placed[i].leader) << c.what << ": label " << i;
            }
        }
    }
}

// With room around it, a label sits up and to the right of its mark, its lower left corner
// 5.25 + 1.5 = 6.75 points across and up from the mark's centre.
TEST(PolarLabelPlacement, ALoneMarkHasItsLabelBesideIt) {
    const std::vector<PlacedLabel> placed = PlaceMarkLabels({Mark(100, 100)}, kRadius, kFrame, {});
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_FALSE(placed[0].leader);
    EXPECT_NEAR(placed[0].box.left, 106.75, 1e-9);
    EXPECT_NEAR(placed[0].box.top + placed[0].box.height, 93.25, 1e-9);
}

// Where even the far places are taken, a label still stays inside the frame.
TEST(PolarLabelPlacement, AFrameTooSmallForEveryLabelKeepsThemInside) {
    const Box tiny{0, 0, 40, 24};
    const std::vector<PlacedLabel> placed =
        PlaceMarkLabels({Mark(20, 12), Mark(20, 12), Mark(20, 12)}, kRadius, tiny, {});
    for (const PlacedLabel& label : placed) EXPECT_TRUE(BoxInside(label.box, tiny));
}

}  // namespace
}  // namespace veltrim
