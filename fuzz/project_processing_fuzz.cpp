// Past the reader: a project the reader accepts goes through what a balancing job does with it.
// The simulated analyzer, carrying the project's trial weights, delivers a few blocks that the
// acquisition cycle hands to block processing; then the trial and the trim solution and the
// results report. (Saving is the project reader target's part.) The program reports the faults
// of that arithmetic as messages; what this target finds are the ones it does not: an escaping
// exception, a crash, undefined behaviour under the sanitizers.

#include "balance/balance_report.h"
#include "job/balancing_job.h"
#include "reader_fuzz.h"

namespace {

using namespace veltrim;

// The built-in rotor without its noise, which would cost more time than it finds faults.
RotorModel QuietRotor() {
    RotorModel rotor = BuiltInRotor();
    for (ChannelResponse& channel : rotor.Channels) channel.NoiseRms = 0;
    return rotor;
}

struct JobFixture {
    JobFixture() { job.Globals().ProjectPath = "/data/job"; }
    fuzz::MemoryFileSystem fs;
    fuzz::NoMessages messages;
    fuzz::FixedClock clock;
    JobView view;
    VirtualClock simulationClock;
    BalancingJob job{
        fs, messages, clock, view, {AnalyzerKind::Simulated, QuietRotor(), {}}, simulationClock};
};

constexpr int kBlocks = 2;

// As the program takes blocks: switch on, the start timer, then the cycle's steps with the
// simulator's clock a block further each time, until the blocks are processed or the cycle has
// given up.
void Acquire(JobFixture& f) {
    GlobalValues& g = f.job.Globals();
    AcquisitionCycle& cycle = f.job.Cycle();
    const double blockSeconds =
        g.Setup.Analyzer.BlockSize / (2.56 * g.Setup.Analyzer.AnalysisFrequency);
    cycle.SwitchClicked();
    cycle.StartTimerFired();
    int processed = 0;
    for (int step = 0; step < 100 && cycle.Busy() && processed < kBlocks; ++step) {
        f.simulationClock.Advance(blockSeconds);
        cycle.Step();
        if (f.job.DisplayTick()) ++processed;
    }
    f.job.StopAcquisition();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JobFixture f;
    f.fs.files["/data/job.vtm"].assign(data, data + size);
    ProjectFiles& files = f.job.Files();
    if (files.ReadProject(kAllParts) != ReadResult::Read) return 0;
    GlobalValues& g = f.job.Globals();
    // The block size is one of five values the reader checks; the smallest leaves the fuzzer's
    // time to the values it does not check.
    g.Setup.Analyzer.BlockSize = 512;
    g.RecomputeDerived();
    g.ResizeBuffers(f.messages);
    Acquire(f);
    f.job.Solve(false);
    f.job.Solve(true);
    WriteBalanceReport(f.fs, "/data/job.rpt", g, f.job.Calcs(), 45000.5);
    return 0;
}
