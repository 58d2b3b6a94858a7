#include "job/runout_snapshot.h"

namespace veltrim {
namespace {

// The run slot comes from a file; a value outside the slots must not reach the arrays.
bool CurrentRunIsASlot(const GlobalValues& g) {
    return g.CurrentRun() >= 0 && g.CurrentRun() < kRunSlots;
}

}  // namespace

bool SaveSnapshot(ProjectFiles& files) {
    GlobalValues& g = files.Globals();
    if (!CurrentRunIsASlot(g)) return false;
    // A snapshot writes the readings acquisition is putting into the run.
    if (g.Acq.WritesRun) g.Live.Keep(g.CurrentRun());
    return files.SaveProject(kRunLogPart);
}

bool SaveRunoutReference(GlobalValues& g, ProjectFiles& files) {
    if (!CurrentRunIsASlot(g)) return false;
    const BalanceRun& run = g.Log.Runs[g.CurrentRun()];
    ChannelConfig& channels = g.Setup.Channels;
    // The reading as measured: with correction on, the run's 1x already has the old reference
    // taken off it.
    for (int i = 0; i < kChannels; ++i) {
        const int16_t type = channels.ChannelType[i];
        if (type == kTach || type == kUnused) continue;
        channels.RunoutAmplitude[i] = run.Amp1xMeasured[i];
        channels.RunoutPhase[i] = run.Phase1xMeasured[i];
    }
    return files.SaveProject(kSetupPart);
}

bool ToggleRunout(GlobalValues& g) {
    g.Acq.RunoutOn = !g.Acq.RunoutOn;
    return g.Acq.RunoutOn;
}

}  // namespace veltrim
