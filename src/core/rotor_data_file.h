#pragma once

// The file beside a project that keeps its rotor data and the 1x spread of its written runs (see
// rotor_data.h), as JSON:
//     {"rotor": {"mass": 120, "mass_unit": "kg", "grade": 2.5, "service_speed_rpm": 1780,
//                "planes": [{"radius_mm": 150, "weight_unit": "g"}],
//                "bearings": [400, 600], "alarm_limits": [0.1, 0.2]},
//      "spreads": [{"slot": 0, "channel": 2, "blocks": 8, "var_re": 1e-6, "var_im": 2e-6,
//                   "cov_re_im": 0, "amplitude": 0.21, "phase": 45}],
//      "runs": [{"slot": 0, "acquired_at": 46391.5127, "milliseconds": 512,
//                "last_block_number": 40,
//                "analyzer": {"kind": "sound", "device": "hw:1", "rate": 48000}}]}
// A run's entry in "runs" ties its spreads and its analyzer to the run by the run's stamp; a file
// without "runs" (written before runs were stamped) ties spreads by their readings alone.

#include <optional>
#include <string>

#include "core/global_values.h"
#include "core/rotor_data.h"

namespace veltrim {

inline constexpr std::size_t kMaxRotorDataFileBytes = 1 << 20;

struct RotorDataFile {
    std::optional<RotorData> rotor;
    RunSpreads spreads{};  // spreads not Measured() are not in the file
    RunRecords runs{};     // records without a stamp are not in the file
    bool operator==(const RotorDataFile&) const = default;
};

std::string RotorDataPath(const std::string& projectPath);

// The file's text; every float reads back as the same float.
std::string RotorDataFileText(const RotorDataFile& data);

// Nothing, with `error` naming the field and what is wrong with it, when the text is refused.
std::optional<RotorDataFile> ParseRotorDataFile(const std::string& text, std::string& error);

// The rotor data are whole and sensible: mass above 0, a grade of the standard's list, a radius
// above 0 for every plane, bearing distances above 0, limits above 0. "" when they are, else why.
std::string RotorDataProblem(const RotorData& rotor);

// The spreads to keep with the runs the project file holds: for each run and channel, the spread
// of the reading acquisition took when it is that reading's, else the one kept before when that
// one still is.
RunSpreads SpreadsOfRecordedRuns(const GlobalValues& g);

// The spread of the reading run `slot` holds now on `channel` (1-based): the one acquisition
// measured, or the one the file kept; nothing when the reading was typed or never spread, or the
// spread was kept with another run's stamp.
std::optional<OneXSpread> SpreadOfReading(const GlobalValues& g, int slot, int channel);

// The records to keep with the runs the project file holds: each acquired run's stamp, with the
// analyzer that took it when that is known, for the runs that have an analyzer or a spread kept.
RunRecords RecordsOfRecordedRuns(const GlobalValues& g, const RunSpreads& keptSpreads);

// The analyzer that took the run `slot` holds now; nothing when it is not recorded.
std::optional<RunAnalyzer> AnalyzerOfRun(const GlobalValues& g, int slot);

}  // namespace veltrim
