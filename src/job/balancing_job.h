#pragma once

#include <optional>

#include "acquisition/acquisition_cycle.h"
#include "acquisition/analyzer_choice.h"
#include "acquisition/block_processor.h"
#include "acquisition/calibration_capture.h"
#include "balance/balance_calcs.h"
#include "balance/solution_assurance.h"
#include "balance/stored_coefficients.h"
#include "config/config_working_copy.h"
#include "core/confirmation.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "core/global_values.h"
#include "core/messages.h"
#include "core/project_files.h"
#include "core/project_open.h"
#include "display/run_grid_rules.h"
#include "job/job_events.h"
#include "job/job_view.h"
#include "job/step_sequence.h"
#include "weights/balance_weights_rules.h"

namespace veltrim {

// The analyzer a job drives: the hardware through its library, the simulated rotor on a clock of
// its own, a sound device or a recording (played at the pace of that clock).
struct AnalyzerSetup {
    AnalyzerKind kind = AnalyzerKind::Simulated;
    RotorModel rotor = BuiltInRotor();
    StreamChoice stream;
};

// One balancing job: the program state, the project files, the balance calculations, the
// analyzer, block processing, the acquisition cycle and the step sequence, connected to each
// other here. Windows and tools see it through its JobView and its MessageSink; windows change
// it through its named operations and hear what changed as its listeners.
class BalancingJob {
  public:
    BalancingJob(FileSystem& fs, MessageSink& messages, const Clock& clock, JobView& view,
                 const AnalyzerSetup& analyzer, const SimulationClock& simulationClock);
    BalancingJob(const BalancingJob&) = delete;
    BalancingJob& operator=(const BalancingJob&) = delete;

    GlobalValues& Globals() { return g_; }
    const GlobalValues& Globals() const { return g_; }
    ProjectFiles& Files() { return files_; }
    BalanceCalcs& Calcs() { return calcs_; }
    StepSequence& Steps() { return steps_; }
    AcquisitionCycle& Cycle() { return cycle_; }
    BlockProcessor& Processor() { return processor_; }
    MessageSink& Messages() { return messages_; }
    const Clock& Time() const { return clock_; }
    AnalyzerKind AnalyzerInUse() const { return analyzer_.kind; }
    // The simulated analyzer, or null when the job drives another.
    SimulatedAnalyzer* Simulator() { return analyzer_.simulator; }
    // The sound or recording analyzer, or null when the job drives another.
    StreamAnalyzer* Stream() { return analyzer_.stream; }
    const AnalyzerChoice& AnalyzerChosen() const { return choice_; }

    // Where the job asks the operator: clearing all runs, opening a project that another
    // program holds read-only.
    void SetConfirmation(Confirmation& confirmation);
    // Whether the open project was opened read-only, its saves refused.
    bool ReadOnly() const { return files_.ReadOnly(); }

    // ---- listeners: every window that shows the job's state (job_events.h)
    void Listen(JobListener& listener);
    void Forget(JobListener& listener);

    // The program's start: settings, the most recent project, the run acquisition resumes at,
    // the step commands and their marks.
    void StartUp();
    // Opens the project at `path` (without extension), made from the template or the defaults
    // when `createNew` asks for it and it has no file, and marks its completed steps. A project
    // that cannot be opened leaves the one that was open; then the result is false.
    bool OpenProject(const std::string& path, bool createNew);

    // After the configuration dialog saved: when the change no longer fits the stored runs
    // (ConfigChanged), the step list is rebuilt for the plane count and the cursor goes to the run
    // the stored readings resume at, so cursor and slot agree. Then every listener follows the
    // saved configuration.
    void ConfigurationSaved();

    // The trial or the trim solution of the stored runs; true when it is valid.
    bool Solve(bool trim);
    // The shown solution again, trial or trim as before, after the operator changed a plane's
    // Keep/Remove choice or the plane a window shows.
    void RecomputeSolution();

    // What the solution on show says of its own trust (solution_assurance.h): worked out once per
    // solution computed, for all the windows that show it.
    const SolutionAssurance& Assurance();

    // The influence coefficients of the trial solution, with what they hold for, solved aside so
    // the solution shown stays as it is. Nothing, after one message saying why, when there is no
    // valid trial solution.
    std::optional<StoredCoefficients> TrialCoefficients();
    // The one-shot solution of the initial run from the stored coefficients at `path`, shown as
    // a solution is; a file that is refused or does not fit is said in a message.
    bool OneShotSolution(const std::string& path);

    // The operator typed a value into the run record of `slot`, which makes it the run's record:
    // the completion marks follow it, then the run acquisition writes into is found again as at
    // start-up.
    void RunRecordEdited(int slot);

