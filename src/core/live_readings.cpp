/*
 * Copies a run slot's record before acquisition overwrites it, and swaps the copies back in when
 * the recorded log is asked for.
 */
#include "core/live_readings.h"

#include "core/global_values.h"

namespace veltrim {

void LiveReadings::Begin(int slot, const BalanceRun& run, const RunHeader& header) {
    // A second call must not copy again, or live readings would replace the saved record.
    if (!InRange(slot) || live_[Index(slot)]) return;
    live_[Index(slot)] = true;
    recordedRun_[Index(slot)] = run;
    recordedHeader_[Index(slot)] = header;
}

void BeginLiveReadings(GlobalValues& g) {
    const int slot = g.CurrentRun();
    // Checked here because the indexing below happens before Begin tests the slot.
    if (!g.Acq.WritesRun || slot < 0 || slot >= kRunSlots) return;
    g.Live.Begin(slot, g.Log.Runs[std::size_t(slot)], g.Log.RunHeaders[std::size_t(slot)]);
}

RunLog RecordedRunLog(const GlobalValues& g) {
    RunLog log = g.Log;
    for (int slot = 0; slot < kRunSlots; ++slot) {
        if (!g.Live.Holds(slot)) continue;
        log.Runs[std::size_t(slot)] = g.Live.RecordedRun(slot);
        log.RunHeaders[std::size_t(slot)] = g.Live.RecordedHeader(slot);
    }
    return log;
}

bool RunWritten(const GlobalValues& g, int slot) {
    // `slot` must be in range here: Runs is indexed before Holds checks it.
    return g.Log.Runs[std::size_t(slot)].Speed > 0 && !g.Live.Holds(slot);
}

}  // namespace veltrim
