#pragma once

#include <array>

#include "core/records.h"

namespace veltrim {

struct GlobalValues;

// The readings acquisition writes into a run slot before the operator writes that run. The
// project file keeps the operator's record only: a slot holding live readings is saved as it was
// before acquisition began writing into it, and its step is not complete. So readings nobody
// wrote never come back as a finished run after a restart.
class LiveReadings {
  public:
    bool Holds(int slot) const { return InRange(slot) && live_[Index(slot)]; }
    // What the slot holds now is the record: the operator wrote the run, typed into it or
    // cleared it.
    void Keep(int slot) {
        if (InRange(slot)) live_[Index(slot)] = false;
    }
    void KeepAll() { live_.fill(false); }

    // Acquisition is about to write into `slot`: the first time since the slot was last kept,
    // its record is set aside.
    void Begin(int slot, const BalanceRun& run, const RunHeader& header);
    const BalanceRun& RecordedRun(int slot) const { return recordedRun_[Index(slot)]; }
    const RunHeader& RecordedHeader(int slot) const { return recordedHeader_[Index(slot)]; }

  private:
    static bool InRange(int slot) { return slot >= 0 && slot < kRunSlots; }
    static std::size_t Index(int slot) { return static_cast<std::size_t>(slot); }

    std::array<bool, kRunSlots> live_{};
    std::array<BalanceRun, kRunSlots> recordedRun_{};
    std::array<RunHeader, kRunSlots> recordedHeader_{};
};

// Processing writes into the current run slot (the step takes a run): its record is set aside
// first.
void BeginLiveReadings(GlobalValues& g);

// The run log as the operator recorded it: every slot holding live readings as it was before.
RunLog RecordedRunLog(const GlobalValues& g);

// Run `slot` holds readings with a speed that the operator wrote, not ones acquisition has just
// put there unwritten.
bool RunWritten(const GlobalValues& g, int slot);

}  // namespace veltrim
