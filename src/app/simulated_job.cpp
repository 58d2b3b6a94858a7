/*
 * Runs a complete balancing job without windows and returns its solutions, run readings and
 * messages. HeadlessJob is the host of both the acquisition cycle and the step sequence, so each
 * reaches the other through its callbacks, while all parts share the state in g_. The project must
 * be made first, then acquisition switched on, and after that each step follows a fresh average.
 * The simulator's clock moves only inside the two waiting loops that call Advance, so simulated
 * time does not depend on real time.
 */
#include "app/simulated_job.h"

#include <cmath>

#include "acquisition/acquisition_cycle.h"
#include "acquisition/block_processor.h"
#include "acquisition/simulated_analyzer.h"
#include "app/step_sequence.h"
#include "balance/balance_calcs.h"
#include "core/project_files.h"

namespace veltrim {
namespace {

struct KeptMessages : MessageSink {
    void Show(const std::string& text, const std::string&, MessageIcon) override {
        // The title and icon are dropped; Run hands the collected texts over in its result.
        texts.push_back(text);
    }
    std::vector<std::string> texts;
};

// The operator's side of the job without windows: the commands behave as their buttons do.
class HeadlessJob : public AcquisitionHost, public StepHost {
  public:
    HeadlessJob(const SimulatedJobOptions& options, FileSystem& fs, const Clock& clock)
        : options_(options),
          files_(g_, fs, messages_, clock),
          calcs_(g_, messages_),
          simulator_(g_, options.rotor, simulationClock_, &calcs_),
          processor_(g_),
          cycle_(g_, simulator_, processor_, *this, messages_, clock),
          steps_(g_, files_, calcs_, messages_, *this) {}

    SimulatedJobResult Run();

    // AcquisitionHost
    void SetStatus(const std::string&) override {}
    void SetSwitch(bool) override {}
    void SetPauseColour(PauseColour) override {}
    void EnableStartTimer(bool) override {}
    void EnableProjectCommands(bool) override {}
    void SetBusyCursor(bool) override {}
    // The cycle's callback passes straight to the step sequence; PauseContinue below goes the
    // opposite way.
    void UpdateStepControls() override { steps_.UpdateStepControls(); }
    bool NextStepButtonEnabled() const override { return steps_.NextStepButtonEnabled(); }

    // StepHost
    void EnableCommand(StepCommand, bool) override {}
    void SetStepLabel(int, const std::string&) override {}
    void HighlightStep(int) override {}
    void ClearStatus() override {}
    void RedrawPlots() override {}
    void RefillBalanceWeights() override {}
    void HideBalanceSolution(bool) override {}
    void ShowResults() override {}
    void PauseContinue() override { cycle_.PauseContinue(); }

  private:
    void MakeProject();
    void Acquire();
    void NextStep() {
        Acquire();
        steps_.cmdTB_Click(4);
    }
    std::vector<JobPlaneResult> Solution();
    JobRun Readings(int slot) const;
    double RmsAmplitude(int slot) const;

