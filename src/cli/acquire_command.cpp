// The acquire command: the acquisition cycle on a chosen analyzer, from switching on to the
// analyzer's release, until the blocks asked for are averaged into a run.

#include <chrono>
#include <thread>

#include "acquisition/block_processor.h"
#include "acquisition/capture_pacing.h"
#include "acquisition/fft_plan.h"
#include "cli/commands.h"
#include "cli/run_output.h"
#include "cli/session.h"

namespace veltrim::cli {
namespace {

// The run as it stood after the last block: stopping the cycle clears the run's working arrays,
// which the program's operator would have written before switching off.
struct RunSnapshot {
    BalanceRun run;
    RunHeader header;
    std::vector<float> timeBlock;

    void Take(const GlobalValues& g) {
        run = g.Log.Runs[g.Log.CurrentRun];
        header = g.Log.RunHeaders[g.Log.CurrentRun];
        timeBlock = g.TimeBlock;
    }
    void Restore(GlobalValues& g) const {
        g.Log.Runs[g.Log.CurrentRun] = run;
        g.Log.RunHeaders[g.Log.CurrentRun] = header;
        g.TimeBlock = timeBlock;
    }
};

}  // namespace

int Commands::Acquire(const AcquireRequest& request) {
    std::string error;
    const std::optional<AnalyzerChoice> choice = ParseAnalyzerOption(request.analyzer, error);
    std::optional<ChannelMap> map = ChannelMap{};
    if (choice && !request.channelMap.empty()) map = ParseChannelMap(request.channelMap, error);
    std::optional<AcCoupling> coupling = AcCoupling{};
    if (choice && map && !request.coupling.empty()) {
        coupling = ParseCouplingOption(request.coupling, error);
    }
    if (!choice || !map || !coupling) {
        err_ << error << '\n';
        return 2;
    }
    if (request.slot && (*request.slot < 0 || *request.slot >= kRunSlots)) {
        err_ << "The run slot " << *request.slot << " is outside 0 to " << kRunSlots - 1 << ".\n";
        return 2;
    }
    // The blocks asked for are averaged into the run, so there can be no more of them than the
    // averaging holds.
    if (request.blocks && (*request.blocks < 1 || *request.blocks > BlockProcessor::kRingSlots)) {
        err_ << "The number of blocks must be 1 to " << BlockProcessor::kRingSlots << ".\n";
        return 2;
    }
    AnalyzerSetup setup{choice->kind, BuiltInRotor(), choice->stream};
    setup.stream.map = *map;
    setup.stream.coupling = *coupling;
    Session s(request.project, err_, fileSystem_, setup);
    // Held from the read to the save, as process --write holds it.
    if (request.write && !s.HoldForWriting()) return 1;
    if (!LoadForAcquisition(s)) return 1;
    GlobalValues& g = s.globals;
    if (request.slot) g.Log.CurrentRun = int16_t(*request.slot);
    const int wanted = request.blocks.value_or(g.Setup.Analyzer.Averages);
    // For this session only (the setup is not saved): the run, its speed range and its 1x
    // spread then hold every block acquired, not the project's last few.
    g.Setup.Analyzer.Averages = int16_t(wanted);
    const double blockSeconds =
        g.Setup.Analyzer.BlockSize / (2.56 * g.Setup.Analyzer.AnalysisFrequency);
    // The simulated rotor and a recording run on the session's virtual clock, as fast as they
    // are read; a sound device or the hardware give blocks in their own time.
    const bool virtualTime =
        choice->kind == AnalyzerKind::Simulated || choice->kind == AnalyzerKind::Recording;

    s.job.Processor().KeepFftPlansIn(FftWisdomFolder(g.DataFolder));
    AcquisitionCycle& cycle = s.job.Cycle();
    cycle.SwitchClicked();
    // The command names the slot it reads into, as process does: whatever the step at the
    // cursor, and written or not (it is saved only with --write), the blocks go into that slot.
    g.Acq.WritesRun = true;
    cycle.StartTimerFired();
    int processed = 0;
    RunSnapshot snapshot;
    while (cycle.Busy()) {
        g.Acq.TimeSnapshotDue = true;  // every block keeps its time data: the run has the last
        cycle.Step();
        if (g.Acq.NewData) {
            g.Acq.NewData = false;
            if (processed < wanted && ++processed == wanted) {
                snapshot.Take(g);
                cycle.SwitchClicked();  // off: the cycle stops and releases the analyzer
            }
        } else if (virtualTime) {
            s.simulationClock.Advance(blockSeconds / 4);
        } else {
            // A block comes every block length: looking for it every 2 ms cost more than the
            // processing itself.
            std::this_thread::sleep_for(BlockPollInterval(blockSeconds));
        }
    }
    if (processed < wanted) {
        // The analyzer's own message is already on the error stream; the project is untouched.
        err_ << "Acquisition stopped after " << processed << " of " << wanted << " blocks.\n";
        return 1;
    }
    snapshot.Restore(g);
    return FinishRun(s, processed, request.write, request.json, out_);
}

}  // namespace veltrim::cli
