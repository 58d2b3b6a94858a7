/*
 * Connects the parts of one balancing job and runs the operations that span several of them:
 * start-up, opening a project, solving, changing the analyzer, recording and shutting down. All
 * parts work on the one shared GlobalValues, so most operations set a field there, call a part
 * that reads it, then bring the step sequence up to date. What the parts want shown goes through
 * the relay, which passes it to the main window's view, to the listeners, or to both. After a
 * change to the runs or the project, the current run is settled before the steps are placed on it
 * and marked.
 */
#include "job/balancing_job.h"

#include "balance/one_shot_solution.h"
#include "balance/stored_coefficients.h"
#include "toolkit/toolkit_settings.h"

namespace veltrim {

// Members are built in the order the header declares them, so the analyzer exists before the cycle
// takes its driver. The relay binds to assurance_, which is built last, so no solution event may
// pass through it during construction.
BalancingJob::BalancingJob(FileSystem& fs, MessageSink& messages, const Clock& clock, JobView& view,
                           const AnalyzerSetup& analyzer, const SimulationClock& simulationClock)
    : messages_(messages),
      clock_(clock),
      view_(view),
      relay_(view, events_, assurance_),
      files_(g_, fs, messages, clock),
      opener_(files_, relay_),
      calcs_(g_, messages),
      choice_{analyzer.kind, analyzer.stream},
      rotor_(analyzer.rotor),
      simulationClock_(simulationClock),
      analyzer_(MakeAnalyzer(choice_, g_, rotor_, simulationClock_, &calcs_)),
      processor_(g_),
      cycle_(g_, *analyzer_.driver, processor_, relay_, messages, clock),
      steps_(g_, files_, calcs_, messages, relay_, cycle_) {
    processor_.CorrectCoupling(CouplingOf(choice_));
    cycle_.JoinSteps(steps_);
    // Evaluated when the cycle asks, from the members and not from copies, so it describes the new
    // analyzer after ChangeAnalyzer. The rate is 0 when no stream is in use.
    cycle_.DescribeAnalyzerWith([this] {
        return std::optional<RunAnalyzer>(
            RunAnalyzerOf(choice_, analyzer_.stream ? analyzer_.stream->SourceRate() : 0));
    });
}

void BalancingJob::ViewRelay::SetSwitch(bool on) {
    view_.SetSwitch(on);
    events_.Tell([on](JobListener& listener) { listener.AcquisitionStateChanged(on); });
}

void BalancingJob::ViewRelay::HighlightStep(int row) {
    view_.HighlightStep(row);
    events_.Tell([row](JobListener& listener) { listener.StepChanged(row); });
}

void BalancingJob::ViewRelay::RunsReplaced() {
    events_.Tell(
        [](JobListener& listener) { listener.RunChanged(kEveryRun, RunChange::Replaced); });
}

void BalancingJob::ViewRelay::TrialWeightsReplaced() {
    events_.Tell([](JobListener& listener) { listener.PlaneWeightsChanged(kEveryPlane); });
}

// The kept assurance and the shown flag change before the event goes out, so a listener that calls
// Assurance or SolutionShown while being told gets the new state.
void BalancingJob::ViewRelay::SolutionSetAside(bool trialWeightsReady) {
    assurance_.reset();
    solutionShown_ = false;
    events_.Tell([trialWeightsReady](JobListener& listener) {
        listener.SolutionChanged({false, trialWeightsReady});
    });
}

void BalancingJob::ViewRelay::SolutionComputed() {
    assurance_.reset();
    solutionShown_ = true;
    events_.Tell([](JobListener& listener) { listener.SolutionChanged({true, false}); });
}

void BalancingJob::ViewRelay::RunWritten(int slot) {
    events_.Tell([slot](JobListener& listener) { listener.RunChanged(slot, RunChange::Written); });
}

void BalancingJob::SetConfirmation(Confirmation& confirmation) {
    steps_.SetConfirmation(confirmation);
    opener_.Access().SetConfirmation(confirmation);
}

bool BalancingJob::ChangeAnalyzer(const AnalyzerChoice& choice) {
    // Both tests are needed: after the switch goes off, the cycle can stay busy until it has been
    // stepped to its end, and it still uses the driver meanwhile.
    if (cycle_.Busy() || g_.Acq.AcqOn) return false;
    Analyzer next = MakeAnalyzer(choice, g_, rotor_, simulationClock_, &calcs_);
    // The cycle must move to the new driver before the assignment below lets the old analyzer go,
    // or it would be left referring to a destroyed one.
    cycle_.UseDriver(*next.driver);
    analyzer_ = std::move(next);
    choice_ = choice;
    processor_.CorrectCoupling(CouplingOf(choice_));
    return true;
}

std::unique_ptr<CalibrationCapture> BalancingJob::CaptureForCalibration() {
    if (cycle_.Busy() || g_.Acq.AcqOn) return nullptr;
    return std::make_unique<CalibrationCapture>(*analyzer_.driver, g_);
}

// A recording already running is closed first. If the new file cannot be made, recorder_ stays
// null and the cycle stays detached, so nothing is recorded.
bool BalancingJob::StartRecording(const std::string& path) {
    StopRecording();
    try {
        recorder_ = std::make_unique<BlockRecorder>(path, g_);
    } catch (const std::exception& fault) {
        messages_.Show(fault.what());
        return false;
    }
    cycle_.RecordTo(recorder_.get());
    return true;
}

void BalancingJob::StopRecording() {
    // The cycle lets go of the recorder before it is closed and destroyed. Moving it out leaves
    // recorder_ null even when Close throws, and a call with no recording open does nothing more.
    cycle_.RecordTo(nullptr);
    if (!recorder_) return;
    std::unique_ptr<BlockRecorder> recorder = std::move(recorder_);
    try {
        recorder->Close();
    } catch (const std::exception& fault) {
        messages_.Show(fault.what());
    }
}

std::string BalancingJob::RecordingPath() const {
    return recorder_ && cycle_.Recording() ? recorder_->Path() : std::string();
}

void BalancingJob::StartUp() {
    g_.ShuttingDown = kFalse;
    opener_.StartUp();
    InitToolkitTables(g_.Toolkit);
    // The control grid was built on the stored slot; the cursor follows the slot resumed at, so
    // a run is written where the cursor stands.
    ResumeCurrentRun(g_);
    steps_.StartAtCurrentRun();
    steps_.UpdateStepControls();
    steps_.MarkCompletedSteps();
}

bool BalancingJob::OpenProject(const std::string& path, bool createNew) {
    const std::string previous = g_.ProjectPath;
    // The opener takes no path and works from ProjectPath, so it is set first. On failure the old
    // path is put back and that project opened again, while the result still reports the failure.
    g_.ProjectPath = path;
    bool opened = opener_.OpenProject(createNew);
    if (!opened) {
        g_.ProjectPath = previous;
        opener_.OpenProject(false);
    }
    // A project opens on the step of its own run, never on the step the last one was at.
    steps_.StartAtCurrentRun();
    steps_.UpdateStepControls();
    steps_.MarkCompletedSteps();
    return opened;
}

// TrimMode stays as set here, which is how RecomputeSolution repeats the same kind of solution.
bool BalancingJob::Solve(bool trim) {
    g_.TrimMode = trim ? kTrue : kFalse;
    calcs_.BalanceSolution(steps_);
    return g_.SolutionValid != kFalse;
}

void BalancingJob::ConfigurationSaved() {
    if (g_.ConfigChanged != kFalse) {
        ResumeCurrentRun(g_);
        steps_.StartAtCurrentRun();
        steps_.UpdateStepControls();
        steps_.MarkCompletedSteps();
    }
    events_.Tell([](JobListener& listener) { listener.ConfigurationSaved(); });
}

void BalancingJob::RecomputeSolution() { calcs_.BalanceSolution(steps_); }

// The reference holds only until the relay next resets the value, when a solution is computed or
// set aside, so callers should not keep it.
const SolutionAssurance& BalancingJob::Assurance() {
    if (!assurance_) assurance_ = AssureSolution(g_, calcs_);
    return *assurance_;
}

std::optional<StoredCoefficients> BalancingJob::TrialCoefficients() {
    // Solved aside, so the solution shown, the step and the mode the operator is at stay as they
    // are, and a refusal is said once.
    struct Aside : SolutionHost, MessageSink {
        void SelectStep(int) override {}
        void ShowResults() override {}
        void Show(const std::string& text, const std::string&, MessageIcon) override {
            if (reason.empty()) reason = text;
        }
        std::string reason;
    } aside;
    // A separate BalanceCalcs leaves the results in calcs_ alone, but g_ is shared: TrimMode and
    // SolutionValid are saved before solving and put back before either return. The outcome must
    // be read in between.
    BalanceCalcs trial(g_, aside);
    const int16_t trimMode = g_.TrimMode, shownValid = g_.SolutionValid;
    g_.TrimMode = kFalse;
    trial.BalanceSolution(aside);
    const bool valid = g_.SolutionValid != kFalse;
    g_.TrimMode = trimMode;
    g_.SolutionValid = shownValid;
    if (!valid) {
        messages_.Show("There is no valid trial solution, so no influence coefficients to save." +
                       (aside.reason.empty() ? std::string() : "\n\n" + aside.reason));
        return std::nullopt;
    }
    // The first ten characters of the ISO text are the date without the time.
    return CoefficientsOfJob(g_, trial, FormatIsoDate(clock_.Now()).substr(0, 10));
}

bool BalancingJob::OneShotSolution(const std::string& path) {
    std::string error;
    const std::optional<StoredCoefficients> stored = ReadStoredCoefficientsFile(path, error);
    if (!stored) {
        messages_.Show(error);
        return false;
    }
    // The qualifier is needed because the member of the same name hides the free function.
    return veltrim::OneShotSolution(g_, calcs_, *stored, messages_, steps_);
}

void BalancingJob::RunRecordEdited(int slot) {
    g_.Live.Keep(slot);  // what the operator typed is the run's record
    steps_.MarkCompletedSteps();
    ResumeCurrentRun(g_);
    // Comes after the resume, which may have moved the current run.
    steps_.AimAcquisition();
}

bool BalancingJob::DisplayTick() {
    const bool newData = g_.Acq.NewData;
    // Only new data changes what a plot shows, so a tick without a processed block or an edit
    // draws nothing.
    if (newData) {
        const int slot = g_.CurrentRun();
        events_.Tell(
            [slot](JobListener& listener) { listener.RunChanged(slot, RunChange::Acquired); });
    }
    // The step controls also follow ticks without new data while acquisition runs.
    if ((g_.Acq.AcqOn && g_.Acq.AcqRunning) || newData) steps_.UpdateStepControls();
    g_.Acq.NewData = false;
    g_.Acq.TimeSnapshotDue = true;
    return newData;
}

void BalancingJob::StopAcquisition() {
    view_.EnableStartTimer(false);
    if (g_.Acq.AcqOn) cycle_.SwitchClicked();
    // The cap bounds the wait, so this returns even if the cycle never reports itself idle.
    for (int step = 0; step < 10000 && cycle_.Busy(); ++step) cycle_.Step();
}

// The order matters: acquisition ends before its recording is closed, the saves come before
// ShuttingDown is set, and the hold on the project is released last, once nothing more is written.
void BalancingJob::ShutDown() {
    StopAcquisition();
    StopRecording();
    // A project opened read-only was never to be saved, and the operator was told so on
    // opening it: quitting says nothing of it (its holder may well have gone meanwhile).
    if (!files_.ReadOnly()) {
        files_.SaveLayout();
        files_.SaveProject(kAllParts);
    }
    g_.ShuttingDown = kTrue;
    opener_.Access().Release();
}

}  // namespace veltrim
