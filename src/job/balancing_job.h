#pragma once

#include <optional>

#include "acquisition/acquisition_cycle.h"
#include "acquisition/analyzer_choice.h"
#include "acquisition/block_processor.h"
#include "balance/balance_calcs.h"
#include "balance/stored_coefficients.h"
#include "core/confirmation.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "core/global_values.h"
#include "core/messages.h"
#include "core/project_files.h"
#include "core/project_open.h"
#include "job/job_view.h"
#include "job/step_sequence.h"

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
// other here. Windows and tools see it through its JobView and its MessageSink.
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

    // The program's start: settings, the most recent project, the run acquisition resumes at,
    // the step commands and their marks.
    void StartUp();
    // Opens the project at `path` (without extension), made from the template or the defaults
    // when `createNew` asks for it and it has no file, and marks its completed steps. A project
    // that cannot be opened leaves the one that was open; then the result is false.
    bool OpenProject(const std::string& path, bool createNew);

    // After the configuration dialog saved: when the change no longer fits the stored runs
    // (ConfigChanged), the step list is rebuilt for the plane count and the cursor goes to the run
    // the stored readings resume at, so cursor and slot agree.
    void ConfigurationSaved();

    // The trial or the trim solution of the stored runs; true when it is valid.
    bool Solve(bool trim);
    // The shown solution again, trial or trim as before, after the operator changed a plane's
    // Keep/Remove choice or the plane a window shows.
    void RecomputeSolution();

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

    // One tick of the display timer: the step commands follow new data, and the next block keeps
    // its time data. True when a block was processed since the last tick.
    bool DisplayTick();

    // Drives the analyzer `choice` from the next switch on, in place of the one in use; only
    // while acquisition is off (false else). The simulator, if it was in use, is gone after.
    bool ChangeAnalyzer(const AnalyzerChoice& choice);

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

  private:
    GlobalValues g_;
    MessageSink& messages_;
    const Clock& clock_;
    JobView& view_;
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
};

}  // namespace veltrim
