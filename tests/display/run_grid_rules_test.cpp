// The run data grid: columns and headers per plane count, cell texts, which cells take a value,
// storing and refusing a typed value, choosing a run by its column, and the editor's cell moves.

#include "display/run_grid_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace veltrim {
namespace {

std::vector<std::string> Headers(int planes) {
    std::vector<std::string> headers;
    for (int column = 0; column < RunGridColumnCount(planes); ++column) {
        headers.push_back(RunGridFixedText(0, column, planes));
    }
    return headers;
}

TEST(RunGridLayout, OneColumnPerRunSlotBetweenInitialAndTrimRun) {
    // One plane: labels, slot 0, slot 1 (trial run 1), slot 2 (trim) = 4 columns.
    EXPECT_EQ(Headers(1),
              (std::vector<std::string>{"Balance Run", "Init Run", "TRun 1", "Trim Run"}));
    // Eight planes: ten run slots (initial, eight trial runs, trim) after the label column.
    EXPECT_EQ(Headers(8), (std::vector<std::string>{"Balance Run", "Init Run", "TRun 1", "TRun 2",
                                                    "TRun 3", "TRun 4", "TRun 5", "TRun 6",
                                                    "TRun 7", "TRun 8", "Trim Run"}));
    EXPECT_EQ(RunGridFixedText(0, 11, 8), "");  // past the trim column
}

TEST(RunGridLayout, RowLabelsInColumnZero) {
    const std::vector<std::string> expected{"Balance Run", "Speed", "Overall", "1x Amp",
                                            "1x Phase"};
    for (int row = 0; row < kRunGridRows; ++row) {
        EXPECT_EQ(RunGridFixedText(row, 0, 2), expected[row]) << row;
    }
}

// Two planes: columns 1..4 show slots 0..3. Channel 2 is a pickup, channel 3 another.
class RunGridTest : public ::testing::Test {
  protected:
    RunGridTest() {
        g.Log.PlaneCount = 2;
        BalanceRun& initial = g.Log.Runs[0];
        initial.Speed = 1800;
        initial.Overall[1] = 0.35f;
        initial.Amp1x[1] = 2.5f;
        initial.Phase1x[1] = 400;
        initial.Amp1x[2] = 12.345f;
        initial.Phase1x[2] = 7.6f;
    }
    GlobalValues g;
};

TEST_F(RunGridTest, CellsShowTheRecordOfTheirSlotForTheChannelShown) {
    struct Case {
        int channel, row, column;
        std::string text;
    };
    const Case cases[] = {
        {2, kSpeedRow, 1, "1800."},    // whole number with a trailing point
        {3, kSpeedRow, 1, "1800."},    // speed is the same for every channel
        {0, kSpeedRow, 1, "1800."},    // and shown before a channel is chosen
        {2, kOverallRow, 1, ".3500"},  // below 1: four decimals, no zero before the point
        {2, kAmp1xRow, 1, "2.500"},
        {3, kAmp1xRow, 1, "12.35"},    // 12.345 (float 12.3450002) to two decimals
        {2, kPhase1xRow, 1, "  400"},  // above 360, shown as stored
        {3, kPhase1xRow, 1, "  008"},  // 7.6 rounds to 8, three digits
        {2, kSpeedRow, 2, " 0.00"},    // an empty slot
        {2, kPhase1xRow, 4, "  000"},  // trim slot 3
        {0, kAmp1xRow, 1, ""},         // no channel: the channel rows stay empty
        {2, kAmp1xRow, 5, ""},         // past the trim column
        {2, 1, 0, "Speed"},
        {2, 0, 4, "Trim Run"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunGridCellText(g.Log, c.channel, c.row, c.column), c.text)
            << "channel " << c.channel << " row " << c.row << " column " << c.column;
    }
}

TEST_F(RunGridTest, OnlyDataCellsTakeAValueAndChannelRowsNeedAChannel) {
    EXPECT_TRUE(RunGridCellEditable(kSpeedRow, 1, 2, 0));
    EXPECT_TRUE(RunGridCellEditable(kPhase1xRow, 4, 2, 8));
    EXPECT_FALSE(RunGridCellEditable(0, 1, 2, 2));          // header
    EXPECT_FALSE(RunGridCellEditable(kSpeedRow, 0, 2, 2));  // labels
    EXPECT_FALSE(RunGridCellEditable(kSpeedRow, 5, 2, 2));  // past the trim column
    EXPECT_FALSE(RunGridCellEditable(5, 1, 2, 2));
    EXPECT_FALSE(RunGridCellEditable(kAmp1xRow, 1, 2, 0));  // no channel shown
    EXPECT_FALSE(RunGridCellEditable(kAmp1xRow, 1, 2, 9));
}

TEST_F(RunGridTest, TypedValuesAreStoredAsTheirLeadingNumber) {
    struct Case {
        GridCell cell;
        std::string typed;
        float stored;
        std::string text;
    };
    const Case cases[] = {
        {{kPhase1xRow, 2}, "400", 400, "  400"},  // no upper limit on a phase
        {{kPhase1xRow, 2}, "7.6", 7.6f, "  008"},
        {{kAmp1xRow, 2}, "0", 0, " 0.00"},  // zero is accepted
        {{kOverallRow, 2}, "12 mils", 12, "12.00"},
        {{kSpeedRow, 2}, "abc", 0, " 0.00"},  // no number: 0, without a message
        {{kSpeedRow, 2}, " 3600", 3600, "3600."},
        {{kAmp1xRow, 2}, "1e-400", 0, " 0.00"},
        {{kAmp1xRow, 2},
         "-0",
         0,
         " 0.00"},  // zero, not a negative zero  // too small to hold: zero
    };
    for (const Case& c : cases) {
        GlobalValues edited = g;
        const RunGridEdit edit = StoreRunGridEdit(edited, 2, c.cell, c.typed);
        EXPECT_EQ(edit.outcome, RunGridEdit::Outcome::Stored) << c.typed;
        EXPECT_EQ(edit.cellText, c.text) << c.typed;
        EXPECT_EQ(edit.message, "") << c.typed;
        EXPECT_TRUE(edit.FollowUpRuns());
        EXPECT_TRUE(edited.Acq.NewData);
        // Column 2 is slot 1; the value lands in the channel's field of the row.
        const BalanceRun& run = edited.Log.Runs[1];
        const float fields[] = {run.Speed, run.Overall[1], run.Amp1x[1], run.Phase1x[1]};
        EXPECT_EQ(fields[c.cell.row - 1], c.stored) << c.typed;
        EXPECT_FALSE(std::signbit(fields[c.cell.row - 1])) << c.typed;
        EXPECT_EQ(RunGridCellText(edited.Log, 2, c.cell.row, c.cell.column), c.text) << c.typed;
    }
}

TEST_F(RunGridTest, NegativeValueIsRefusedAndTheRecordUnchanged) {
    const RunLog before = g.Log;
    const RunGridEdit edit = StoreRunGridEdit(g, 2, {kAmp1xRow, 1}, "-1");
    EXPECT_EQ(edit.outcome, RunGridEdit::Outcome::RefusedNegative);
    EXPECT_EQ(edit.message, "Invalid Value Entered.\r\n0. < Value ");
    EXPECT_EQ(g.Log, before);
    EXPECT_EQ(RunGridCellText(g.Log, 2, kAmp1xRow, 1), "2.500");
    EXPECT_TRUE(edit.FollowUpRuns());  // the editor closes all the same
}

TEST_F(RunGridTest, NumbersBeyondTheRecordAreNotNumbersAndKeepTheEditorOpen) {
    // 1e400 overflows a double; 1e39 a 32-bit float (largest about 3.4e38).
    for (const char* typed : {"1e400", "1e39", "-1e39"}) {
        GlobalValues edited = g;
        const RunGridEdit edit = StoreRunGridEdit(edited, 2, {kAmp1xRow, 1}, typed);
        EXPECT_EQ(edit.outcome, RunGridEdit::Outcome::NotANumber) << typed;
        EXPECT_EQ(edit.message, "The value is not a number.") << typed;
        EXPECT_FALSE(edit.FollowUpRuns()) << typed;
        EXPECT_FALSE(edited.Acq.NewData) << typed;
        EXPECT_EQ(edited.Log, g.Log) << typed;
    }
}

TEST_F(RunGridTest, CellsThatTakeNoValueStoreNothing) {
    const RunLog before = g.Log;
    for (GridCell cell : {GridCell{0, 1}, GridCell{kSpeedRow, 0}, GridCell{kSpeedRow, 5}}) {
        EXPECT_EQ(StoreRunGridEdit(g, 2, cell, "5").outcome, RunGridEdit::Outcome::NotEditable);
    }
    EXPECT_EQ(StoreRunGridEdit(g, 0, {kAmp1xRow, 1}, "5").outcome,
              RunGridEdit::Outcome::NotEditable);
    EXPECT_EQ(g.Log, before);
    EXPECT_FALSE(g.Acq.NewData);
}

TEST_F(RunGridTest, ChoosingAColumnChoosesItsRunAndStep) {
    // Two planes: step rows 1 initial, 3 trial run 1, 5 trial run 2, 7 trim run.
    struct Case {
        int column;
        int run, stepRow;
    };
    for (const Case& c : {Case{4, 3, 7}, Case{1, 0, 1}, Case{2, 1, 3}, Case{3, 2, 5}}) {
        g.CurrentRun() = 9;  // anything the column does not show
        EXPECT_TRUE(ChooseRunColumn(g, c.column)) << c.column;
        EXPECT_EQ(g.CurrentRun(), c.run) << c.column;
        EXPECT_EQ(StepRowOfColumn(c.column, 2), c.stepRow) << c.column;
    }
    // One plane: the trim column is 3, its step row 2 * 1 + 3 = 5; eight planes: column 10, 19.
    EXPECT_EQ(StepRowOfColumn(3, 1), 5);
    EXPECT_EQ(StepRowOfColumn(10, 8), 19);
    EXPECT_EQ(StepRowOfColumn(9, 8), 17);  // trial run 8
}

TEST_F(RunGridTest, ChoosingTheColumnOfTheCurrentRunChangesNothing) {
    g.CurrentRun() = 1;
    EXPECT_FALSE(ChooseRunColumn(g, 2));
    EXPECT_FALSE(ChooseRunColumn(g, 0));  // the label column shows no run
    EXPECT_FALSE(ChooseRunColumn(g, 5));  // past the trim column
    EXPECT_EQ(g.CurrentRun(), 1);
}

TEST(RunGridMoves, EnterWrapsWithinTheColumn) {
    struct Case {
        GridCell from;
        bool backwards;
        GridCell to;
    };
    const Case cases[] = {
        {{4, 3}, false, {1, 3}},  // Enter on row 4 goes back to row 1
        {{2, 3}, false, {3, 3}},
        {{1, 2}, true, {4, 2}},  // Shift+Enter on row 1 goes to row 4
        {{3, 2}, true, {2, 2}},
        {{0, 2}, false, {1, 1}},  // a move from outside the data starts over at row 1, column 1
        {{2, 5}, false, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunGridCellAfterEnter(c.from, 2, c.backwards), c.to)
            << c.from.row << "," << c.from.column << (c.backwards ? " back" : "");
    }
}

TEST(RunGridMoves, ArrowsStopAtTheFirstAndLastRow) {
    EXPECT_EQ(RunGridCellAfterArrow({1, 2}, 2, true), (GridCell{1, 2}));
    EXPECT_EQ(RunGridCellAfterArrow({4, 2}, 2, false), (GridCell{4, 2}));
    EXPECT_EQ(RunGridCellAfterArrow({2, 2}, 2, true), (GridCell{1, 2}));
    EXPECT_EQ(RunGridCellAfterArrow({3, 4}, 2, false), (GridCell{4, 4}));
}

}  // namespace
}  // namespace veltrim
