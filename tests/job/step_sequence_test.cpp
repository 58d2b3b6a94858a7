// The balance step list: rows and slots, moving and clearing, completion marks, the enabled
// commands, grid clicks and the control window's buttons.

#include "job/step_sequence.h"

#include <gtest/gtest.h>

#include <map>

#include "core/record_codec.h"
#include "core/test_support.h"
#include "job/two_plane_job.h"

namespace veltrim {
namespace {

// Plays both the step view and the acquisition pause. Commands and labels keep the last value
// reported, while notifications are counted or listed, so a test can check the outcome and how
// often it was announced.
struct RecordingHost : StepView, AcquisitionPause {
    explicit RecordingHost(GlobalValues& globals) : g(globals) {}
    void EnableCommand(StepCommand command, bool on) override { enabled[command] = on; }
    void SetStepLabel(int row, const std::string& label) override { labels[row] = label; }
    void HighlightStep(int row) override { highlighted = row; }
    void ClearStatus() override { ++statusCleared; }
    void RunsReplaced() override { ++redraws; }
    void TrialWeightsReplaced() override { ++refills; }
    void SolutionSetAside(bool ready) override { hiddenReady.push_back(ready); }
    void SolutionComputed() override { ++results; }
    // Flips the running flag itself, because pausing and continuing go through this one call.
    // AcqOn is left alone, so a paused acquisition still counts as on.
    void PauseContinue() override {
        g.Acq.AcqRunning = !g.Acq.AcqRunning;
        ++pauses;
    }
    // A command that was never reported reads as off, the same as one switched off. A test
    // expecting false therefore can't tell the two apart.
    bool On(StepCommand command) const {
        auto it = enabled.find(command);
        return it != enabled.end() && it->second;
    }

    GlobalValues& g;
    std::map<StepCommand, bool> enabled;
    std::map<int, std::string> labels;
    // No row has been highlighted yet; 0 would be the header row.
    int highlighted = -1;
    // Running totals that nothing resets, so a test with several actions compares against the sum
    // so far.
    int statusCleared = 0, redraws = 0, refills = 0, results = 0, pauses = 0;
    // Holds one entry per notification, oldest first; the last entry is the current readiness.
    std::vector<bool> hiddenReady;
};

// Two planes, tach on channel 1, velocity pickups on channels 2 and 3, four averages.
// Rows: 1 initial, 2/3 plane 1, 4/5 plane 2, 6 trial solution, 7 trim run, 8 trim solution.
class StepTest : public ::testing::Test, public test::TwoPlaneStepRig<RecordingHost> {
  public:
    // Steps count from 1 because row 0 is the header. The helpers below are public so that the
    // captureless lambdas in the test tables can call them through a StepTest reference.
    StepTest() { g.CurrentStep = 1; }

    // A complete run: speed, overall and 1x reading on both pickups.
    void Run(int slot, float amp2, float phase2, float amp3, float phase3) {
        // Pickup channels 2 and 3 are array indexes 1 and 2. The overall is set one above the 1x
        // amplitude, so it stays above zero even for a run given zero 1x amplitudes. Other fields
        // of the slot keep what they held.
        BalanceRun& run = g.Log.Runs[slot];
        run.Speed = 1800;
        run.Overall[1] = amp2 + 1;
        run.Overall[2] = amp3 + 1;
        run.Amp1x[1] = amp2;
        run.Phase1x[1] = phase2;
        run.Amp1x[2] = amp3;
        run.Phase1x[2] = phase3;
    }
    // The plane counts from 1. Just the first of the plane's weight entries is written, so a value
    // placed in a later entry survives this call.
    void Weight(int plane, float magnitude) {
        g.Log.Planes[plane - 1].WeightMag[0] = magnitude;
        g.Log.Planes[plane - 1].WeightAngle[0] = 0;
    }
    // Every run of the job and both trial weights.
    void WholeJob() {
        // Slot 0 is the initial run, slots 1 and 2 the trial runs of planes 1 and 2, and slot 3
        // the trim run. The readings differ from run to run, so the trial weights have an effect
        // to solve from.
        Run(0, 4, 0, 3, 90);
        Run(1, 6, 30, 3.5f, 100);
        Run(2, 4.5f, 10, 6, 150);
        Run(3, 1, 45, 1, 200);
        Weight(1, 10);
        Weight(2, 10);
    }
    // Walks forward only: with the cursor at or past the row it does nothing, so tests that go
    // back set CurrentStep to 1 first. The row must exist, because StepForward stays put on the
    // last row and the loop would never end.
    void GoTo(int row) {
        while (g.CurrentStep < row) steps.StepForward();
    }
};

TEST_F(StepTest, RowsOfTwoPlanes) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Step", "Description"},       {" 1", "Initial Run  0"},     {" 2", "Add Trial Wts ( 1)"},
        {" 3", "Trial Run  1"},        {" 4", "Add Trial Wts ( 2)"}, {" 5", "Trial Run  2"},
        {" 6", "Calc Trial Solution"}, {" 7", "Trim Run"},           {" 8", "Calc Trim Solution"},
    };
    // Nine rows are the header plus eight steps: the initial run, two rows for each of the two
    // planes, the trial solution and two trim rows.
    ASSERT_EQ(steps.RowCount(), 9);
    for (int row = 0; row < steps.RowCount(); ++row) {
        EXPECT_EQ(steps.StepLabel(row), rows[row].first) << row;
        EXPECT_EQ(steps.StepDescription(row), rows[row].second) << row;
    }
}

