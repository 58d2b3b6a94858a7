#pragma once

// The balance job as a list of steps: the cursor over the list, the run slot acquisition writes
// into, the completion marks and the enabled state of every step command.
//
// Rows of the step list (row 0 is the header "Step", "Description"), NP = PlaneCount:
//   1          "Initial Run  0"          slot 0
//   2p         "Add Trial Wts ( p)"      slot p - 1      p = 1..NP
//   2p + 1     "Trial Run  p"            slot p
//   2NP + 2    "Calc Trial Solution"     slot NP
//   2NP + 3    "Trim Run"                slot NP + 1
//   2NP + 4    "Calc Trim Solution"      slot NP + 1

#include <array>
#include <cstdint>
#include <string>

#include "acquisition/acquisition_cycle.h"
#include "balance/balance_calcs.h"
#include "core/confirmation.h"
#include "core/global_values.h"
#include "core/messages.h"
#include "core/project_files.h"

namespace veltrim {

// Every control whose enabled state the step sequence decides. Buttons and menu items are kept
// apart because writing a run enables the control window's "next step" button alone.
enum class StepCommand {
    ClearAllButton,     // the step list's buttons: clear every step,
    ClearStepButton,    // clear the current step,
    WriteRunButton,     // write the current run,
    NextStepButton,     // go on to the next step,
    SolutionButton,     // compute the balance solution
    ClearAllMenu,       // Control menu "Clear &ALL Balance Data"
    ClearStepMenu,      // "&Clear Current Step"
    SaveRunMenu,        // "&Save Current Run"
    NextStepMenu,       // "Begin &Next Step"
    SolutionMenu,       // "Calc Balance &Solution"
    PauseButton,        // toolbar "Pause / Continue Acquisition"
    SaveDataButton,     // toolbar "Save Data"
    SaveRunoutButton,   // toolbar "Save Runout Data"
    ApplyRunoutButton,  // toolbar "Apply Runout Correction"
};
inline constexpr int kStepCommandCount = 14;

// What the step list's five buttons ask of the job, in button order.
enum class StepAction { ClearAll, ClearStep, WriteRun, NextStep, Solve };
inline constexpr int kStepActionCount = 5;

// The items of the main window's Control menu, in menu order.
enum class ControlMenuItem { ClearAll, ClearStep, SaveRun, NextStep, Solution };

// "Clear &ALL Balance Data", "&Clear Current Step", "&Save Current Run", "Begin &Next Step",
// "Calc Balance &Solution" (the last one takes Ctrl+V).
std::string ControlMenuCaption(ControlMenuItem item);

// Tooltip of the control window's button for `action`.
std::string ControlButtonTooltip(StepAction action);

// The run slot acquisition resumes at when a project opens: the last slot of the unbroken
// sequence from slot 0 in which every response channel has a 1x amplitude; unchanged when slot 0
// has none.
void ResumeCurrentRun(GlobalValues& g);

// What the step sequence shows. A call about windows that are not open does nothing.
class StepView {
  public:
    virtual ~StepView() = default;
    // The command's button or menu item in the control window, the Control menu or the toolbar.
    virtual void EnableCommand(StepCommand command, bool enabled) = 0;
    // The label of a step in the step list: its row number, with "*" when the step is complete.
    virtual void SetStepLabel(int row, const std::string& label) = 0;
    // The step cursor stands on `row`; the step list shows it apart from the others.
    virtual void HighlightStep(int row) = 0;
    // Empties the status line.
    virtual void ClearStatus() = 0;
    // Runs were cleared: every run's readings and plot are shown again.
    virtual void RunsReplaced() = 0;
    // Trial weights were cleared: every plane's weights are shown again.
    virtual void TrialWeightsReplaced() = 0;
    // The solution is set aside (hidden, its correction no longer shown on the dial); the trial
    // weights' Keep/Remove choice applies exactly when `trialWeightsReady`.
    virtual void SolutionSetAside(bool trialWeightsReady) = 0;
    // The solution was just computed and is shown for every plane.
    virtual void SolutionComputed() = 0;
    // The run of `slot` was written: the views may say what it shows.
    virtual void RunWritten(int /*slot*/) {}
};

// Moves the balance job along its list of steps, keeps the run slot acquisition writes into in
// step with the cursor, and decides which step commands the operator may use. Writing a run
// pauses acquisition; switching acquisition and completing an average update the commands.
//
// The balancing job owns one and calls it at start-up (UpdateStepControls, MarkCompletedSteps)
// and on every display tick with new data (UpdateStepControls). The windows hand it the step
// list (InitGrid, GridClick), its buttons (Act) and the Control menu (mnuControl_Click).
class StepSequence : public SolutionHost, public AcquisitionSteps {
  public:
    StepSequence(GlobalValues& globals, ProjectFiles& files, BalanceCalcs& calcs,
                 MessageSink& messages, StepView& view, AcquisitionPause& acquisition);