    // A reference to the caller's options, which must outlive the job. The members below are
    // constructed in this order, so g_ and messages_ stand ahead of the objects that are given
    // references to them.
    const SimulatedJobOptions& options_;
    GlobalValues g_;
    KeptMessages messages_;
    ProjectFiles files_;
    BalanceCalcs calcs_;
    VirtualClock simulationClock_;
    SimulatedAnalyzer simulator_;
    BlockProcessor processor_;
    AcquisitionCycle cycle_;
    StepSequence steps_;
};

void HeadlessJob::MakeProject() {
    g_.ProjectPath = options_.projectPath;
    g_.MakeNewProject();
    // Responses start at channel 2: with 2 responses, channels 2 and 3 become accelerometers and
    // channel 1 keeps what the new project gave it.
    for (int channel = 2; channel <= options_.responses + 1; ++channel) {
        g_.SetChannelType(channel, kAccelerometer);
    }
    g_.Log.PlaneCount = int16_t(options_.planes);
    g_.Log.ResponseCount = int16_t(options_.responses);
    g_.Setup.Analyzer.Averages = 4;
    // Covers every plane in the log, not just the first options_.planes of them.
    for (PlaneTrialWeights& plane : g_.Log.Planes)
        plane.KeepTrialWeights = options_.keep ? kTrue : kFalse;
    // Comes after the channel types, counts and averages are set, so that nothing derived or sized
    // here rests on the defaults of the new project.
    g_.RecomputeDerived();
    g_.ResizeBuffers(messages_);
    files_.SaveProject(kAllParts);
}

// A fresh, complete average of the rotor as it is now.
void HeadlessJob::Acquire() {
    if (!g_.AcqRunning) cycle_.PauseContinue();
    const AnalyzerConfig& a = g_.Setup.Analyzer;
    // The time one block takes when sampling at 2.56 times the analysis frequency: 1024 samples at
    // 400 Hz take 1024 / 1024 = 1 s.
    const double blockSeconds = a.BlockSize / (2.56 * a.AnalysisFrequency);
    // Starting from zero keeps blocks taken before the latest weight change out of the average.
    g_.AvgSlot = g_.AvgCount = 0;
    // The guard ends the loop after 1000 steps even if the average never fills; the job then goes
    // on with what it has.
    for (int guard = 0; guard < 1000 && g_.AvgCount < a.Averages; ++guard) {
        simulationClock_.Advance(blockSeconds);
        cycle_.Step();
    }
    steps_.UpdateStepControls();
}

SimulatedJobResult HeadlessJob::Run() {
    MakeProject();
    // A trial weight of zero or less asks for the suggested one.
    const double weight = options_.trialWeight > 0
                              ? options_.trialWeight
                              : SuggestedTrialWeight(options_.rotor, options_.planes);
    cycle_.SwitchClicked();
    cycle_.StartTimerFired();
    // Waits for the first averaged block in steps of 0.01, at most 10 simulated seconds, and stops
    // early if the cycle is no longer busy.
    for (int guard = 0; guard < 1000 && cycle_.Busy() && g_.AvgCount == 0; ++guard) {
        simulationClock_.Advance(0.01);
        cycle_.Step();
    }
    steps_.InitGrid();

    // Every move forward waits for a complete average, as the "Begin Next Balance Step" button
    // does while acquisition is on; on a run row it writes that run first.
    SimulatedJobResult result;
    // With 2 planes NextStep runs 1 + 2 * 2 + 2 = 7 times and fills slots 0 to 3: initial, two
    // trials and trim.
    NextStep();  // writes the initial run
    for (int p = 1; p <= options_.planes; ++p) {
        g_.Log.Planes[p - 1].WeightMag[0] = float(weight);
        g_.Log.Planes[p - 1].WeightAngle[0] = 0;
        NextStep();  // to the trial run of plane p
        NextStep();  // writes it; then the next plane's weights, or the trial solution
    }
    // Validity and weights are taken now because the trim solution overwrites both.
    const bool trialValid = g_.SolutionValid != kFalse;
    result.trialSolution = Solution();
    NextStep();  // to the trim run, with the corrections mounted
    NextStep();  // writes it and computes the trim solution
    result.completed = trialValid && g_.SolutionValid != kFalse;
    result.trimSolution = Solution();

    for (int slot = 0; slot <= options_.planes + 1; ++slot) result.runs.push_back(Readings(slot));
    const double initial = RmsAmplitude(0);
    // A drop from 10 to 2 gives 0.8, and a rise gives a negative value. With no initial vibration
    // the field is left as it was.
    if (initial > 0) result.reduction = 1 - RmsAmplitude(options_.planes + 1) / initial;
    cycle_.SwitchClicked();
    // Lets the switched-off cycle finish, without moving the simulator's clock.
    for (int guard = 0; guard < 1000 && cycle_.Busy(); ++guard) cycle_.Step();
    result.messages = messages_.texts;
    return result;
}

std::vector<JobPlaneResult> HeadlessJob::Solution() {
    BalanceCalcs& calcs = calcs_;
    // Brings the split weights in line with the present corrections. After a failed solve the
    // values may be from an earlier one, so read them together with the completed flag.
    calcs.SplitFixedPlanes();
    std::vector<JobPlaneResult> planes;
    for (int p = 0; p < options_.planes; ++p) {
        planes.push_back({calcs.CorrectionWeights[p], g_.Setup.Planes.LocationMode[p] != 0,
                          calcs.SplitWeightsLow[p], calcs.SplitWeightsHigh[p]});
    }
    return planes;
}

JobRun HeadlessJob::Readings(int slot) const {
    JobRun run{slot, g_.Log.Runs[slot].Speed, {}, {}};
    // Channels are numbered from 1, the run arrays from 0. Values are listed in the order of
    // ResponseChannels.
    for (int16_t channel : g_.ResponseChannels) {
        run.amp1x.push_back(g_.Log.Runs[slot].Amp1x[channel - 1]);
        run.phase1x.push_back(g_.Log.Runs[slot].Phase1x[channel - 1]);
    }
    return run;
}

// Root mean square over the response channels: amplitudes 3 and 4 give sqrt(25 / 2), about 3.54.
// Without channels it is 0, which also makes Run skip the reduction.
double HeadlessJob::RmsAmplitude(int slot) const {
    double sum = 0;
    for (int16_t channel : g_.ResponseChannels) {
        const double a = g_.Log.Runs[slot].Amp1x[channel - 1];
        sum += a * a;
    }
    return g_.ResponseChannels.empty() ? 0 : std::sqrt(sum / double(g_.ResponseChannels.size()));
}

}  // namespace

SimulatedJobResult RunSimulatedJob(const SimulatedJobOptions& options, FileSystem& fs,
                                   const Clock& clock) {
    HeadlessJob job(options, fs, clock);
    return job.Run();
}

}  // namespace veltrim
