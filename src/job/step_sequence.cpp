/*
 * Drives a balancing job through its rows: initial run, trial weights and trial run per plane,
 * trial solution, trim run, trim solution. Buttons, menu items and grid clicks come in through
 * separate entry points, which move the shared CurrentStep and CurrentRun, save runs or start the
 * solution. SelectStep then decides whether acquisition may write into the current run, so
 * CurrentRun has to be right before it is called. The enabled flags and completion marks are
 * recomputed from the records after a change, and the entry points obey those flags.
 */
#include "job/step_sequence.h"

#include <cmath>

#include "core/number_format.h"
#include "core/scoped_flag.h"
#include "display/run_grid_rules.h"

namespace veltrim {
namespace {

const char* const kTrialNotReady =
    "A Trial Balance Soution can not be determined until\n"
    "you have completed the Initial and all Trial Runs,\n"
    "and entered the Trial Run Balance Weights.";
const char* const kTrimNotReady =
    "A Trim Balance Soution can not be determined until\n"
    "you have completed the Initial, all Trial, and Trim Runs,\n"
    "and entered the Trial Run Balance Weights.";
const char* const kClearAllQuestion =
    "Clear ALL Balance Runs and Weights?\n"
    "Every run and trial weight of this job is lost.";
// The sentence is left open: ClearStepConfirmed appends the run's name and " are lost."
const char* const kClearRunQuestion = "Clear Current Balance Step?\nThe written readings of run ";

}  // namespace

std::string ControlMenuCaption(ControlMenuItem item) {
    switch (item) {
        case ControlMenuItem::ClearAll:
            return "Clear &ALL Balance Data";
        case ControlMenuItem::ClearStep:
            return "&Clear Current Step";
        case ControlMenuItem::SaveRun:
            return "&Save Current Run";
        case ControlMenuItem::NextStep:
            return "Begin &Next Step";
        case ControlMenuItem::Solution:
            return "Calc Balance &Solution";
    }
    return {};
}

std::string ControlButtonTooltip(StepAction action) {
    switch (action) {
        case StepAction::ClearAll:
            return "Clear ALL Balance Runs and Weights";
        case StepAction::ClearStep:
            return "Clear Current Balance Step";
        case StepAction::WriteRun:
            return "Write Current Balance Run";
        case StepAction::NextStep:
            return "Begin Next Balance Step";
        case StepAction::Solve:
            return "Balance Solution";
    }
    return {};
}

// Puts the current run on the last one of the unbroken series that starts at the initial run. With
// slots 0, 1 and 3 filled and 2 empty it chooses 1. If the initial run lacks a reading, CurrentRun
// keeps its value.
void ResumeCurrentRun(GlobalValues& g) {
    auto complete = [&](int slot) {
        // Without this test a setup with no response channels would count every slot as complete
        // and resume at the last one.
        if (g.ResponseChannels.empty()) return false;
        for (int16_t channel : g.ResponseChannels) {
            if (g.Log.Runs[slot].Amp1x[channel - 1] == 0) return false;
        }
        return true;
    };
    if (!complete(0)) return;
    int slot = 0;
    while (slot + 1 < kRunSlots && complete(slot + 1)) ++slot;
    g.Log.CurrentRun = int16_t(slot);
}

StepCommand StepSequence::ButtonCommand(StepAction action) {
    switch (action) {
        case StepAction::ClearAll:
            return StepCommand::ClearAllButton;
        case StepAction::ClearStep:
            return StepCommand::ClearStepButton;
        case StepAction::WriteRun:
            return StepCommand::WriteRunButton;
        case StepAction::NextStep:
            return StepCommand::NextStepButton;
        case StepAction::Solve:
            // Solve leaves the switch and is served by the last return.
            break;
    }
    return StepCommand::SolutionButton;
}

StepSequence::StepSequence(GlobalValues& globals, ProjectFiles& files, BalanceCalcs& calcs,
                           MessageSink& messages, StepView& view, AcquisitionPause& acquisition)
    : g_(globals),
      files_(files),
      calcs_(calcs),
      messages_(messages),
      view_(view),
      acquisition_(acquisition) {}

// With two planes, row 4 adds the weights of plane 2 and row 5 is its trial run; both come from
// row / 2. Rows outside the sequence give an empty text.
std::string StepSequence::StepDescription(int row) const {
    if (row == 0) return "Description";
    if (row == 1) return "Initial Run " + Str(0);
    if (row >= 2 && row <= 2 * Planes() + 1) {
        return row % 2 == 0 ? "Add Trial Wts (" + Str(row / 2) + ")" : "Trial Run " + Str(row / 2);
    }
    if (row == TrialSolutionRow()) return "Calc Trial Solution";
    if (row == TrimRunRow()) return "Trim Run";
    if (row == TrimSolutionRow()) return "Calc Trim Solution";
    return {};
}

// The run slot a row belongs to; a weights row gets the run before it. Rows 1 and 2 give -0.25 and
// 0.25, so slot 0; rows 3 and 4 give 0.75 and 1.25, so slot 1. The quotient of a whole row never
// ends in .5, so the rounding mode for ties does not matter.
int16_t StepSequence::SlotOfStep(int row) {
    return static_cast<int16_t>(std::nearbyint((row - 1.5) / 2));
}

bool StepSequence::IsResponseChannel(int channel) const {
    const int16_t type = g_.Setup.Channels.ChannelType[channel - 1];
    return type != kTach && type != kUnused;
}

// A run is complete with a speed and, on each response channel, both an overall and a 1x amplitude
// above zero. The negated comparisons turn down NaN as well as zero.
bool StepSequence::RunComplete(int slot) const {
    const BalanceRun& run = g_.Log.Runs[slot];
    if (!(run.Speed > 0)) return false;
    for (int channel = 1; channel <= kChannels; ++channel) {
        if (!IsResponseChannel(channel)) continue;
        if (!(run.Overall[channel - 1] > 0) || !(run.Amp1x[channel - 1] > 0)) return false;
    }
    return true;
}

// Complete readings that Live still holds are acquisition's working values, not a written run, so
// they earn no mark and may be overwritten without a question.
bool StepSequence::HoldsWrittenReadings(int slot) const {
    return RunComplete(slot) && !g_.Live.Holds(slot);
}

// One nonzero magnitude is enough; angles do not count, since 0 degrees is a valid entry.
bool StepSequence::WeightsEntered(int plane) const {
    float sum = 0;
    for (float magnitude : g_.Log.Planes[plane - 1].WeightMag) sum += magnitude;
    return sum > 0;
}

std::string StepSequence::StepLabel(int row) const {
    if (row == 0) return "Step";
    bool marked = false;
    // Odd rows are runs: with two planes, rows 1, 3, 5 and 7 are slots 0 to 3, the last being the
    // trim run. The solution rows are even and lie past the weights rows, so they never carry a
    // star.
    if (row % 2 == 1) {
        const int slot = (row - 1) / 2;
        marked = slot <= Planes() + 1 && slot < kRunSlots && runMarked_[slot];
    } else if (row >= 2 && row <= 2 * Planes()) {
        marked = weightsMarked_[row / 2 - 1];
    }
    return Str(row) + (marked ? "*" : "");
}

// The flag is kept here as well as passed to the view, because Act, the menu and GridClick decide
// by it; a view that ignores the call changes nothing in the sequence.
void StepSequence::Enable(StepCommand command, bool enabled) {
    enabled_[Index(command)] = enabled;
    view_.EnableCommand(command, enabled);
}

void StepSequence::InitGrid() {
    // Step 0 means no step is chosen yet; the row is then the current run's own, for example run 2
    // on row 5.
    if (g_.CurrentStep == 0) g_.CurrentStep = static_cast<int16_t>(2 * g_.CurrentRun() + 1);
    SelectStep(g_.CurrentStep);
}

bool StepSequence::TakesRun(int row) const {
    return (row % 2 == 1 && row <= 2 * Planes() + 1) || row == TrimRunRow();
}

void StepSequence::StartAtCurrentRun() {
    g_.CurrentStep = 0;
    InitGrid();
}

// Moves the cursor but not CurrentRun: AimAcquisition reads the slot, so callers that change runs
// set it first.
void StepSequence::SelectStep(int row) {
    const bool changed = row != g_.CurrentStep;
    g_.CurrentStep = static_cast<int16_t>(row);
    g_.Acq.WritesRun = TakesRun(row);
    view_.HighlightStep(row);
    // While acquisition is on, a mere change of row leaves the average going; MoveStep restarts it
    // itself.
    if (changed && !g_.Acq.AcqOn) {
        g_.Acq.RestartAverage();
        view_.ClearStatus();
    }
    AimAcquisition();
}

// Settles whether new blocks go into the current run. A run row writes unless its slot holds
// written readings; then the operator must agree first, and only while acquisition is on.
void StepSequence::AimAcquisition() {
    const int slot = g_.CurrentRun();
    // A refusal counts for one slot only; once another run is current it is forgotten, and coming
    // back asks again.
    if (slot != declinedSlot_) declinedSlot_ = -1;
    bool writes = TakesRun(g_.CurrentStep);
    if (writes && HoldsWrittenReadings(slot)) {
        writes = false;
        // The question box lets blocks be processed while it is open: until the operator agrees,
        // they must not land in the written run.
        g_.Acq.WritesRun = false;
        // A job nobody watches has no one to ask, and keeps what was written.
        // While the question is open, the windows may select the step again: it is asked once.
        if (g_.Acq.AcqOn && declinedSlot_ != slot && !asking_) {
            ScopedFlag asking(asking_);
            const std::string question = "Run " + RunGridFixedText(0, slot + 1, Planes()) +
                                         " holds written readings. Acquire into it again?";
            if (confirmation_ && confirmation_->Confirm(question)) {
                ReacquireRun(slot);
                writes = true;
            } else {
                // Reached also when there is nobody to ask. Remembering the slot keeps later
                // selections of the same run from repeating the question.
                declinedSlot_ = slot;
            }
        }
    }
    g_.Acq.WritesRun = writes;
}

void StepSequence::AcquisitionStarting() {
    // Each start of acquisition may ask again about a run refused earlier.
    declinedSlot_ = -1;
    AimAcquisition();
}

void StepSequence::ReacquireRun(int slot) {
    // Live must have the slot before the marks are worked out below, since only a slot it does not
    // hold counts as written.
    g_.Live.Begin(slot, g_.Log.Runs[std::size_t(slot)], g_.Log.RunHeaders[std::size_t(slot)]);
    g_.Acq.RestartAverage();
    // The solution was built on the readings about to change.
    g_.SolutionValid = kFalse;
    MarkCompletedSteps();
}

void StepSequence::ShowResults() { view_.SolutionComputed(); }

// Mode 0 clears the whole job, a negative mode clears the current step and goes back one row, and
// a positive mode goes forward one row.
void StepSequence::MoveStep(int mode) {
    if (mode == 0) {
        g_.ClearAllRuns();
    } else if (mode < 0) {
        // Clearing comes before the row moves, as ClearStep works on the current row. It also
        // lowers the run slot on a run row: from row 5, slot 2, the job lands on row 4 with slot
        // 1, the pair SlotOfStep gives too.
        ClearStep();
        if (g_.CurrentStep > 1) --g_.CurrentStep;
    } else {
        if (g_.CurrentStep < LastRow()) ++g_.CurrentStep;
        g_.CurrentRun() = SlotOfStep(g_.CurrentStep);
    }
    // CurrentStep has already moved, so SelectStep below sees no change of row and would not
    // restart the average or clear the status.
    g_.Acq.RestartAverage();
    view_.ClearStatus();
    SelectStep(g_.CurrentStep);
}

void StepSequence::ClearStep() {
    const int row = g_.CurrentStep;
    if (row % 2 == 1) {
        // A reference into the globals: lowering it at the end of this branch changes the current
        // run itself, so the run, its header and Live are all dealt with before that.
        int16_t& slot = g_.CurrentRun();
        BalanceRun& run = g_.Log.Runs[slot];
        run.Speed = 0;
        run.Amp1x.fill(0);
        run.Phase1x.fill(0);
        run.Overall.fill(0);
        run.BlockOverall.fill(0);
        run.MeanVolts.fill(0);
        run.Amp1xMeasured.fill(0);
        run.Phase1xMeasured.fill(0);
        for (auto& spare : run.WorkingSpare) spare.fill(0);
        RunHeader& header = g_.Log.RunHeaders[slot];
        header.AcquiredAt = 0;
        header.Milliseconds = 0;
        header.Spare = 0;
        header.Speed = 0;
        header.SpeedMin = 0;
        header.SpeedMax = 0;
        g_.Live.Keep(slot);  // an empty run is what the operator asked for
        if (slot > 0) --slot;
    } else if (row >= 2 && row <= 2 * Planes()) {
        PlaneTrialWeights& plane = g_.Log.Planes[row / 2 - 1];
        plane.WeightMag.fill(0);
        plane.WeightAngle.fill(0);
    }
}

void StepSequence::UpdateStepControls() {
    const BalanceRun& run = g_.Log.Runs[g_.CurrentRun()];
    const bool hasSpeed = run.Speed > 0;
    const bool averaged = g_.Acq.AvgCount >= g_.Setup.Analyzer.Averages;
    bool all1x = true;
    for (int channel = 1; channel <= kChannels; ++channel) {
        if (IsResponseChannel(channel) && !(run.Amp1x[channel - 1] > 0)) all1x = false;
    }

    // At the initial run there must be a 1x reading on every response channel to clear; from a
    // later run, earlier steps can be cleared even if this one is empty.
    const bool clear = all1x || g_.CurrentRun() > 0;
    Enable(StepCommand::ClearAllButton, clear);
    Enable(StepCommand::ClearStepButton, clear);
    Enable(StepCommand::ClearAllMenu, clear);
    Enable(StepCommand::ClearStepMenu, clear);

    const bool write = g_.Acq.AcqOn && averaged && hasSpeed && all1x;
    Enable(StepCommand::WriteRunButton, write);
    Enable(StepCommand::SaveRunMenu, write);

    // With acquisition off the operator may move on freely; with it on, the average must be
    // complete first.
    const bool next = (averaged || !g_.Acq.AcqOn) && g_.CurrentStep < LastRow();
    Enable(StepCommand::NextStepButton, next);
    Enable(StepCommand::NextStepMenu, next);

    Enable(StepCommand::PauseButton, g_.Acq.AcqOn);
    Enable(StepCommand::SaveDataButton, g_.Acq.AcqOn && averaged);
    Enable(StepCommand::SaveRunoutButton, g_.Acq.AcqOn && averaged);
    Enable(StepCommand::ApplyRunoutButton, g_.Acq.AcqOn && averaged);
}

// Recomputes the stars and whether a solution can be worked. With two planes it needs written runs
// 0, 1 and 2 and weights on planes 1 and 2; the trim run, slot 3, gets its star but is not
// required.
void StepSequence::MarkCompletedSteps() {
    const int planes = Planes();
    runMarked_.fill(false);
    weightsMarked_.fill(false);
    bool ready = true;
    for (int slot = 0; slot <= planes + 1; ++slot) {
        // Stored before StepLabel is called, because the label reads the mark.
        runMarked_[slot] = HoldsWrittenReadings(slot);
        if (slot <= planes && !runMarked_[slot]) ready = false;
        view_.SetStepLabel(2 * slot + 1, StepLabel(2 * slot + 1));
    }
    for (int plane = 1; plane <= planes; ++plane) {
        weightsMarked_[plane - 1] = WeightsEntered(plane);
        if (!weightsMarked_[plane - 1]) ready = false;
        view_.SetStepLabel(2 * plane, StepLabel(2 * plane));
    }
    ready_ = ready;
    Enable(StepCommand::SolutionButton, ready);
    Enable(StepCommand::SolutionMenu, ready);
    view_.SolutionSetAside(ready);
}

void StepSequence::WriteTrialRun() {
    // Keep comes before the save and the marks, as a slot Live holds gets no star. On a row that
    // takes no run, or a written run left alone, there is nothing to keep and only the save is
    // done.
    if (g_.Acq.WritesRun) g_.Live.Keep(g_.CurrentRun());
    files_.SaveProject(kRunLogPart);
    UpdateStepControls();
    MarkCompletedSteps();
    view_.RunWritten(g_.CurrentRun());
}

void StepSequence::StepForward() {
    MoveStep(1);
    UpdateStepControls();
}

void StepSequence::StepBack(int mode) {
    MoveStep(mode);
    UpdateStepControls();
    view_.RunsReplaced();
    view_.TrialWeightsReplaced();
    // Last, so that the marks and the solution commands reflect the cleared records.
    MarkCompletedSteps();
}

void StepSequence::ClearStepConfirmed() {
    const int row = g_.CurrentStep;
    const int slot = g_.CurrentRun();
    // Only written readings are worth a question; weights and unfinished readings are cleared at
    // once, as is everything when there is nobody to ask.
    if (row % 2 == 1 && HoldsWrittenReadings(slot) && confirmation_) {
        const std::string question =
            kClearRunQuestion + RunGridFixedText(0, slot + 1, Planes()) + " are lost.";
        if (!confirmation_->Confirm(question)) return;
    }
    StepBack(-1);
}

void StepSequence::ClearAllConfirmed() {
    if (confirmation_ && !confirmation_->Confirm(kClearAllQuestion)) return;
    StepBack(0);
}

void StepSequence::Solve() {
    // The current run chooses the kind of solution: with two planes, run 2 gives the trial
    // solution and run 3 the trim solution. Callers therefore set CurrentRun first.
    g_.TrimMode = g_.CurrentRun() >= Planes() + 1 ? kTrue : kFalse;
    calcs_.BalanceSolution(*this);
}

void StepSequence::Act(StepAction action) {
    // A disabled command is ignored here, so callers need not check it themselves.
    if (!Enabled(ButtonCommand(action))) return;
    switch (action) {
        case StepAction::ClearAll:
            ClearAllConfirmed();
            break;
        case StepAction::ClearStep:
            ClearStepConfirmed();
            break;
        case StepAction::WriteRun:
            WriteTrialRun();
            acquisition_.PauseContinue();
            Enable(StepCommand::NextStepButton, true);
            break;
        case StepAction::NextStep:
            // Writing has to come before StepForward, which changes the current run. When
            // acquisition is already paused, the step moves on without writing.
            if (g_.Acq.AcqRunning) {
                WriteTrialRun();
                acquisition_.PauseContinue();
            }
            StepForward();
            // Stepping onto a solution row works it at once. With two planes, row 6 takes slot 2
            // and so the trial solution, row 8 slot 3 and the trim solution.
            if (g_.CurrentStep == TrialSolutionRow() || g_.CurrentStep == TrimSolutionRow()) {
                Solve();
            }
            break;
        case StepAction::Solve:
            Solve();
            break;
    }
}

// The menu does less than the buttons: saving does not pause acquisition, and the next step
// neither writes the run nor works a solution.
void StepSequence::mnuControl_Click(ControlMenuItem item) {
    switch (item) {
        case ControlMenuItem::ClearAll:
            if (Enabled(StepCommand::ClearAllMenu)) ClearAllConfirmed();
            break;
        case ControlMenuItem::ClearStep:
            if (Enabled(StepCommand::ClearStepMenu)) ClearStepConfirmed();
            break;
        case ControlMenuItem::SaveRun:
            if (Enabled(StepCommand::SaveRunMenu)) WriteTrialRun();
            break;
        case ControlMenuItem::NextStep:
            if (Enabled(StepCommand::NextStepMenu)) StepForward();
            break;
        case ControlMenuItem::Solution:
            if (Enabled(StepCommand::SolutionMenu)) calcs_.BalanceSolution(*this);
            break;
    }
}

void StepSequence::GridClick(int row) {
    if (row < 1 || row > LastRow()) return;
    const int planes = Planes();
    if (row == TrialSolutionRow()) {
        g_.TrimMode = kFalse;
        if (Enabled(StepCommand::SolutionButton)) {
            // Solve derives the trim mode from this slot, so the last trial run must be current
            // for a trial solution.
            g_.CurrentRun() = static_cast<int16_t>(planes);
            Solve();
        } else {
            messages_.Show(kTrialNotReady);
        }
    } else if (row == TrimRunRow()) {
        // Set before SelectStep, which may ask about the written readings of whichever run is
        // current.
        g_.CurrentRun() = static_cast<int16_t>(planes + 1);
        SelectStep(row);
    } else if (row == TrimSolutionRow()) {
        g_.TrimMode = kTrue;
        if (Enabled(StepCommand::SolutionButton)) {
            g_.CurrentRun() = static_cast<int16_t>(planes + 1);
            Solve();
        } else {
            messages_.Show(kTrimNotReady);
        }
    } else {
        // A run row takes its own run. A weights row names no run: leaving the slot where it
        // was would let acquisition, writing and clearing act on a run other than the one the
        // cursor stands after, so it takes the slot that moving forward onto it gives.
        g_.CurrentRun() = SlotOfStep(row);
        SelectStep(row);
    }
    UpdateStepControls();
}

std::string StepSequence::RpmText() const {
    return g_.Acq.AcqOn ? FormatValue(g_.Acq.LiveSpeed) + " RPM" : std::string();
}

}  // namespace veltrim
