/*
 * Steps a cell by one row or column without keeping any state; an Enter that leaves the extent
 * restarts at its first cell, while an arrow at the edge stays put.
 */
#include "core/grid_moves.h"

namespace veltrim {
namespace {

bool Inside(GridCell cell, const GridExtent& extent) {
    return cell.row >= extent.firstRow && cell.row <= extent.lastRow &&
           cell.column >= extent.firstColumn && cell.column <= extent.lastColumn;
}

}  // namespace

GridCell CellAfterEnter(GridCell from, const GridExtent& extent, bool backwards, bool wrapRows) {
    GridCell to = from;
    if (!backwards) {
        if (from.column < extent.lastColumn || !wrapRows) {
            ++to.column;
        } else {
            to = {from.row + 1, extent.firstColumn};
        }
    } else {
        if (from.column > extent.firstColumn || !wrapRows) {
            --to.column;
        } else {
            to = {from.row - 1, extent.firstColumn};
        }
    }
    // With rows 1 to 3 and columns 1 to 2, a wrapping Enter at (3,2) gives (4,1), which is
    // outside, so the result is (1,1).
    if (!Inside(to, extent)) return {extent.firstRow, extent.firstColumn};
    return to;
}

GridCell CellAfterArrow(GridCell from, const GridExtent& extent, bool up) {
    GridCell to = from;
    if (up && from.row > extent.firstRow) --to.row;
    if (!up && from.row < extent.lastRow) ++to.row;
    return to;
}

}  // namespace veltrim