// Moving forward gives each row the slot of the step table: 2p -> p - 1, 2p + 1 -> p, the
// trial solution -> NP, the trim rows -> NP + 1; the last row stays put.
TEST_F(StepTest, ForwardSetsTheSlotOfEachRow) {
    // Three planes move the solution and trim rows down: the last row is 2 x 3 + 4 = 10. The slots
    // below equal (row - 1) / 2 in whole numbers, for example row 8, the trial solution, gives 3
    // and row 9, the trim run, gives 4.
    g.Log.PlaneCount = 3;
    const int slots[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};  // rows 1..10
    EXPECT_EQ(StepSequence::SlotOfStep(1), 0);
    for (int row = 2; row <= 10; ++row) {
        steps.StepForward();
        EXPECT_EQ(g.CurrentStep, row);
        EXPECT_EQ(g.CurrentRun(), slots[row - 1]) << row;
        EXPECT_EQ(StepSequence::SlotOfStep(row), slots[row - 1]) << row;
        EXPECT_EQ(host.highlighted, row);
    }
    // One step more from the last row must change neither the cursor nor the slot.
    steps.StepForward();
    EXPECT_EQ(g.CurrentStep, 10);
    EXPECT_EQ(g.CurrentRun(), 4);
}

TEST_F(StepTest, ClearingOneStep) {
    // The row to clear, then the cursor and slot expected afterwards, then what must be empty. The
    // values -1 and 0 match no slot or plane in the checking loops, so everything is then expected
    // to be kept.
    struct Case {
        int from;
        int cursor;
        int slot;
        int clearedSlot;   // -1: no run cleared
        int clearedPlane;  // 0: no weights cleared
    };
    // Clearing moves the cursor back one row, and the slot follows the new row. From row 7 the
    // trim run in slot 3 is emptied, and the cursor lands on row 6, whose slot is 2.
    const Case cases[] = {
        {1, 1, 0, 0, 0},   // the initial run keeps the cursor and slot 0
        {2, 1, 0, -1, 1},  // weights of plane 1, the initial run stays
        {3, 2, 0, 1, 0},   // trial run 1
        {4, 3, 1, -1, 2},  // weights of plane 2: trial run 1 stays, cursor on its row
        {6, 5, 2, -1, 0},  // a solution row clears nothing
        {7, 6, 2, 3, 0},   // the trim run
        {8, 7, 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // The case before may have emptied a run or a plane and moved the cursor, so the start and
        // the whole job are set up again.
        g.CurrentStep = 1;
        g.CurrentRun() = 0;
        WholeJob();
        GoTo(c.from);
        // A half-finished average, so that the reset to 0 checked below is visible.
        g.Acq.AvgCount = 3;
        steps.UpdateStepControls();
        steps.Act(StepAction::ClearStep);
        EXPECT_EQ(g.CurrentStep, c.cursor);
        EXPECT_EQ(g.CurrentRun(), c.slot);
        EXPECT_EQ(host.highlighted, c.cursor);
        EXPECT_EQ(g.Acq.AvgCount, 0);
        for (int s = 0; s <= 3; ++s) {
            // Comparing two truth values checks both directions at once: the cleared slot must be
            // empty and the other slots must still hold their speed.
            EXPECT_EQ(g.Log.Runs[s].Speed == 0, s == c.clearedSlot) << s;
        }
        for (int p = 1; p <= 2; ++p) {
            EXPECT_EQ(g.Log.Planes[p - 1].WeightMag[0] == 0, p == c.clearedPlane) << p;
        }
    }
    EXPECT_GT(host.redraws, 0);
    EXPECT_GT(host.refills, 0);
}

// Clearing a run empties its readings and stamps but keeps where its time block lies.
TEST_F(StepTest, ClearedRunKeepsItsTimeBlockPlace) {
    WholeJob();
    GoTo(3);
    // A reference, so the checks after the clearing see the header in the log and not a copy taken
    // before it.
    RunHeader& header = g.Log.RunHeaders[1];
    // Values other than zero throughout the named fields, so that a field that was cleared can be
    // told from one that was kept.
    header = {45000.25, 120, 1800, 1790, 1810, 7, 1234, 65536, 1000, 42, {}};
    BalanceRun& run = g.Log.Runs[1];
    // Fields that the Run helper leaves alone are filled too; otherwise the comparison with an
    // empty run would pass even if clearing skipped them.
    run.BlockOverall[1] = run.MeanVolts[1] = run.Amp1xMeasured[1] = run.Phase1xMeasured[1] = 1;
    run.WorkingSpare[5][1] = 1;
    run.Reserved1[0][1] = 1;
    steps.UpdateStepControls();
    steps.Act(StepAction::ClearStep);

    EXPECT_EQ(header.AcquiredAt, 0);
    EXPECT_EQ(header.Milliseconds, 0);
    EXPECT_EQ(header.Speed, 0);
    EXPECT_EQ(header.SpeedMin, 0);
    EXPECT_EQ(header.SpeedMax, 0);
    EXPECT_EQ(header.Spare, 0);
    EXPECT_EQ(header.TimeBlockPos, 1234);
    EXPECT_EQ(header.TimeBlockLen, 65536);
    EXPECT_EQ(header.AnalysisFreqAtRun, 1000);
    EXPECT_EQ(header.LastBlockNumber, 42);
    // The clearing must leave a default run except for Reserved1, which keeps its value. A field
    // added to BalanceRun that should survive clearing has to be set in this expected record as
    // well.
    BalanceRun expected;
    expected.Reserved1[0][1] = 1;
    EXPECT_EQ(run, expected);
    EXPECT_EQ(g.Log.Runs[0].Speed, 1800);
}

TEST_F(StepTest, ClearAllEmptiesTheJob) {
    WholeJob();
    // Set away from kTrue to show that the keep choice of a plane outlives the clearing of its
    // weights.
    g.Log.Planes[1].KeepTrialWeights = kFalse;
    GoTo(5);
    steps.MarkCompletedSteps();
    steps.UpdateStepControls();
    steps.Act(StepAction::ClearAll);
    EXPECT_EQ(g.CurrentStep, 1);
    EXPECT_EQ(g.CurrentRun(), 0);
    // Goes over all the run slots, not just the four that this two-plane job filled.
    for (int s = 0; s < kRunSlots; ++s) EXPECT_EQ(g.Log.Runs[s], BalanceRun{});
    EXPECT_EQ(g.Log.Planes[0].WeightMag[0], 0);
    EXPECT_EQ(g.Log.Planes[1].KeepTrialWeights, kFalse);
    // The labels had their asterisks before the clearing. The test doesn't ask for the marks
    // again, so ClearAll itself has to report the bare numbers.
    for (int row = 1; row <= 7; ++row) {
        if (row == 6) continue;
        EXPECT_EQ(host.labels[row], " " + std::to_string(row)) << row;
    }
    EXPECT_FALSE(host.On(StepCommand::SolutionButton));
}

// "Clear all" sits next to "clear current step" and cannot be undone: both of its controls ask
// first, and only a yes clears the job.
TEST_F(StepTest, ClearAllAsksFirstFromTheButtonAndTheMenu) {
    struct Case {
        bool fromMenu;
        bool answer;
    };
    for (const Case c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "menu " << c.fromMenu << " answer " << c.answer);
        WholeJob();
        g.CurrentStep = 1;
        GoTo(5);
        steps.UpdateStepControls();
        test::RecordingConfirmation confirmation(c.answer);
        steps.SetConfirmation(confirmation);
        if (c.fromMenu) {
            steps.mnuControl_Click(ControlMenuItem::ClearAll);
        } else {
            steps.Act(StepAction::ClearAll);
        }
        // One question for either control: a second one on the menu's path would fail here.
        ASSERT_EQ(confirmation.questions.size(), 1u);
        // Finding the text at position 0 checks the beginning of the question and leaves the rest
        // of its wording free.
        EXPECT_EQ(confirmation.questions[0].rfind("Clear ALL Balance Runs and Weights?", 0), 0u);
        // Row 5 is "Trial Run 2", slot 2 (rows 1, 3, 5 take slots 0, 1, 2).
        EXPECT_EQ(g.CurrentStep, c.answer ? 1 : 5);
        EXPECT_EQ(g.Log.Runs[2].Speed, c.answer ? 0 : 1800);
        EXPECT_EQ(g.Log.Planes[0].WeightMag[0], c.answer ? 0 : 10);
    }
}

