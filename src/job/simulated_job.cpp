#include "job/simulated_job.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "balance/one_shot_solution.h"
#include "balance/trial_adequacy.h"
#include "job/balancing_job.h"

namespace veltrim {
namespace {

constexpr double kTrialWeightMargin = 1.5;  // the default trial weight against the least one
constexpr double kRiskyShare = 0.8;         // the most it may be of the least risky weight

struct KeptMessages : MessageSink {
    void Show(const std::string& text, const std::string&, MessageIcon) override {
        texts.push_back(text);
    }
    std::vector<std::string> texts;
};

// The operator's side of the job without windows: the commands behave as their buttons do.
class HeadlessJob {
  public:
    HeadlessJob(const SimulatedJobOptions& options, FileSystem& fs, const Clock& clock)
        : options_(options),
          job_(fs, messages_, clock, view_, {AnalyzerKind::Simulated, options.rotor, {}},
               simulationClock_),
          g_(job_.Globals()),
          cycle_(job_.Cycle()),
          steps_(job_.Steps()) {}

    SimulatedJobResult Run();

  private:
    void StartAcquisition();
    SimulatedJobResult RunOneShot(const StoredCoefficients& stored);
    void StopAcquisition(SimulatedJobResult& result, std::vector<int> slots);
    void MakeProject();
    void Acquire();
    void NextStep() {
        Acquire();
        steps_.Act(StepAction::NextStep);
    }
    std::vector<JobPlaneResult> Solution();
    JobRun Readings(int slot) const;
    double RmsAmplitude(int slot) const;