    // One tick of the display timer: the listeners hear of the blocks processed since the last
    // tick, the step commands follow new data, and the next block keeps its time data. True when
    // a block was processed since the last tick.
    bool DisplayTick();

    // Drives the analyzer `choice` from the next switch on, in place of the one in use; only
    // while acquisition is off (false else). The simulator, if it was in use, is gone after.
    bool ChangeAnalyzer(const AnalyzerChoice& choice);
    // Blocks for calibrating a channel, taken through the analyzer in use with the project's
    // saved configuration; null while acquisition is on or a cycle is still stopping. The
    // capture must go before acquisition is switched on again.
    std::unique_ptr<CalibrationCapture> CaptureForCalibration();

    // Record to File: from now on every block acquired goes to `path` (.flac or .w64); false
    // after a message saying why when the file cannot be made.
    bool StartRecording(const std::string& path);
    // Closes the recording; a failure to finish it is said in a message.
    void StopRecording();
    // The file being recorded to, or empty.
    std::string RecordingPath() const;

    // Switches acquisition off and steps the cycle until it has released the analyzer.
    void StopAcquisition();
    // The program's end: layout and project saved, then nothing more is written and the project
    // is let go.
    void ShutDown();

    // ---- named operations of the windows (job_operations.cpp); each tells the listeners

    // The operator typed into row `gridRow` (0-based) of the weights grid of `plane`, column 1
    // (weight) or 2 (angle). The plane's weights are read from its grid as the records show it,
    // with that cell as typed. False, changing nothing, for a text the cell does not take.
    bool EnterTrialWeight(int plane, int gridRow, int column, std::string_view typed);
    void ClearTrialWeights(int plane);
    // "Any Loc." (0) or "Fixed Loc." (1).
    void SetLocationMode(int plane, int mode);
    // Box 0 the start angle, box 1 the number of fixed positions (ApplyLocationEntry).
    LocationBoxResult EnterLocationSetting(int plane, int box, std::string_view typed);
    // Whether the trial weights stay on the rotor for the solution.
    void KeepTrialWeights(int plane, bool keep);
    // "Least Squares" or "Min-Max" for the solutions from now on; the one shown is solved again.
    void ChooseSolutionMethod(SolutionMethod method);
    // The rows of the plane's weights grid; in "Fixed Loc." weights on no position go first.
    std::vector<WeightGridRow> TrialWeightGrid(int plane, int rows);

    // A value typed into the run grid of `channel` (StoreRunGridEdit); a reading that reached the
    // run makes it the run's record (RunRecordEdited).
    RunGridEdit EditRunReading(int channel, GridCell cell, std::string_view typed);
    // The run grid's current column moved: its run is the one acquisition writes into, with its
    // step; the column of the current run changes nothing.
    void ChooseRun(int column);
    void SelectStep(int row);
    // A balance weights window showing `plane` was activated or turned to it: before a solution
    // is shown, the plane's "Add Trial Wts" step is selected; while one is shown, the window shows
    // the plane's part of it and the step stays where it is, so that reading a correction never
    // takes the job back to the trial weights.
    void ChoosePlaneStep(int plane);
    // A solution is shown in the balance weights windows.
    bool SolutionShown() const { return relay_.SolutionShown(); }

    // The comments, newest first (comment_list.h); a comment is dated now.
    void AddComment(std::string_view initials, std::string_view text);
    void DeleteComment(int row);
    void MoveCommentUp(int row);
    void MoveCommentDown(int row);
    void DeleteAllComments();
    // The machine picture's file, saved with the project's setup (checked by the caller).
    void SetMachinePicture(const std::string& path);
    void RemoveMachinePicture();

    // The configuration dialog opens on its first tab with nothing changed yet; Save hands its
    // working copy over (SaveConfiguration), Cancel leaves everything as it was.
    void BeginConfiguration();
    // One block (8 x block size volts) from the analyzer in use, started with the dialog's
    // working copy, for a setting taken from the signal itself (the tach's trigger); nothing,
    // after a message saying why, when the analyzer gives none or acquisition is on.
    std::optional<std::vector<float>> SampleBlock(const ConfigWorkingCopy& copy);
    // "Set from signal" on the tach's row: the copy's tach trigger set from such a block
    // (SetTriggerFromSignal). The tach's channel, or 0 after a message saying why not.
    int SetTriggerFromSignal(ConfigWorkingCopy& copy);
    ConfigSaveResult SaveConfiguration(ConfigWorkingCopy& copy);
    void CancelConfiguration();
    // The rotor data and the report's parties, kept beside the project at once; a min-max
    // solution on show is worked again when the alarm limits it weighs changed, and every window
    // hears of it. False after a message, changing nothing, while the rotor data file that was read
    // is refused: it is never saved over.
    bool SetRotorData(const std::optional<RotorData>& rotor, const ReportParties& parties);