// "Clear current step" on a run that holds written readings cannot be undone either: it asks
// first, and only a yes clears the run. A plane's trial weights, and a run with no readings, are
// cleared without a question.
TEST_F(StepTest, ClearCurrentStepAsksFirstOnAWrittenRun) {
    struct Case {
        int row;
        bool written;
        bool answer;
        bool asked;
        int stepAfter;
        float speedAfter;   // slot 2, the run of row 5
        float weightAfter;  // plane 2's first entry, the weights of row 4
    };
    // Rows 5 and 4 are trial run 2 and the weights of plane 2. After a refusal the cursor, speed
    // and weight stay as they were. Clearing the run leaves the weight of 10, and clearing the
    // weights leaves the speed of 1800.
    const Case cases[] = {
        {5, true, false, true, 5, 1800, 10},
        {5, true, true, true, 4, 0, 10},
        {5, false, false, false, 4, 0, 10},
        {4, true, false, false, 3, 1800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " answer " << c.answer);
        WholeJob();
        g.Log.Planes[1].WeightMag[0] = 10;
        // Without 1x amplitudes the run no longer counts as written, although its speed of 1800
        // remains. The speed of 0 expected afterwards shows that the run was still cleared, just
        // without a question.
        if (!c.written) g.Log.Runs[2].Amp1x.fill(0);
        g.CurrentStep = 1;
        GoTo(c.row);
        steps.UpdateStepControls();
        test::RecordingConfirmation confirmation(c.answer);
        steps.SetConfirmation(confirmation);
        steps.Act(StepAction::ClearStep);
        if (c.asked) {
            EXPECT_EQ(confirmation.questions,
                      std::vector<std::string>{"Clear Current Balance Step?\n"
                                               "The written readings of run TRun 2 are lost."});
        } else {
            EXPECT_TRUE(confirmation.questions.empty());
        }
        EXPECT_EQ(g.CurrentStep, c.stepAfter);
        EXPECT_EQ(g.Log.Runs[2].Speed, c.speedAfter);
        EXPECT_EQ(g.Log.Planes[1].WeightMag[0], c.weightAfter);
    }
}

