// The rotor data file of ProjectFiles: read and saved beside the project, as its window layout is.

#include "core/project_files.h"

namespace veltrim {
namespace {

bool HoldsAnything(const RotorDataFile& data) {
    if (data.rotor || !data.parties.Empty()) return true;
    for (const RunRecord& run : data.runs) {
        if (run.stamp) return true;
    }
    for (const RunSpread& run : data.spreads) {
        for (const OneXSpread& spread : run) {
            if (spread.Measured()) return true;
        }
    }
    return false;
}

}  // namespace

void ProjectFiles::ForgetRotorData() {
    g_.Rotor.reset();
    g_.Parties = {};
    g_.Spreads = {};
    g_.RecordedSpreads = {};
    g_.TakenRuns = {};
    g_.RecordedRuns = {};
    rotorDataRefused_ = false;
}

bool ProjectFiles::SaveRotorData() {
    if (ReadOnly() || g_.ShuttingDown) return false;
    // A refused file is kept as it is: what it would have held is not saved.
    if (rotorDataRefused_) {
        saveIncomplete_ = true;
        return false;
    }
    RotorDataFile data;
    data.rotor = g_.Rotor;
    data.parties = g_.Parties;
    data.spreads = SpreadsOfRecordedRuns(g_);
    data.runs = RecordsOfRecordedRuns(g_, data.spreads);
    const std::string file = RotorFile();
    // A project that never had rotor data, spreads or run records gets no file.
    if (!HoldsAnything(data) && !fs_.Exists(file)) return true;
    const std::string text = RotorDataFileText(data);
    if (!SaveWhole(file, std::vector<uint8_t>(text.begin(), text.end()))) return false;
    g_.RecordedSpreads = data.spreads;
    g_.RecordedRuns = data.runs;
    return true;
}

ReadResult ProjectFiles::ReadRotorData() {
    const std::string file = RotorFile();
    if (!fs_.Exists(file)) return ReadResult::Missing;
    uint64_t size = 0;
    std::vector<uint8_t> bytes;
    FsStatus status = fs_.Size(file, size);
    if (status.Ok() && size > kMaxRotorDataFileBytes) {
        status.error = "The file is over 1 MiB.";
    } else if (status.Ok()) {
        status = fs_.ReadRange(file, 0, size, bytes);
    }
    std::string reason = status.error;
    std::optional<RotorDataFile> data;
    if (reason.empty()) {
        data = ParseRotorDataFile(std::string(bytes.begin(), bytes.end()), reason);
        if (!data) reason = "The rotor data are refused: " + reason + ".";
    }
    if (!data) {
        rotorDataRefused_ = true;
        ReportRefused(file, reason);
        return ReadResult::Refused;
    }
    g_.Rotor = data->rotor;
    g_.Parties = data->parties;
    g_.Spreads = data->spreads;
    g_.RecordedSpreads = data->spreads;
    g_.TakenRuns = data->runs;
    g_.RecordedRuns = data->runs;
    return ReadResult::Read;
}

}  // namespace veltrim
