/*
 * Maps cells of the run grid to fields of the run records, for showing and for typing, and works
 * out where the cursor and the step list go next. The functions hold no state: the records or the
 * plane count come in as arguments, and a column turns into a slot through RunSlotOfColumn.
 * Reading and writing share one field lookup, ValueUnder, reached only after RunGridCellEditable
 * has accepted the cell. An accepted value goes from text to number to record and raises NewData
 * for the next display tick.
 */
#include "display/run_grid_rules.h"

#include <cmath>
#include <limits>

#include "core/number_format.h"
#include "core/number_parse.h"

namespace veltrim {
namespace {

bool IsDataCell(int row, int column, int planeCount) {
    return row >= kSpeedRow && row <= kPhase1xRow && column >= 1 &&
           column < RunGridColumnCount(planeCount);
}

bool IsChannel(int channel) { return channel >= 1 && channel <= kChannels; }

// The record field under a data cell, for reading (const RunLog) or writing.
template <typename Log>
auto* ValueUnder(Log& log, int channel, GridCell cell) {
    auto& run = log.Runs[RunSlotOfColumn(cell.column)];
    // Not range-checked here: channel 0 gives -1, which is harmless only because the speed row,
    // the one row allowed without a channel, does not use it.
    const int index = channel - 1;
    switch (cell.row) {
        case kSpeedRow:
            return &run.Speed;
        case kOverallRow:
            return &run.Overall[index];
        case kAmp1xRow:
            return &run.Amp1x[index];
        case kPhase1xRow:
            return &run.Phase1x[index];
    }
    return &run.Speed;  // not reached: callers pass data cells only
}

}  // namespace

int RunGridColumnCount(int planeCount) { return planeCount + 3; }

std::string RunGridFixedText(int row, int column, int planeCount) {
    if (row == 0) {
        if (column == 0) return "Balance Run";
        if (column == 1) return "Init Run";
        // Tested before the trial runs because the last column also passes their range check: with
        // 2 planes, column 4 would otherwise read "TRun 3".
        if (column == RunGridColumnCount(planeCount) - 1) return "Trim Run";
        if (column > 1 && column < RunGridColumnCount(planeCount)) {
            return "TRun " + FormatPattern(column - 1, "##");
        }
        return "";
    }
    if (column != 0) return "";
    switch (row) {
        case kSpeedRow:
            return "Speed";
        case kOverallRow:
            return "Overall";
        case kAmp1xRow:
            return "1x Amp";
        case kPhase1xRow:
            return "1x Phase";
    }
    return "";
}

std::string RunGridValueText(int row, double value) {
    return row == kPhase1xRow ? FormatAngle(value) : FormatValue(value);
}

std::string RunGridCellText(const RunLog& log, int channel, int row, int column) {
    if (row == 0 || column == 0) return RunGridFixedText(row, column, log.PlaneCount);
    if (!RunGridCellEditable(row, column, log.PlaneCount, channel)) return "";
    return RunGridValueText(row, *ValueUnder(log, channel, {row, column}));
}

bool RunGridCellEditable(int row, int column, int planeCount, int channel) {
    if (!IsDataCell(row, column, planeCount)) return false;
    // Speed belongs to the run, not to a channel, so it can be typed while the window shows no
    // channel.
    return row == kSpeedRow || IsChannel(channel);
}

RunGridEdit StoreRunGridEdit(GlobalValues& g, int channel, GridCell cell, std::string_view text) {
    RunGridEdit edit;
    if (!RunGridCellEditable(cell.row, cell.column, g.Log.PlaneCount, channel)) return edit;
    // Adding zero turns a typed "-0" into zero rather than a negative zero.
    const double value = LeadingNumber(text) + 0.0;
    // The record holds a 32-bit float: a value it cannot hold is no number to it either.
    if (LeadingNumberOverflows(text) || !std::isfinite(value) ||
        std::abs(value) > std::numeric_limits<float>::max()) {
        // Returns before NewData is raised, since the editor stays open and no follow-up runs.
        edit.outcome = RunGridEdit::Outcome::NotANumber;
        edit.message = kRunGridNotANumberMessage;
        return edit;
    }
    if (value < 0) {
        edit.outcome = RunGridEdit::Outcome::RefusedNegative;
        edit.message = kRunGridNegativeMessage;
    } else {
        *ValueUnder(g.Log, channel, cell) = static_cast<float>(value);
        edit.outcome = RunGridEdit::Outcome::Stored;
        edit.cellText = RunGridValueText(cell.row, value);
    }
    // Raised for a refused negative too, matching FollowUpRuns, although the record is unchanged.
    g.Acq.NewData = true;
    return edit;
}

// Runs sit on the odd step rows: with 2 planes, columns 1 to 4 give rows 1, 3, 5 and 7.
int StepRowOfColumn(int column, int planeCount) {
    if (column == RunGridColumnCount(planeCount) - 1) return 2 * planeCount + 3;
    return 2 * RunSlotOfColumn(column) + 1;
}

bool ChooseRunColumn(GlobalValues& g, int column) {
    if (column < 1 || column >= RunGridColumnCount(g.Log.PlaneCount)) return false;
    const int slot = RunSlotOfColumn(column);
    // Reporting no change here keeps a caller from selecting the step again when the cursor merely
    // returns to the current run's column.
    if (slot == g.CurrentRun()) return false;
    g.CurrentRun() = static_cast<int16_t>(slot);
    return true;
}

GridCell RunGridCellAfterEnter(GridCell from, int planeCount, bool backwards) {
    if (!IsDataCell(from.row, from.column, planeCount)) return {kSpeedRow, 1};
    if (backwards) return {from.row == kSpeedRow ? kPhase1xRow : from.row - 1, from.column};
    return {from.row == kPhase1xRow ? kSpeedRow : from.row + 1, from.column};
}

GridCell RunGridCellAfterArrow(GridCell from, int planeCount, bool up) {
    const GridExtent data{kSpeedRow, kPhase1xRow, 1, RunGridColumnCount(planeCount) - 1};
    return CellAfterArrow(from, data, up);
}

}  // namespace veltrim