TEST_F(StepTest, CompletionMarksAndReadiness) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything and get the
        // globals as their argument.
        void (*spoil)(GlobalValues&);
        const char* labels[7];  // rows 1..7
        bool ready;
    };
    // Each case starts from the whole job and damages one thing. Readiness needs the initial run,
    // the trial runs and a weight on both planes. An empty trim run loses its own mark on row 7
    // but leaves the job ready.
    const Case cases[] = {
        {"whole job", [](GlobalValues&) {}, {" 1*", " 2*", " 3*", " 4*", " 5*", "", " 7*"}, true},
        {"no trim run",
         [](GlobalValues& g) { g.Log.Runs[3] = {}; },
         {" 1*", " 2*", " 3*", " 4*", " 5*", "", " 7"},
         true},
        {"trial run 2 lacks an overall",
         [](GlobalValues& g) { g.Log.Runs[2].Overall[2] = 0; },
         {" 1*", " 2*", " 3*", " 4*", " 5", "", " 7*"},
         false},
        {"initial run without speed",
         [](GlobalValues& g) { g.Log.Runs[0].Speed = 0; },
         {" 1", " 2*", " 3*", " 4*", " 5*", "", " 7*"},
         false},
        {"plane 1 weight in its last entry only",
         [](GlobalValues& g) {
             // Moves the weight from the first entry to the one at index 9: a plane counts as
             // weighted whichever of these entries holds it.
             g.Log.Planes[0].WeightMag[0] = 0;
             g.Log.Planes[0].WeightMag[9] = 2;
         },
         {" 1*", " 2*", " 3*", " 4*", " 5*", "", " 7*"},
         true},
        {"no weight on plane 2",
         [](GlobalValues& g) { g.Log.Planes[1].WeightMag[0] = 0; },
         {" 1*", " 2*", " 3*", " 4", " 5*", "", " 7*"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WholeJob();
        c.spoil(g);
        // Drops the labels of the case before, so that the values checked come from this call.
        host.labels.clear();
        steps.MarkCompletedSteps();
        for (int row = 1; row <= 7; ++row) {
            // Row 6 is the trial solution and has no mark. It must be skipped here, because
            // reading host.labels[6] would insert an entry and make the count below 1 instead of
            // 0.
            if (row == 6) continue;
            EXPECT_EQ(host.labels[row], c.labels[row - 1]) << row;
            EXPECT_EQ(steps.StepLabel(row), c.labels[row - 1]) << row;
        }
        EXPECT_EQ(host.labels.count(6), 0u);
        EXPECT_EQ(steps.Ready(), c.ready);
        EXPECT_EQ(host.On(StepCommand::SolutionButton), c.ready);
        EXPECT_EQ(host.On(StepCommand::SolutionMenu), c.ready);
        // Hosts are told the readiness along with the two commands; the newest entry belongs to
        // this case.
        EXPECT_EQ(host.hiddenReady.back(), c.ready);
    }
}

TEST_F(StepTest, EnableTable) {
    struct Case {
        const char* name;
        bool acqOn;
        int avgCount;
        int row;
        // Gets the whole fixture so that a case can fill a run and then spoil part of it.
        void (*data)(StepTest&);
        bool clear, write, next, pause, save;
    };
    auto complete = [](StepTest& t) { t.Run(0, 4, 0, 3, 90); };
    // An average is finished at a count of 4. Writing needs a finished average, a speed and a 1x
    // amplitude on both pickups. On row 1, clearing needs the amplitudes but no speed, while on
    // later rows it is open even for an empty run. The next step is closed while averaging and on
    // the last row.
    const Case cases[] = {
        {"off, nothing yet", false, 0, 1, [](StepTest&) {}, false, false, true, false, false},
        {"off, readings without speed", false, 0, 1,
         [](StepTest& t) {
             t.Run(0, 4, 0, 3, 90);
             t.g.Log.Runs[0].Speed = 0;
         },
         true, false, true, false, false},
        {"on, averaging", true, 3, 1, complete, true, false, false, true, false},
        {"on, averaged", true, 4, 1, complete, true, true, true, true, true},
        {"on, averaged, no speed", true, 4, 1,
         [](StepTest& t) {
             t.Run(0, 4, 0, 3, 90);
             t.g.Log.Runs[0].Speed = 0;
         },
         true, false, true, true, true},
        {"on, averaged, one pickup silent", true, 4, 1,
         [](StepTest& t) {
             t.Run(0, 4, 0, 3, 90);
             t.g.Log.Runs[0].Amp1x[2] = 0;
         },
         false, false, true, true, true},
        {"off, empty trial run", false, 0, 3, [](StepTest&) {}, true, false, true, false, false},
        {"off, last row", false, 0, 8, [](StepTest&) {}, true, false, false, false, false},
        {"on, averaged, last row", true, 4, 8, [](StepTest&) {}, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs of the case before would otherwise open the clear and write commands in a case
        // meant to be empty.
        g.Log.Runs = {};
        g.CurrentStep = 1;
        g.CurrentRun() = 0;
        GoTo(c.row);
        // The data is filled in after the walk, as are the acquisition state and average count
        // below, so that moving the cursor can't disturb what the case sets up.
        c.data(*this);
        g.Acq.AcqOn = g.Acq.AcqRunning = c.acqOn;
        g.Acq.AvgCount = c.avgCount;
        steps.UpdateStepControls();
        // The button and the menu item for the same command must agree, so both are checked
        // against one expected value.
        EXPECT_EQ(host.On(StepCommand::ClearAllButton), c.clear);
        EXPECT_EQ(host.On(StepCommand::ClearStepButton), c.clear);
        EXPECT_EQ(host.On(StepCommand::ClearAllMenu), c.clear);
        EXPECT_EQ(host.On(StepCommand::ClearStepMenu), c.clear);
        EXPECT_EQ(host.On(StepCommand::WriteRunButton), c.write);
        EXPECT_EQ(host.On(StepCommand::SaveRunMenu), c.write);
        EXPECT_EQ(host.On(StepCommand::NextStepButton), c.next);
        EXPECT_EQ(host.On(StepCommand::NextStepMenu), c.next);
        EXPECT_EQ(steps.NextStepButtonEnabled(), c.next);
        EXPECT_EQ(host.On(StepCommand::PauseButton), c.pause);
        EXPECT_EQ(host.On(StepCommand::SaveDataButton), c.save);
        EXPECT_EQ(host.On(StepCommand::SaveRunoutButton), c.save);
        EXPECT_EQ(host.On(StepCommand::ApplyRunoutButton), c.save);
    }
}

// With acquisition off the job can be walked without data; the row before a solution row lands
// on it and solves at once; the last row stops "Begin Next Balance Step".
TEST_F(StepTest, NextStepWalksAndSolves) {
    WholeJob();
    steps.MarkCompletedSteps();
    steps.UpdateStepControls();
    for (int row = 2; row <= 5; ++row) {
        steps.Act(StepAction::NextStep);
        EXPECT_EQ(g.CurrentStep, row);
    }
    // The four steps so far landed on weights and trial runs, so nothing has been solved.
    EXPECT_EQ(host.results, 0);
    steps.Act(StepAction::NextStep);
    EXPECT_EQ(g.CurrentStep, 6);
    EXPECT_EQ(g.TrimMode, kFalse);
    EXPECT_EQ(g.SolutionValid, kTrue);
    EXPECT_EQ(host.results, 1);

    // Row 7 is the trim run: the cursor moves on to slot 3 without solving, and the count stays at
    // 1.
    steps.Act(StepAction::NextStep);
    EXPECT_EQ(g.CurrentStep, 7);
    EXPECT_EQ(g.CurrentRun(), 3);
    EXPECT_EQ(host.results, 1);
    steps.Act(StepAction::NextStep);
    EXPECT_EQ(g.CurrentStep, 8);
    EXPECT_EQ(g.TrimMode, kTrue);
    EXPECT_EQ(host.results, 2);

    // On the last row the button is off, and a press that arrives anyway must not solve a third
    // time.
    EXPECT_FALSE(host.On(StepCommand::NextStepButton));
    steps.Act(StepAction::NextStep);
    EXPECT_EQ(host.results, 2);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(g.Log.PlaneCount, 2);
    EXPECT_FALSE(fs.Exists(files.ProjectFile()));  // nothing was acquired, nothing written
}

// Writing a run from the control window pauses processing, writing again resumes it; the run
// reaches the file and its row is marked.
TEST_F(StepTest, WritingARunPausesAndResumes) {
    Run(0, 4, 0, 3, 90);
    g.Acq.AcqOn = g.Acq.AcqRunning = true;
    // Equals the four averages of this fixture; with a lower count the write button would stay
    // off.
    g.Acq.AvgCount = 4;
    steps.UpdateStepControls();
    ASSERT_TRUE(host.On(StepCommand::WriteRunButton));

    steps.Act(StepAction::WriteRun);
    EXPECT_FALSE(g.Acq.AcqRunning);
    EXPECT_TRUE(host.On(StepCommand::NextStepButton));
    EXPECT_EQ(host.labels[1], " 1*");
    RunLog stored;
    const std::vector<uint8_t> bytes = test::ReadBytes(files.ProjectFile());
    // Stops the test when the file is too short, since taking a subspan from beyond its end is
    // undefined.
    ASSERT_GE(bytes.size(), std::size_t(kRunLogOffset + kRunLogBytes));
    ASSERT_EQ(DecodeRunLog(std::span(bytes).subspan(kRunLogOffset), stored), "");
    EXPECT_EQ(stored.Runs[0].Amp1x[1], 4);
    EXPECT_EQ(stored.Runs[0].Speed, 1800);

    steps.Act(StepAction::WriteRun);
    EXPECT_TRUE(g.Acq.AcqRunning);
    // One call to pause and one to resume. Writing twice leaves the cursor on the initial run.
    EXPECT_EQ(host.pauses, 2);
    EXPECT_EQ(g.CurrentStep, 1);
}

// "Begin Next Balance Step" while processing runs writes the run and pauses before moving on.
TEST_F(StepTest, NextStepWhileRunningWritesFirst) {
    Run(0, 4, 0, 3, 90);
    g.Acq.AcqOn = g.Acq.AcqRunning = true;
    g.Acq.AvgCount = 4;
    steps.UpdateStepControls();
    steps.Act(StepAction::NextStep);
    EXPECT_FALSE(g.Acq.AcqRunning);
    // Exactly one pause: a second call would flip the flag back and leave processing running on
    // the next step.
    EXPECT_EQ(host.pauses, 1);
    EXPECT_TRUE(fs.Exists(files.ProjectFile()));
    EXPECT_EQ(g.CurrentStep, 2);
    EXPECT_EQ(g.Acq.AvgCount, 0);
    EXPECT_EQ(host.labels[1], " 1*");
}

TEST_F(StepTest, SolutionRowsRefuseUntilReady) {
    // Nothing has been filled in, so the job isn't ready and both solution rows have to refuse.
    steps.MarkCompletedSteps();
    steps.GridClick(6);
    steps.GridClick(8);
    ASSERT_EQ(messages.texts.size(), 2u);
    // Compared letter by letter, so a change to the wording shown to the user has to be made here
    // too.
    EXPECT_EQ(messages.texts[0],
              "A Trial Balance Soution can not be determined until\n"
              "you have completed the Initial and all Trial Runs,\n"
              "and entered the Trial Run Balance Weights.");
    EXPECT_EQ(messages.texts[1],
              "A Trim Balance Soution can not be determined until\n"
              "you have completed the Initial, all Trial, and Trim Runs,\n"
              "and entered the Trial Run Balance Weights.");
    // The click on row 8 sets the trim mode although the solution is then refused; the cursor
    // doesn't move.
    EXPECT_EQ(g.TrimMode, kTrue);
    EXPECT_EQ(g.CurrentStep, 1);
    EXPECT_EQ(host.results, 0);
    // The solve button is off at this point and does nothing at all, whereas a click on a solution
    // row explains itself with a message.
    steps.Act(StepAction::Solve);
    EXPECT_EQ(host.results, 0);
    EXPECT_EQ(messages.texts.size(), 2u);
}

TEST_F(StepTest, GridClicks) {
    WholeJob();
    steps.MarkCompletedSteps();
    struct Case {
        int row;
        int cursor;
        int slot;
        int16_t trim;
        int results;
    };
    // The clicks build on one another, so their order matters and the results are running totals.
    // Row 6 solves in trial mode and makes 1, row 8 solves in trim mode and makes 2, and the
    // header click leaves all of it as it was.
    const Case cases[] = {
        {5, 5, 2, kFalse, 0}, {1, 1, 0, kFalse, 0}, {3, 3, 1, kFalse, 0}, {7, 7, 3, kFalse, 0},
        {6, 6, 2, kFalse, 1}, {8, 8, 3, kTrue, 2},  {0, 8, 3, kTrue, 2},  // the header row is not a
                                                                          // step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        steps.GridClick(c.row);
        EXPECT_EQ(g.CurrentStep, c.cursor);
        EXPECT_EQ(g.CurrentRun(), c.slot);
        EXPECT_EQ(g.TrimMode, c.trim);
        EXPECT_EQ(host.results, c.results);
    }
    EXPECT_TRUE(messages.texts.empty());
}

// A weights row takes the slot of the run before it, so clearing back from it reaches that run
// and not the run the cursor came from.
TEST_F(StepTest, WeightsRowClickFollowsTheCursor) {
    WholeJob();
    GoTo(5);
    // The cursor comes from row 5 with slot 2. Row 2 has to bring slot 0 with it; if slot 2
    // stayed, the second clearing below would empty trial run 2 instead of the initial run.
    steps.GridClick(2);
    EXPECT_EQ(g.CurrentStep, 2);
    EXPECT_EQ(g.CurrentRun(), 0);
    steps.Act(StepAction::ClearStep);
    EXPECT_EQ(g.CurrentStep, 1);
    EXPECT_EQ(g.CurrentRun(), 0);
    steps.Act(StepAction::ClearStep);
    EXPECT_EQ(g.Log.Runs[0].Speed, 0);
    EXPECT_EQ(g.Log.Runs[2].Speed, 1800);
}

TEST_F(StepTest, SelectingAnotherRowRestartsTheAverageOnlyWhenOff) {
    g.Acq.AvgSlot = g.Acq.AvgCount = 3;
    steps.GridClick(1);  // same row
    EXPECT_EQ(g.Acq.AvgCount, 3);
    EXPECT_EQ(host.statusCleared, 0);
    // While acquisition is on, the move to row 3 keeps the average of 3. Once it is off, the move
    // to row 5 restarts it, and that is the one time the status is cleared.
    g.Acq.AcqOn = true;
    steps.GridClick(3);
    EXPECT_EQ(g.Acq.AvgCount, 3);
    g.Acq.AcqOn = false;
    steps.GridClick(5);
    EXPECT_EQ(g.Acq.AvgSlot, 0);
    EXPECT_EQ(g.Acq.AvgCount, 0);
    EXPECT_EQ(host.statusCleared, 1);
}

TEST_F(StepTest, ControlMenu) {
    WholeJob();
    g.Acq.AcqOn = g.Acq.AcqRunning = true;
    g.Acq.AvgCount = 4;
    steps.MarkCompletedSteps();
    steps.UpdateStepControls();
    steps.mnuControl_Click(ControlMenuItem::SaveRun);  // writes without pausing
    EXPECT_TRUE(fs.Exists(files.ProjectFile()));
    EXPECT_TRUE(g.Acq.AcqRunning);
    GoTo(5);
    // Sets a finished average again after the walk, so that the controls are worked out for a step
    // that may be left.
    g.Acq.AvgCount = 4;
    steps.UpdateStepControls();
    steps.mnuControl_Click(ControlMenuItem::NextStep);  // moves without solving
    EXPECT_EQ(g.CurrentStep, 6);
    EXPECT_EQ(host.results, 0);
    // Picks the trim solution, which is why the cursor goes from row 6 to row 8 rather than
    // solving the trial where it stands.
    g.TrimMode = kTrue;
    steps.mnuControl_Click(ControlMenuItem::Solution);  // with the mode as last set
    EXPECT_EQ(host.results, 1);
    EXPECT_EQ(g.CurrentStep, 8);
    EXPECT_EQ(ControlMenuCaption(ControlMenuItem::Solution), "Calc Balance &Solution");
}

TEST_F(StepTest, FirstDisplayStartsAtTheCurrentRun) {
    // Zero means that no step has been chosen yet, so the row comes from the run: slot 2 gives row
    // 2 x 2 + 1 = 5.
    g.CurrentStep = 0;
    g.CurrentRun() = 2;
    steps.InitGrid();
    EXPECT_EQ(g.CurrentStep, 5);
    EXPECT_EQ(host.highlighted, 5);
    steps.InitGrid();
    EXPECT_EQ(g.CurrentStep, 5);
}

TEST_F(StepTest, SpeedText) {
    g.Acq.LiveSpeed = 1800;
    // A live speed is present, but no text is shown while acquisition is off.
    EXPECT_EQ(steps.RpmText(), "");
    g.Acq.AcqOn = true;
    EXPECT_EQ(steps.RpmText(), "1800. RPM");
    // Both texts carry four digits: 1800 leaves none after the point, while 12.345 is rounded to
    // two decimals, 12.35.
    g.Acq.LiveSpeed = 12.345f;
    EXPECT_EQ(steps.RpmText(), "12.35 RPM");
}

TEST(StepSequenceRules, TheRunResumesAfterTheLastUnbrokenCompleteSlot) {
    GlobalValues g;
    g.MakeNewProject();
    g.Setup.Channels.ChannelType[2] = kVelocity;
    g.RecomputeDerived();  // response channels 2 and 3
    // Lies outside the sequence on purpose, so that an unchanged value can be told from one reset
    // to 0.
    g.Log.CurrentRun = 5;
    ResumeCurrentRun(g);
    EXPECT_EQ(g.Log.CurrentRun, 5);  // slot 0 incomplete: unchanged
    // Speed and overall stay empty: a 1x amplitude on both response channels is enough here. Slot
    // 3 is complete but lies behind the gap at slot 2, so the result is 1 and not 3.
    for (int slot : {0, 1, 3}) g.Log.Runs[slot].Amp1x[1] = g.Log.Runs[slot].Amp1x[2] = 0.2f;
    g.Log.Runs[2].Amp1x[1] = 0.2f;  // slot 2 misses channel 3: the sequence breaks there
    ResumeCurrentRun(g);
    EXPECT_EQ(g.Log.CurrentRun, 1);
}

}  // namespace
}  // namespace veltrim