    // Snapshots and runout (runout_snapshot.h); switching runout shows every run again.
    bool SaveSnapshot();
    bool SaveRunoutReference();
    bool ToggleRunout();
    // The toolkit dialog's unit and material choices, which it keeps itself.
    ToolkitSettings& ToolkitChoices() { return g_.Toolkit; }

    void SetDataFolder(const std::string& folder);
    // While the main window closes its windows, they leave the layout as it is and nothing is
    // saved.
    void SetShuttingDown(bool shuttingDown);

    // ---- the window layout (window_places.cpp): which windows are open and where
    void SaveLayout();
    // The plot and balance weights windows about to open again count from none.
    void CountOpenWindowsAfresh();
    void SaveControlWindowRect(const WindowRect& rect);
    int OpenPlotWindow();
    void ClosePlotWindow();
    void StorePlotForm(int slot, int16_t form);
    void StorePlotChannel(int slot, int16_t channel);
    void SavePlotWindowRect(int slot, const WindowRect& rect);
    int OpenBalanceWindow();
    void CloseBalanceWindow();
    void SaveBalanceWindowRect(int windowNumber, const WindowRect& rect);
    // The plane a balance weights window shows, and the settings it shows for it (SetupBPlane:
    // out-of-range values set right first).
    void ShowPlaneInWindow(int windowNumber, int plane);
    PlaneSettings WindowPlane(int windowNumber);
    void MarkCommentsWindowOpen(bool open);
    void SaveCommentsWindowRect(const WindowRect& rect);
    void MarkPictureWindowOpen(bool open);
    void SavePictureWindowRect(const WindowRect& rect);

  private:
    // Passes what the job's parts show on to the main window's view, and turns what concerns
    // the other windows into events.
    class ViewRelay : public JobView {
      public:
        ViewRelay(JobView& view, const JobEvents& events,
                  std::optional<SolutionAssurance>& assurance)
            : view_(view), events_(events), assurance_(assurance) {}
        void SetCaption(const std::string& caption) override { view_.SetCaption(caption); }
        void SetStatus(const std::string& status) override { view_.SetStatus(status); }
        void Repaint() override { view_.Repaint(); }
        void ReopenWindows() override { view_.ReopenWindows(); }
        void RebuildRecentMenu() override { view_.RebuildRecentMenu(); }
        void RebuildStepGrid() override { view_.RebuildStepGrid(); }
        void SetSwitch(bool on) override;
        void SetPauseColour(PauseColour colour) override { view_.SetPauseColour(colour); }
        void EnableStartTimer(bool enabled) override { view_.EnableStartTimer(enabled); }
        void EnableProjectCommands(bool enabled) override { view_.EnableProjectCommands(enabled); }
        void SetBusyCursor(bool busy) override { view_.SetBusyCursor(busy); }
        void EnableCommand(StepCommand command, bool enabled) override {
            view_.EnableCommand(command, enabled);
        }
        void SetStepLabel(int row, const std::string& label) override {
            view_.SetStepLabel(row, label);
        }
        void ClearStatus() override { view_.ClearStatus(); }
        void HighlightStep(int row) override;
        void RunsReplaced() override;
        void TrialWeightsReplaced() override;
        void SolutionSetAside(bool trialWeightsReady) override;
        void SolutionComputed() override;
        void RunWritten(int slot) override;
        bool SolutionShown() const { return solutionShown_; }

      private:
        JobView& view_;
        bool solutionShown_ = false;
        const JobEvents& events_;
        std::optional<SolutionAssurance>& assurance_;  // the job's, forgotten with its solution
    };

    // Tells the listeners of the plane, then marks the completed steps again.
    void PlaneWeightsChanged(int plane);
    void CommentsChanged();

    GlobalValues g_;
    MessageSink& messages_;
    const Clock& clock_;
    JobView& view_;
    JobEvents events_;
    ViewRelay relay_;
    ProjectFiles files_;
    ProjectOpener opener_;
    BalanceCalcs calcs_;
    AnalyzerChoice choice_;
    RotorModel rotor_;
    const SimulationClock& simulationClock_;
    Analyzer analyzer_;
    BlockProcessor processor_;
    AcquisitionCycle cycle_;
    StepSequence steps_;
    std::unique_ptr<BlockRecorder> recorder_;
    std::optional<SolutionAssurance> assurance_;  // worked out when first asked for
};

}  // namespace veltrim
