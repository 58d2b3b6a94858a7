// Moving the current cell of an editable grid after Enter and the arrow keys.

#include "core/grid_moves.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

TEST(GridMoves, EnterMovesAlongTheRowAndWrapsOnlyWhenAsked) {
    const GridExtent weights{1, 10, 1, 2};  // ten rows of weight and angle
    struct Case {
        GridCell from;
        bool backwards, wrap;
        GridCell to;
    };
    const Case cases[] = {
        {{1, 1}, false, true, {1, 2}},   // weight -> angle
        {{1, 2}, false, true, {2, 1}},   // angle -> the next row's weight
        {{10, 2}, false, true, {1, 1}},  // past the last row: back to the first cell
        {{3, 2}, true, true, {3, 1}},    // Shift+Enter: angle -> weight
        {{3, 1}, true, true, {2, 1}},    // weight -> the weight of the row above
        {{1, 1}, true, true, {1, 1}},    // before the first row: the first cell
        {{4, 2}, false, false, {1, 1}},  // without wrapping the move past the last column fails
        {{4, 1}, false, false, {4, 2}}, {{4, 1}, true, false, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.row << "," << c.from.column);
        EXPECT_EQ(CellAfterEnter(c.from, weights, c.backwards, c.wrap), c.to);
    }
}

TEST(GridMoves, ArrowsStayWithinTheRows) {
    const GridExtent channels{1, 8, 1, 17};
    EXPECT_EQ(CellAfterArrow({1, 5}, channels, true), (GridCell{1, 5}));
    EXPECT_EQ(CellAfterArrow({1, 5}, channels, false), (GridCell{2, 5}));
    EXPECT_EQ(CellAfterArrow({8, 5}, channels, false), (GridCell{8, 5}));
    EXPECT_EQ(CellAfterArrow({8, 5}, channels, true), (GridCell{7, 5}));
}

}  // namespace
}  // namespace veltrim
