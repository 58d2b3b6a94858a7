/*
 * Moves the project, window layout and settings records between the shared GlobalValues and their
 * files, turning them to and from bytes with the record codec. The project file is treated as
 * records at fixed offsets, so a save passes a base file plus the patches to lay over it, while
 * the layout and settings files are written whole from byte 0. Reads check the bytes first and
 * report a refusal through the message sink. Project and layout file names are derived from
 * g_.ProjectPath at each call, so that path has to be set before either is read or saved. The
 * read-only reason stops project and layout saves, and ShuttingDown turns project and settings
 * saves into successes that write nothing.
 */
#include "core/project_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/byte_stream.h"
#include "core/record_codec.h"
#include "core/version.h"

namespace veltrim {
namespace {

// The oldest settings generation: 8 leading bytes and five variable-length texts.
constexpr uint64_t kOldestSettingsMaxBytes = 8 + kRecentProjects * (2 + 0xFFFF);

// Gives exactly `count` floats as bytes whatever the buffer holds: missing samples become zeros
// and surplus ones are left out. With count 4 and 3 samples, the result is 16 bytes, the last 4 of
// them zero.
std::vector<uint8_t> TimeBlockBytes(const std::vector<float>& samples, std::size_t count) {
    std::vector<uint8_t> bytes(count * sizeof(float), 0);
    const std::size_t copied = std::min(count, samples.size());
    if (copied > 0) std::memcpy(bytes.data(), samples.data(), copied * sizeof(float));
    return bytes;
}

}  // namespace

// Without `withSavedAt`, the SavedAt already in the stamp stays as it was; the run log is stamped
// that way.
void ProjectFiles::Stamp(VersionStamp& stamp, bool withSavedAt) const {
    stamp.Major = ProgramVersion::Major;
    stamp.Minor = ProgramVersion::Minor;
    stamp.Revision = ProgramVersion::Revision;
    if (withSavedAt) stamp.SavedAt = clock_.Now();
}

void ProjectFiles::ReportRefused(const std::string& file, const std::string& reason) {
    messages_.Show("Unable to read " + file + ".\n" + reason, "Veltrim", MessageIcon::Critical);
}

// The flag is set here and never cleared in these functions, so one failed save marks the whole
// session even when a later save succeeds.
void ProjectFiles::ReportSaveFailure(const std::string& file, const SaveStatus& status) {
    saveIncomplete_ = true;
    messages_.Show("Unable to save " + file + ".\n" + status.error +
                       (status.previousKept ? "\nThe previous file is kept." : ""),
                   "Veltrim", MessageIcon::Critical);
}

// The empty base name and the single patch at offset 0 make the new contents consist of `bytes`
// alone.
bool ProjectFiles::SaveWhole(const std::string& file, std::vector<uint8_t> bytes) {
    const SaveStatus status = SaveFileAtomically(fs_, file, "", {{0, std::move(bytes)}});
    if (!status.Ok()) ReportSaveFailure(file, status);
    return status.Ok();
}

bool ProjectFiles::SaveProject(int part) { return SaveProjectOver(ProjectFile(), part); }

bool ProjectFiles::SaveProjectFrom(const std::string& baseFile) {
    return SaveProjectOver(baseFile, kAllParts);
}

// Both project saves end here. `base` supplies the bytes that no patch covers: the project file
// itself for an ordinary save, another file when a new project is made from it.
bool ProjectFiles::SaveProjectOver(const std::string& base, int part) {
    // Checked before the read-only test, so during shutdown a read-only project gives neither a
    // message nor an incomplete mark.
    if (g_.ShuttingDown) return true;
    if (ReadOnly()) {
        messages_.Show("Unable to save " + ProjectFile() +
                           ".\nThe project was opened read-only: " + readOnlyReason_,
                       "Veltrim", MessageIcon::Exclamation);
        saveIncomplete_ = true;
        return false;
    }
    std::vector<FilePatch> patches;
    if (part == kAllParts || part == kSetupPart) {
        // Stamping comes before encoding because the stamp is part of the bytes written.
        Stamp(g_.Setup.Stamp, true);
        // The run log starts at kRunLogOffset, so a longer setup would run into it. A setup that
        // ends exactly there still fits.
        if (ProjectSetupSize(g_.Setup) > kRunLogOffset) {
            SaveStatus tooLong;
            tooLong.error = "The unit labels are too long to fit the project file.";
            // The "previous file is kept" line is added only if there is a file to keep; a new
            // project has none.
            tooLong.previousKept = fs_.Exists(ProjectFile());
            ReportSaveFailure(ProjectFile(), tooLong);
            return false;
        }
        patches.push_back({0, EncodeProjectSetup(g_.Setup)});
    }
    if (part == kAllParts || part == kRunLogPart) {
        Stamp(g_.Log.Stamp, false);
        // Readings nobody wrote are not saved: the run's record and its time block stay as the
        // file has them.
        const bool liveRun = g_.Live.Holds(g_.Log.CurrentRun);
        RunHeader& header = g_.Log.RunHeaders[g_.Log.CurrentRun];
        const std::size_t samples = std::size_t(g_.Setup.Analyzer.BlockSize) * kChannels;
        // Position and length are set before the log is encoded, so that the header written
        // matches the block written. TimeBlockPos counts from 1: with BlockSize 1024 the length is
        // 32768, and run 2 gets kTimeBlocksOffset + 65537. The patch below takes the 1 off again,
        // since patch offsets count from 0.
        if (!liveRun) {
            header.TimeBlockLen = g_.Setup.Analyzer.BlockSize * 4 * 8;
            header.TimeBlockPos = kTimeBlocksOffset + 1 + g_.Log.CurrentRun * header.TimeBlockLen;
        }
        patches.push_back({kRunLogOffset, EncodeRunLog(RecordedRunLog(g_))});
        if (!liveRun) {
            patches.push_back(
                {uint64_t(header.TimeBlockPos - 1), TimeBlockBytes(g_.TimeBlock, samples)});
        }
    }
    const SaveStatus status = SaveFileAtomically(fs_, ProjectFile(), base, patches);
    if (!status.Ok()) ReportSaveFailure(ProjectFile(), status);
    // The spreads belong to the runs just written.
    if (status.Ok() && part != kSetupPart) SaveRotorData();
    // The result speaks for the project file alone; what SaveRotorData returns is not part of it.
    return status.Ok();
}

// Decodes into local records and moves them into g_ only after every wanted one has passed, so a
// bad run log cannot leave a new setup beside an old log. The time blocks are not read here.
ReadResult ProjectFiles::ReadProjectFile(const std::string& file, int part, bool apply) {
    if (!fs_.Exists(file)) return ReadResult::Missing;
    std::vector<uint8_t> bytes;
    if (FsStatus status = fs_.ReadRange(file, 0, kRunLogOffset + kRunLogBytes, bytes);
        !status.Ok()) {
        ReportRefused(file, status.error);
        return ReadResult::Refused;
    }
    // The first record is checked whichever part is wanted: it tells an older generation apart.
    ProjectSetup setup;
    RunLog log;
    std::string reason = DecodeProjectSetup(bytes, setup);
    if (reason.empty() && part != kSetupPart) {
        const std::span<const uint8_t> all(bytes);
        // An offset past the end of a span is undefined, so it is capped at the size: a file that
        // ends before the run log hands the decoder an empty span.
        reason = DecodeRunLog(all.subspan(std::min<std::size_t>(kRunLogOffset, all.size())), log);
    }
    if (!reason.empty()) {
        ReportRefused(file, reason);
        return ReadResult::Refused;
    }
    if (apply) {
        if (part != kRunLogPart) g_.Setup = std::move(setup);
        if (part != kSetupPart) {
            g_.Log = std::move(log);
            g_.Live.KeepAll();  // what the file holds is the record
        }
    }
    return ReadResult::Read;
}

ReadResult ProjectFiles::ReadProject(int part) {
    return ReadProjectFile(ProjectFile(), part, true);
}

// With `apply` false nothing in g_ changes, but a refusal is still shown to the operator.
ReadResult ProjectFiles::CheckProjectFile(const std::string& projectFile) {
    return ReadProjectFile(projectFile, kAllParts, false);
}

// An empty patch list leaves the base file's bytes as they are, which makes the save a plain copy.
bool ProjectFiles::CopyFile(const std::string& from, const std::string& to) {
    const SaveStatus status = SaveFileAtomically(fs_, to, from, {});
    if (!status.Ok()) ReportSaveFailure(to, status);
    return status.Ok();
}

bool ProjectFiles::SaveLayout() {
    // Refused without a message and without marking the save as incomplete, unlike a project save.
    if (ReadOnly()) return false;
    Stamp(g_.Layout.Stamp, true);
    return SaveWhole(LayoutFile(), EncodeWindowLayout(g_.Layout));
}

ReadResult ProjectFiles::ReadLayout() {
    const std::string file = LayoutFile();
    if (!fs_.Exists(file)) {
        g_.Layout = DefaultWindowLayout();
        return ReadResult::Missing;
    }
    std::vector<uint8_t> bytes;
    uint64_t size = 0;
    FsStatus status = fs_.Size(file, size);
    // Asks for one byte more than a layout holds, so that an overlong file does not look like a
    // whole one. If the file is longer still, `size` exceeds what was read and the refusal names
    // the real length.
    if (status.Ok()) status = fs_.ReadRange(file, 0, kWindowLayoutBytes + 1, bytes);
    std::string reason = status.error;
    if (status.Ok()) {
        reason = size > bytes.size() ? LengthReason("window layout file", size, kWindowLayoutBytes)
                                     : DecodeWindowLayout(bytes, g_.Layout);
    }
    if (reason.empty()) return ReadResult::Read;
    ReportRefused(file, reason);
    return ReadResult::Refused;
}

// Does not look at ReadOnly itself; PushRecentProject makes that test before calling.
bool ProjectFiles::SaveSettings() {
    if (g_.ShuttingDown) return true;
    Stamp(g_.Settings.Stamp, true);
    return SaveWhole(g_.SettingsPath(), EncodeAppSettings(g_.Settings));
}

// Tells the file's generation from its leading version numbers, then decodes it as one of three
// forms: the oldest list of paths, the current settings, or a window layout with the last project
// in it.
ReadResult ProjectFiles::ReadSettings() {
    const std::string file = g_.SettingsPath();
    if (!fs_.Exists(file)) {
        for (auto& recent : g_.Settings.RecentProjects) recent = FixedText<255>();
        return ReadResult::Missing;
    }
    std::vector<uint8_t> bytes;
    uint64_t size = 0;
    FsStatus status = fs_.Size(file, size);
    if (status.Ok()) status = fs_.ReadRange(file, 0, kOldestSettingsMaxBytes + 1, bytes);
    if (!status.Ok() || bytes.size() < 6) {
        ReportRefused(file, status.Ok() ? "The file ends before its version stamp." : status.error);
        return ReadResult::Refused;
    }
    VersionStamp stamp;
    ByteReader stampReader(bytes);
    stampReader(stamp.Major);
    stampReader(stamp.Minor);
    stampReader(stamp.Revision);
    // Major 3 and minor 1 give 301; major 10 and minor 1 give 1001.
    const int version = std::abs(int(stamp.Major)) * 100 + std::abs(int(stamp.Minor));

    // Has to be tested before the comparison with 301 below, which these larger values would pass
    // too.
    if (version > 1000) {
        ByteReader reader(bytes);
        std::array<uint8_t, 8> leading{};
        std::array<std::string, kRecentProjects> paths;
        reader(leading);
        reader(paths);
        if (!reader.Ok() || bytes.size() > kOldestSettingsMaxBytes) {
            ReportRefused(file, "The recent-project list of the older settings file is damaged.");
            return ReadResult::Refused;
        }
        // With a blank first path, the recent list in memory stays as it was and the file is not
        // rewritten.
        if (!paths[0].empty()) {
            for (int i = 0; i < kRecentProjects; ++i)
                g_.Settings.RecentProjects[i].AssignBytes(paths[i]);
            DropRepeatedRecentProjects(g_.Settings);
            SaveSettings();
        }
        return ReadResult::Read;
    }
    // Only the start of a larger file was read: its refusal names the whole size.
    const bool readWhole = size <= bytes.size();
    // 3.1.3 and 3.2.0 are decoded as settings, while 3.1.2 goes on to the layout conversion.
    if (version > 301 || (version == 301 && stamp.Revision >= 3)) {
        const std::string reason = readWhole
                                       ? DecodeAppSettings(bytes, g_.Settings)
                                       : LengthReason("settings file", size, kAppSettingsBytes);
        if (reason.empty()) {
            // Earlier programs listed a project again at every start.
            DropRepeatedRecentProjects(g_.Settings);
            return ReadResult::Read;
        }
        ReportRefused(file, reason);
        return ReadResult::Refused;
    }
    if (!readWhole) {
        ReportRefused(file, LengthReason("window layout file", size, kWindowLayoutBytes));
        return ReadResult::Refused;
    }
    return ConvertLayoutSettings(bytes, file);
}

// A settings file of the generation that held the window layout and the last project.
ReadResult ProjectFiles::ConvertLayoutSettings(const std::vector<uint8_t>& bytes,
                                               const std::string& file) {
    // Decoded into a local layout, so a refusal leaves g_.Layout untouched.
    WindowLayout layout;
    if (std::string reason = DecodeWindowLayout(bytes, layout); !reason.empty()) {
        ReportRefused(file, reason);
        return ReadResult::Refused;
    }
    layout.Colours = {0xC0FFFF, 0xFFFF00, 0xFFFFFF};
    layout.ControlHeight = layout.ControlWidth = layout.ControlTop = layout.ControlLeft = 0;
    layout.Reserved5.fill(0);
    g_.Layout = layout;
    // A path that starts with a drive letter, or with the root on this system, is taken as a
    // project; anything else is left-over text.
    const std::string last = layout.LastProjectPath.Trimmed();
    // The cast is needed because isalpha is undefined for negative char values, which bytes
    // outside ASCII can be. Text such as "../job" fails the test, and the default project path is
    // used.
    const bool isPath =
        !last.empty() && (std::isalpha(static_cast<unsigned char>(last[0])) || last[0] == '/');
    // Set before the check and the save below, as both the project and the layout file names come
    // from it.
    g_.ProjectPath = isPath ? last : g_.DefaultProjectPath();
    // The old file's path may point anywhere: the layout goes only beside a project to read.
    std::vector<uint8_t> probe;
    // The one byte read is not used; it only shows that the project file can be read as well as
    // found.
    if (fs_.Exists(ProjectFile()) && fs_.ReadRange(ProjectFile(), 0, 1, probe).Ok()) SaveLayout();
    g_.Settings.RecentProjects[0].Assign(g_.ProjectPath);
    for (int i = 1; i < kRecentProjects; ++i) g_.Settings.RecentProjects[i] = FixedText<255>();
    return ReadResult::Read;
}

void ProjectFiles::PushRecentProject() {
    auto& recent = g_.Settings.RecentProjects;
    // The project moves to the front: an earlier entry of it goes, so each project is listed once.
    int from = kRecentProjects - 1;
    for (int i = 0; i < kRecentProjects; ++i) {
        if (recent[i].Trimmed() == g_.ProjectPath) {
            from = i;
            break;
        }
    }
    // Runs from the back to the front, so each entry is copied before it is overwritten.
    for (int i = from; i > 0; --i) recent[i] = recent[i - 1];
    recent[0].Assign(g_.ProjectPath);
    // A program that only reads its project leaves the settings to the one that holds it.
    if (!ReadOnly()) SaveSettings();
}

// Compacts in place: `kept` never passes `i`, so no entry is overwritten before it has been looked
// at. Blank entries do not count as repeats and keep their turn: A B A C blank becomes A B C blank
// blank.
void DropRepeatedRecentProjects(AppSettings& settings) {
    auto& recent = settings.RecentProjects;
    std::vector<std::string> seen;
    int kept = 0;
    for (int i = 0; i < kRecentProjects; ++i) {
        const std::string path = recent[i].Trimmed();
        if (!path.empty() && std::find(seen.begin(), seen.end(), path) != seen.end()) continue;
        seen.push_back(path);
        if (kept != i) recent[kept] = recent[i];
        ++kept;
    }
    for (int i = kept; i < kRecentProjects; ++i) recent[i] = FixedText<255>();
}

}  // namespace veltrim
