#pragma once

// The run data grid under each plot window: one column per run slot of the balancing job, the
// slot's speed and the shown channel's overall, 1x amplitude and 1x phase in rows 1..4. The grid
// keeps no data of its own; every cell is a view of a run record, and an edit writes the record.
//
// Column 0 holds the row labels, columns 1 .. PlaneCount + 2 the run slots 0 .. PlaneCount + 1
// (initial run, one trial run per plane, trim run). Row 0 holds the headers.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/global_values.h"
#include "core/grid_moves.h"
#include "core/number_parse.h"

namespace veltrim {

inline constexpr int kRunGridRows = 5;  // with the header row

enum RunGridRow : int { kSpeedRow = 1, kOverallRow = 2, kAmp1xRow = 3, kPhase1xRow = 4 };

inline constexpr std::string_view kRunGridNegativeMessage = "Invalid Value Entered.\r\n0. < Value ";
inline constexpr std::string_view kRunGridNotANumberMessage = kNotANumberMessage;

// PlaneCount + 3: the labels and one column per run slot.
int RunGridColumnCount(int planeCount);

// The run slot a column shows; column 1 is slot 0.
inline int RunSlotOfColumn(int column) { return column - 1; }

// The fixed texts: row 0 holds "Balance Run", "Init Run", "TRun 1" .. "TRun 8" (the plane number
// without a leading blank) and "Trim Run"; column 0 holds "Speed", "Overall", "1x Amp" and
// "1x Phase". Empty for a data cell.
std::string RunGridFixedText(int row, int column, int planeCount);

// A value as its row writes it: the phase as "  000" (whole degrees, at least three digits), the
// others in the shared number format.
std::string RunGridValueText(int row, double value);

// The text of any cell for `channel` (1..8; 0 while the window has none, which leaves the channel
// rows empty). Cells outside the grid are empty.
std::string RunGridCellText(const RunLog& log, int channel, int row, int column);

// Whether the operator may type into the cell: a data cell, and for the channel rows only while
// the window shows a channel.
bool RunGridCellEditable(int row, int column, int planeCount, int channel);

// What storing the editor's text came to, and what the window does next.
struct RunGridEdit {
    enum class Outcome {
        Stored,           // the record and the cell hold the typed value
        RefusedNegative,  // nothing stored; the editor closes
        NotANumber,       // nothing stored; the editor stays open with its text selected
        NotEditable,      // the cell takes no value; nothing happens
    };
    Outcome outcome = Outcome::NotEditable;
    std::string cellText;  // the cell's new text when stored
    std::string message;   // the message box text (OK button only), empty for none

    // The editor closes, NewData is set, and the step sequence runs MarkCompletedSteps and then
    // ResumeCurrentRun: both live above this library, so the window asks the job to do them.
    bool FollowUpRuns() const {
        return outcome == Outcome::Stored || outcome == Outcome::RefusedNegative;
    }
};

// Stores the editor's text into the run record under `cell`. The leading number of the text is
// read (0 when the text begins with none); a negative value is refused, zero is accepted, and no
// upper limit applies. A number beyond what the record's 32-bit float holds is refused as not a
// number. When the follow-up runs, NewData is set here.
RunGridEdit StoreRunGridEdit(GlobalValues& g, int channel, GridCell cell, std::string_view text);

// The step row of a column: the "Trim Run" row for the last column, otherwise the row of the
// initial run (column 1) or of the column's trial run.
int StepRowOfColumn(int column, int planeCount);

// The current cell moved to `column`: CurrentRun becomes its slot. Returns whether it changed, in
// which case the window selects StepRowOfColumn; choosing the column of CurrentRun, or a column
// outside the run slots, changes nothing.
bool ChooseRunColumn(GlobalValues& g, int column);

// Enter in the editor moves one row down, from the last row back to the first; `backwards`
// (Shift or another modifier) one row up, from the first to the last. The column stays. A cell
// outside the data cells goes to row 1, column 1.
GridCell RunGridCellAfterEnter(GridCell from, int planeCount, bool backwards);

// Up and Down in the editor: one row, never above row 1 or below row 4.
GridCell RunGridCellAfterArrow(GridCell from, int planeCount, bool up);

}  // namespace veltrim
