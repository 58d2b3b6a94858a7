#pragma once

// The file beside a project that keeps its rotor data and the 1x spread of its written runs (see
// rotor_data.h) and the parties of its printed report, as JSON:
//     {"rotor": {"mass": 120, "mass_unit": "kg", "grade": 2.5, "service_speed_rpm": 1780,
//                "planes": [{"radius_mm": 150, "weight_unit": "g"},
//                           {"radius_mm": 152.4, "weight_unit": "oz", "radius_unit": "in"}],
//                "bearings": [400, 600], "alarm_limits": [0.1, 0.2]},
//      "report": {"customer": "Northfield Mills", "site": "Hall 2", "machine": "ID fan 3",
//                 "tag": "F-103", "technician": "J. Marsh"},
//      "spreads": [{"slot": 0, "channel": 2, "blocks": 8, "var_re": 1e-6, "var_im": 2e-6,
//                   "cov_re_im": 0, "amplitude": 0.21, "phase": 45}],
//      "runs": [{"slot": 0, "acquired_at": 46391.5127, "milliseconds": 512,
//                "last_block_number": 40,
//                "analyzer": {"kind": "sound", "device": "hw:1", "rate": 48000}}]}
// The rotor may hold its alarm limits alone: then mass, grade and planes are left out together.
// The radius is in mm whatever unit it was entered in; "radius_unit" is only there for inches.
// Each of the report's parties is optional.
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
    ReportParties parties;
    RunSpreads spreads{};  // spreads not Measured() are not in the file
    RunRecords runs{};     // records without a stamp are not in the file
    bool operator==(const RotorDataFile&) const = default;
};

std::string RotorDataPath(const std::string& projectPath);

// The file's text; every float reads back as the same float.
std::string RotorDataFileText(const RotorDataFile& data);

// Nothing, with `error` naming the field and what is wrong with it, when the text is refused.
std::optional<RotorDataFile> ParseRotorDataFile(const std::string& text, std::string& error);

// The largest number each field of the rotor data takes; the file, the command line and the
// configuration dialog refuse anything above (or not above 0) alike.
inline constexpr double kMaxRotorMass = 1e7;
inline constexpr double kMaxServiceSpeedRpm = 1e6;
inline constexpr double kMaxRadiusMm = 1e6;
inline constexpr double kMaxBearingDistance = 1e9;
inline constexpr double kMaxAlarmLimit = 1e9;
// Characters in each of the report's parties.
inline constexpr std::size_t kMaxPartyLength = 200;

// "" when `value` is above 0 and at most `largest`, else "must be above 0 and at most LARGEST".
std::string PositiveProblem(double value, double largest);

// The rotor data are whole and sensible: either the quality data (mass above 0, a grade of the
// standard's list, a radius above 0 for every plane, bearing distances above 0 and only for two
// planes) or none of them, each number within its largest, limits above 0, and something given.
// "" when they are, else why.
std::string RotorDataProblem(const RotorData& rotor);

// One party of the printed report (a customer's name, a tag, ...): "" when it is valid UTF-8 of
// at most kMaxPartyLength characters without line breaks, tabs or other control characters,
// else what is wrong ("must be ...").
std::string ReportPartyProblem(std::string_view text);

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
