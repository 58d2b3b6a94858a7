/*
 * Puts an analyzer record into words for the operator and for the rotor data file, and takes a
 * run's stamp from its header. RunRecord compares that stamp to decide whether a kept analyzer
 * still belongs to the run in a slot. Reading a kind's name searches the names used for writing
 * it, so the two directions cannot drift apart.
 */
#include "core/run_record.h"

namespace veltrim {
namespace {

// Either separator ends a folder, so "runs\old/fan.flac" gives "fan.flac"; a path without one
// comes back whole.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<RunStamp> StampOf(const RunHeader& header) {
    // Without this test, headers of runs never acquired could yield equal stamps and pass for the
    // same run.
    if (header.AcquiredAt == 0) return std::nullopt;
    return RunStamp{header.AcquiredAt, header.Milliseconds, header.LastBlockNumber};
}

std::string RunAnalyzerText(const std::optional<RunAnalyzer>& analyzer) {
    if (!analyzer) return "not recorded";
    switch (analyzer->kind) {
        case RunAnalyzerKind::Simulated:
            return "Simulated rotor";
        case RunAnalyzerKind::Hardware:
            return "Tavrix analyzer";
        case RunAnalyzerKind::Sound:
            return "Sound device " + analyzer->source +
                   (analyzer->rate > 0 ? " at " + std::to_string(analyzer->rate) + " Hz" : "");
        case RunAnalyzerKind::Recording:
            return "Recording " + FileName(analyzer->source);
    }
    return "not recorded";
}

const char* RunAnalyzerKindName(RunAnalyzerKind kind) {
    switch (kind) {
        case RunAnalyzerKind::Simulated:
            return "simulated";
        case RunAnalyzerKind::Hardware:
            return "hardware";
        case RunAnalyzerKind::Sound:
            return "sound";
        case RunAnalyzerKind::Recording:
            return "recording";
    }
    return "simulated";
}

std::optional<RunAnalyzerKind> RunAnalyzerKindNamed(const std::string& name) {
    // A new kind has to join this list as well as the switch above, or its name would not read
    // back.
    for (RunAnalyzerKind kind : {RunAnalyzerKind::Simulated, RunAnalyzerKind::Hardware,
                                 RunAnalyzerKind::Sound, RunAnalyzerKind::Recording}) {
        if (name == RunAnalyzerKindName(kind)) return kind;
    }
    return std::nullopt;
}

}  // namespace veltrim
