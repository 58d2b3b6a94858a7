#pragma once

// What the project file's run log has no room for but a written run should carry: which analyzer
// took it, and the run's stamp, which ties that record and the run's 1x spreads (rotor_data.h)
// to the very run the project file holds. Both are kept in the rotor data file beside the
// project, which is saved after the project file: a save cut short between the two leaves
// records of an earlier run there, and the stamp tells them apart.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/dates.h"
#include "core/records.h"

namespace veltrim {

enum class RunAnalyzerKind { Simulated, Hardware, Sound, Recording };

// The analyzer that took a run: the simulated rotor, the Tavrix, a sound device (its PCM and the
// rate it captured at) or a recording (its file).
struct RunAnalyzer {
    RunAnalyzerKind kind = RunAnalyzerKind::Simulated;
    std::string source;  // the sound device's PCM or the recording's path; empty for the others
    int rate = 0;        // samples a second of a sound device; 0 when not known
    bool operator==(const RunAnalyzer&) const = default;
};

// A run's stamp, as its header carries it: the time its latest block came, to the millisecond,
// and the driver's number of that block. Acquisition sets it with every block, so a run taken
// again has another stamp; a run never acquired has none (AcquiredAt 0).
struct RunStamp {
    DayCount acquiredAt = 0;
    int32_t milliseconds = 0;
    int32_t lastBlockNumber = 0;
    bool operator==(const RunStamp&) const = default;
};

std::optional<RunStamp> StampOf(const RunHeader& header);

// What is kept of one run slot beside the project. A record without a stamp comes from a file
// written before runs were stamped; it holds no analyzer.
struct RunRecord {
    std::optional<RunStamp> stamp;
    std::optional<RunAnalyzer> analyzer;
    bool operator==(const RunRecord&) const = default;

    // Whether what was kept with this record belongs to the run `header` heads now: the same
    // stamp, or no stamp to tell (an older file), so that only the readings can tell.
    bool MayBelongTo(const RunHeader& header) const { return !stamp || stamp == StampOf(header); }
    // The analyzer of the run `header` heads, when this record is that run's.
    std::optional<RunAnalyzer> AnalyzerOf(const RunHeader& header) const {
        return stamp && stamp == StampOf(header) ? analyzer : std::nullopt;
    }
};

using RunRecords = std::array<RunRecord, kRunSlots>;

// "Simulated rotor", "Tavrix analyzer", "Sound device hw:1 at 48000 Hz", "Recording fan.flac";
// "not recorded" for none.
std::string RunAnalyzerText(const std::optional<RunAnalyzer>& analyzer);

// The names of the kinds in the rotor data file: "simulated", "hardware", "sound", "recording".
const char* RunAnalyzerKindName(RunAnalyzerKind kind);
std::optional<RunAnalyzerKind> RunAnalyzerKindNamed(const std::string& name);

}  // namespace veltrim