    const SimulatedJobOptions& options_;
    KeptMessages messages_;
    JobView view_;  // nothing to show
    VirtualClock simulationClock_;
    BalancingJob job_;
    GlobalValues& g_;
    AcquisitionCycle& cycle_;
    StepSequence& steps_;
};

void HeadlessJob::MakeProject() {
    g_.ProjectPath = options_.projectPath;
    g_.MakeNewProject();
    for (int channel = 2; channel <= options_.responses + 1; ++channel) {
        g_.SetChannelType(channel, kAccelerometer);
    }
    g_.Log.PlaneCount = int16_t(options_.planes);
    g_.Log.ResponseCount = int16_t(options_.responses);
    g_.Setup.Analyzer.Averages = 4;
    for (PlaneTrialWeights& plane : g_.Log.Planes)
        plane.KeepTrialWeights = options_.keep ? kTrue : kFalse;
    if (options_.fixedPlane >= 1 && options_.fixedPlane <= options_.planes) {
        const std::size_t p = std::size_t(options_.fixedPlane - 1);
        g_.Setup.Planes.LocationMode[p] = 1;
        g_.Setup.Planes.LocationCount[p] = options_.fixedPositions;
        g_.Setup.Planes.StartAngle[p] = 0;
    }
    g_.RecomputeDerived();
    g_.ResizeBuffers(messages_);
    job_.Files().SaveProject(kAllParts);
}

// A fresh, complete average of the rotor as it is now.
void HeadlessJob::Acquire() {
    if (!g_.Acq.AcqRunning) cycle_.PauseContinue();
    const AnalyzerConfig& a = g_.Setup.Analyzer;
    const double blockSeconds = a.BlockSize / (2.56 * a.AnalysisFrequency);
    g_.Acq.RestartAverage();
    for (int guard = 0; guard < 1000 && g_.Acq.AvgCount < a.Averages; ++guard) {
        simulationClock_.Advance(blockSeconds);
        cycle_.Step();
    }
    steps_.UpdateStepControls();
}

void HeadlessJob::StartAcquisition() {
    cycle_.SwitchClicked();
    cycle_.StartTimerFired();
    for (int guard = 0; guard < 1000 && cycle_.Busy() && g_.Acq.AvgCount == 0; ++guard) {
        simulationClock_.Advance(0.01);
        cycle_.Step();
    }
    steps_.InitGrid();
}

// The readings of the given run slots, the reduction from the initial run to the last of them,
// then acquisition switched off.
void HeadlessJob::StopAcquisition(SimulatedJobResult& result, std::vector<int> slots) {
    for (int slot : slots) result.runs.push_back(Readings(slot));
    const double initial = RmsAmplitude(0);
    if (initial > 0) result.reduction = 1 - RmsAmplitude(slots.back()) / initial;
    cycle_.SwitchClicked();
    for (int guard = 0; guard < 1000 && cycle_.Busy(); ++guard) cycle_.Step();
    result.messages = messages_.texts;
    result.saved = !job_.Files().SaveIncomplete();
}

SimulatedJobResult HeadlessJob::Run() {
    MakeProject();
    if (options_.oneShot) return RunOneShot(*options_.oneShot);
    StartAcquisition();

    // Every move forward waits for a complete average, as the "Begin Next Balance Step" button
    // does while acquisition is on; on a run row it writes that run first.
    SimulatedJobResult result;
    NextStep();  // writes the initial run
    for (int p = 1; p <= options_.planes; ++p) {
        const double weight =
            options_.trialWeight > 0 ? options_.trialWeight : DefaultTrialWeight(options_, p);
        g_.Log.Planes[p - 1].WeightMag[0] = float(weight);
        g_.Log.Planes[p - 1].WeightAngle[0] = 0;
        NextStep();  // to the trial run of plane p
        NextStep();  // writes it; then the next plane's weights, or the trial solution
    }
    const bool trialValid = g_.SolutionValid != kFalse;
    result.trialSolution = Solution();
    NextStep();  // to the trim run, with the corrections mounted
    NextStep();  // writes it and computes the trim solution
    result.completed = trialValid && g_.SolutionValid != kFalse;
    result.trimSolution = Solution();

    std::vector<int> slots;
    for (int slot = 0; slot <= options_.planes + 1; ++slot) slots.push_back(slot);
    StopAcquisition(result, slots);
    return result;
}

SimulatedJobResult HeadlessJob::RunOneShot(const StoredCoefficients& stored) {
    StartAcquisition();
    SimulatedJobResult result;
    NextStep();  // writes the initial run
    const bool valid = OneShotSolution(g_, job_.Calcs(), stored, messages_, steps_);
    result.trialSolution = Solution();
    const int trimSlot = options_.planes + 1;
    if (valid) {
        // Straight to the trim run, where the one-shot correction is mounted; it is written
        // without stepping on, since a trim solution would need the trial runs.
        steps_.GridClick(steps_.TrimRunRow());
        Acquire();
        steps_.mnuControl_Click(ControlMenuItem::SaveRun);
    }
    result.completed = valid && g_.Log.Runs[trimSlot].Speed > 0;
    StopAcquisition(result, {0, trimSlot});
    return result;
}

std::vector<JobPlaneResult> HeadlessJob::Solution() {
    const BalanceCalcs& calcs = job_.Calcs();
    std::vector<JobPlaneResult> planes;
    for (int p = 0; p < options_.planes; ++p) {
        planes.push_back({calcs.CorrectionWeights[p], g_.Setup.Planes.LocationMode[p] != 0,
                          calcs.SplitWeightsLow[p], calcs.SplitWeightsHigh[p]});
    }
    return planes;
}

JobRun HeadlessJob::Readings(int slot) const {
    JobRun run{slot, g_.Log.Runs[slot].Speed, {}, {}};
    for (int16_t channel : g_.ResponseChannels) {
        run.amp1x.push_back(g_.Log.Runs[slot].Amp1x[channel - 1]);
        run.phase1x.push_back(g_.Log.Runs[slot].Phase1x[channel - 1]);
    }
    return run;
}

double HeadlessJob::RmsAmplitude(int slot) const {
    double sum = 0;
    for (int16_t channel : g_.ResponseChannels) {
        const double a = g_.Log.Runs[slot].Amp1x[channel - 1];
        sum += a * a;
    }
    return g_.ResponseChannels.empty() ? 0 : std::sqrt(sum / double(g_.ResponseChannels.size()));
}

}  // namespace

double DefaultTrialWeight(const SimulatedJobOptions& options, int plane) {
    if (plane < 1 || plane > std::min(options.planes, kMaxPlanes)) return 0;
    // What is mounted for the run the trial run is judged against: the earlier planes' weights
    // when they stay on (each run then adds one plane's weight), nothing when they come off.
    PlaneWeights before;
    if (options.keep) {
        for (int p = 1; p < plane; ++p) {
            before[std::size_t(p - 1)].push_back({float(DefaultTrialWeight(options, p)), 0});
        }
    }
    PlaneWeights with = before;  // and a unit weight at 0 degrees on the plane
    with[std::size_t(plane - 1)].push_back({1, 0});
    double least = std::numeric_limits<double>::infinity();  // the least weight the rule passes
    double risky = std::numeric_limits<double>::infinity();  // the least one that is risky
    for (int c = kFirstResponseChannel; c < kFirstResponseChannel + options.responses; ++c) {
        const ComplexValue v0 = OneTimesVector(options.rotor, c, before);
        const ComplexValue v1 = OneTimesVector(options.rotor, c, with);
        const std::complex<double> reading(v0.re, v0.im);
        const std::complex<double> effect = std::complex<double>(v1.re, v1.im) - reading;
        if (std::abs(reading) == 0 || std::abs(effect) == 0) continue;
        least = std::min(least, AdequateTrialScale(reading, effect));
        risky = std::min(risky, kRiskyChangeTimes * std::abs(reading) / std::abs(effect));
    }
    if (!std::isfinite(least)) return SuggestedTrialWeight(options.rotor, options.planes);
    // Half as much again, so that the noise of a measured run cannot take it below the rule, but
    // well short of a risky weight.
    return std::max(least, std::min(kTrialWeightMargin * least, kRiskyShare * risky));
}

SimulatedJobResult RunSimulatedJob(const SimulatedJobOptions& options, FileSystem& fs,
                                   const Clock& clock) {
    HeadlessJob job(options, fs, clock);
    return job.Run();
}

}  // namespace veltrim
