#pragma once

// Where the current cell of an editable grid goes when the operator leaves its editor with Enter or
// an arrow key. Every editable grid of the program moves the same way.

namespace veltrim {

struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell&) const = default;
};

// The editable cells: rows and columns from first to last, inclusive.
struct GridExtent {
    int firstRow = 0, lastRow = 0;
    int firstColumn = 0, lastColumn = 0;
};

// Enter moves one column right, or left when `backwards` (Shift or another modifier). When
// `wrapRows` is set, a move past the last column goes on at the first column of the next row and a
// move before the first column at the first column of the row above. A move the grid refuses
// (outside the extent) goes to the first editable cell.
GridCell CellAfterEnter(GridCell from, const GridExtent& extent, bool backwards, bool wrapRows);

// Up and Down move one row, never above the first row or below the last.
GridCell CellAfterArrow(GridCell from, const GridExtent& extent, bool up);

}  // namespace veltrim