    // The list for the current PlaneCount.
    int RowCount() const { return 2 * Planes() + 5; }  // with the header row
    int LastRow() const { return 2 * Planes() + 4; }
    int TrialSolutionRow() const { return 2 * Planes() + 2; }
    int TrimRunRow() const { return 2 * Planes() + 3; }
    int TrimSolutionRow() const { return 2 * Planes() + 4; }
    // Column 1 of a row; row 0 gives "Description".
    std::string StepDescription(int row) const;
    // Column 0 of a row with the marks of the last MarkCompletedSteps; row 0 gives "Step".
    std::string StepLabel(int row) const;
    // The run slot a step writes into: round((row - 1.5) / 2), halves to even.
    static int16_t SlotOfStep(int row);
    // Whether a row takes a run: the initial, trial and trim runs. On the others acquisition
    // shows what it reads but leaves the slot's run as it is.
    bool TakesRun(int row) const;

    // The control grid was built: shows the current step, starting at the row of CurrentRun's run
    // when no step has been shown yet.
    void InitGrid();
    // Puts the cursor on the row of CurrentRun's run, as a project opens.
    void StartAtCurrentRun();
    // A click on a row of the control grid; the header row does nothing.
    void GridClick(int row);
    // The control window's buttons and the Control menu. A disabled command does nothing, as its
    // control would not fire.
    void Act(StepAction action);
    void mnuControl_Click(ControlMenuItem item);

    // Mode 0 clears every run and weight and goes to row 1; a negative mode clears the current
    // step and goes back one row; mode 1 goes forward one row.
    void MoveStep(int mode);
    void ClearStep();
    void SelectStep(int row) override;
    void ShowResults() override;
    void UpdateStepControls() override;
    void MarkCompletedSteps();

    // Saves the run log and the current run's time block; on a run's step the readings acquired
    // become the run's written record.
    void WriteTrialRun();
    // Whether processing writes into the current run slot: on a step that takes a run, unless the
    // slot holds written readings. While acquisition is on, the operator is asked once per choice
    // of such a run whether to acquire into it again; yes hides the solution built on it. With no
    // one to ask, the written run stays.
    void AimAcquisition();
    void AcquisitionStarting() override;
    // The run of `slot` was written (or typed) and not replaced by live readings since.
    bool HoldsWrittenReadings(int slot) const;
    void StepForward();
    // 0 clears everything, -1 the current step.
    void StepBack(int mode);

    bool Enabled(StepCommand command) const { return enabled_[Index(command)]; }
    bool NextStepButtonEnabled() const override { return Enabled(StepCommand::NextStepButton); }
    // The command that enables the control window's button for `action`.
    static StepCommand ButtonCommand(StepAction action);
    // Every run up to the last trial run is complete and every plane has trial weights, as of the
    // last MarkCompletedSteps.
    bool Ready() const { return ready_; }
    // The control window's speed label: the live speed and " RPM" while acquisition is on.
    std::string RpmText() const;
    // Where the windows report a fault that escapes one of their events.
    MessageSink& Messages() { return messages_; }
    // Who is asked before "clear all" wipes the job, or "clear current step" a written run. A job
    // nobody watches (the command-line tool, the simulated job) has no one to ask and clears at
    // once.
    void SetConfirmation(Confirmation& confirmation) { confirmation_ = &confirmation; }

  private:
    static std::size_t Index(StepCommand command) { return std::size_t(command); }
    int Planes() const { return g_.Log.PlaneCount; }
    bool IsResponseChannel(int channel) const;
    bool RunComplete(int slot) const;
    bool WeightsEntered(int plane) const;
    void Enable(StepCommand command, bool enabled);
    void Solve();  // the "Balance Solution" button's action
    // StepBack(0) once the operator agreed: it sits next to "clear current step" and cannot be
    // undone.
    void ClearAllConfirmed();
    // StepBack(-1), asking first when the step's run holds written readings: they cannot be
    // undone either.
    void ClearStepConfirmed();
    // The operator agreed to acquire into the written run of `slot` again.
    void ReacquireRun(int slot);

    GlobalValues& g_;
    ProjectFiles& files_;
    BalanceCalcs& calcs_;
    MessageSink& messages_;
    StepView& view_;
    AcquisitionPause& acquisition_;
    Confirmation* confirmation_ = nullptr;
    std::array<bool, kStepCommandCount> enabled_{};
    std::array<bool, kRunSlots> runMarked_{};
    std::array<bool, kMaxPlanes> weightsMarked_{};
    bool ready_ = false;
    int declinedSlot_ = -1;  // the written run the operator chose not to acquire into again
    bool asking_ = false;    // the question about acquiring into a written run is open
};

}  // namespace veltrim
