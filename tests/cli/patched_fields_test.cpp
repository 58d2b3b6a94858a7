// Every numeric field of a project's configuration (and the trial weight and readings that the
// solution and the simulated rotor use), patched in the file to values that break arithmetic,
// run through every command that reads a project: each ends with 0, or with 1 and a message,
// never in an abort; and the values no setting can have are refused on reading.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "cli/cli_call.h"
#include "core/layout_bytes.h"
#include "core/project_files.h"
#include "core/test_support.h"

namespace veltrim::cli {
namespace {

using test::Call;
using test::Outcome;

// Unit label bytes of the project below: eight uint16 lengths, then "RPM", "g's" and six times
// "none".
constexpr std::size_t kU = 16 + 3 + 3 + 6 * 4;
constexpr std::size_t kLog = 8192;
constexpr std::size_t kRun1 = kLog + 1228 + 548;  // run slot 1 of the run log
constexpr std::size_t kPlane1 = kLog + 9996;

enum class Kind { I16, I32, F32, F64 };
// Which of the patched values the reader refuses.
enum class Refused { Never, NonFinite, Always };

struct Field {
    const char* name;
    std::size_t offset;  // of the first element
    Kind kind;
    Refused refused;
    int elements = 1;  // channels 1 (the tach) and 2 (the accelerometer) of a per-channel field
};

const Field kFields[] = {
    {"SavedAt", 6, Kind::F64, Refused::Never},
    {"ChannelType", 14, Kind::I16, Refused::Never, 2},
    {"EuPerVolt", 158, Kind::F64, Refused::NonFinite, 2},
    {"PulsesPerRev", 222, Kind::F32, Refused::NonFinite, 2},
    {"MinValue", 254, Kind::F64, Refused::NonFinite, 2},
    {"MaxValue", 318, Kind::F64, Refused::NonFinite, 2},
    {"GapVolts", 382 + kU, Kind::F64, Refused::NonFinite, 2},
    {"RunoutAmplitude", 446 + kU, Kind::F64, Refused::NonFinite, 2},
    {"RunoutPhase", 510 + kU, Kind::F64, Refused::NonFinite, 2},
    {"MountAngle", 574 + kU, Kind::F64, Refused::NonFinite, 2},
    {"FullScaleVolts", 638 + kU, Kind::F64, Refused::NonFinite, 2},
    {"TriggerSlope", 702 + kU, Kind::I16, Refused::Never, 2},
    {"TriggerVolts", 718 + kU, Kind::F64, Refused::NonFinite, 2},
    {"Rotation", 862 + kU, Kind::I16, Refused::Never, 2},
    {"Integration", 878 + kU, Kind::I16, Refused::Never, 2},
    {"IntegrationUnits", 926 + kU, Kind::I16, Refused::Never, 2},
    {"Averages", 974 + kU, Kind::I16, Refused::Never},
    {"BlockSize", 976 + kU, Kind::I32, Refused::Always},
    {"AnalysisFrequency", 980 + kU, Kind::F64, Refused::Always},
    {"FftWindow", 988 + kU, Kind::I16, Refused::Never},
    {"reserved rate", 990 + kU, Kind::F32, Refused::Never},
    {"reserved limit", 994 + kU, Kind::F32, Refused::Never},
    {"FifoSize", 998 + kU, Kind::I32, Refused::Never},
    {"LowCutoffSingle", 1002 + kU, Kind::F32, Refused::NonFinite},
    {"LowCutoffDouble", 1006 + kU, Kind::F32, Refused::NonFinite},
    {"CommentDate", 1735 + kU, Kind::F64, Refused::Never},
    {"InputModule", 1775 + kU, Kind::I32, Refused::Never},
    {"LocationMode", 5327 + kU, Kind::I16, Refused::Never},
    {"StartAngle", 5343 + kU, Kind::F32, Refused::NonFinite},
    {"LocationCount", 5375 + kU, Kind::I32, Refused::Never},
    // Not configuration: operator entries and readings, which the operations report instead.
    {"WeightMag", kPlane1 + 2, Kind::F32, Refused::Never},
    {"WeightAngle", kPlane1 + 42, Kind::F32, Refused::Never},
    {"Amp1x of the trial run", kRun1 + 4, Kind::F32, Refused::Never, 2},
    {"Phase1x of the trial run", kRun1 + 36, Kind::F32, Refused::Never, 2},
};

// Zero, a negative number, not a number, infinity, the largest value and the smallest
// denormal (for whole numbers: the two ends of the type).
template <typename T>
std::vector<T> Values() {
    using L = std::numeric_limits<T>;
    if constexpr (L::is_integer) return {0, -1, L::max(), L::min()};
    return {0, -1, L::quiet_NaN(), L::infinity(), L::max(), L::denorm_min()};
}

struct Patch {
    std::string text;
    bool finite;
    std::function<void(std::vector<uint8_t>&)> apply;
};

std::vector<Patch> Patches(const Field& f, std::size_t at) {
    std::vector<Patch> patches;
    auto add = [&]<typename T>(T) {
        for (T v : Values<T>()) {
            std::ostringstream text;
            text << +v;
            patches.push_back({text.str(), std::isfinite(double(v)),
                               [=](std::vector<uint8_t>& b) { test::Put<T>(b, at, v); }});
        }
    };
    switch (f.kind) {
        case Kind::I16:
            add(int16_t{});
            break;
        case Kind::I32:
            add(int32_t{});
            break;
        case Kind::F32:
            add(float{});
            break;
        case Kind::F64:
            add(double{});
            break;
    }
    return patches;
}

std::size_t ElementSize(Kind kind) { return kind == Kind::I16 ? 2 : kind == Kind::F64 ? 8 : 4; }

// A single-plane job on 512-sample blocks, its plane on fixed positions, run slot 1 (the trial
// run, with the trial weight on) current, and initial, trial and trim runs stored.
void SaveJob(const std::string& path) {
    GlobalValues g;
    g.MakeNewProject();
    g.ProjectPath = path;
    g.Setup.Analyzer.BlockSize = 512;
    g.Setup.Planes.LocationMode[0] = 1;
    g.Log.CurrentRun = 1;
    g.Log.Runs[0].Amp1x[1] = 4;
    g.Log.Runs[1].Amp1x[1] = 2;
    g.Log.Runs[1].Phase1x[1] = 90;
    g.Log.Runs[2].Amp1x[1] = 1;
    g.Log.Runs[2].Phase1x[1] = 45;
    g.Log.Planes[0].WeightMag[0] = 10;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    ProjectFiles files(g, fs, messages, clock);
    g.ResizeBuffers(messages);
    ASSERT_TRUE(files.SaveProject(kAllParts));
}

TEST(PatchedFields, EveryCommandEndsWithAMessageAndWhatNoSettingHasIsRefusedOnReading) {
    test::ScratchFolder folder;
    const std::string job = folder / "job", blocks = folder / "blocks.raw";
    SaveJob(job);
    const std::vector<uint8_t> valid = test::ReadBytes(job + ".vtm");
    ASSERT_EQ(test::At<int32_t>(valid, 976 + kU), 512);  // the layout the offsets assume
    ASSERT_EQ(Call([&](Commands& c) { return c.SimulateBlocks(job, blocks, 3, "", 5); }).status, 0);

    using Command = std::function<int(Commands&)>;
    const std::pair<const char*, Command> commands[] = {
        {"show", [&](Commands& c) { return c.Show(job); }},
        {"solve", [&](Commands& c) { return c.Solve(job, false, true); }},
        {"report", [&](Commands& c) { return c.Report(job, true, "", "2026-12-15T08:30:00"); }},
        {"simulate-blocks",
         [&](Commands& c) { return c.SimulateBlocks(job, folder / "out.raw", 2, "", 5); }},
        {"process", [&](Commands& c) { return c.Process(job, blocks, {}, true, false); }},
    };
    for (const Field& field : kFields) {
        for (int element = 0; element < field.elements; ++element) {
            for (const Patch& patch :
                 Patches(field, field.offset + std::size_t(element) * ElementSize(field.kind))) {
                const std::string what = std::string(field.name) + "[" +
                                         std::to_string(element + 1) + "] = " + patch.text;
                std::vector<uint8_t> bytes = valid;
                patch.apply(bytes);
                test::WriteBytes(job + ".vtm", bytes);
                const bool refused = field.refused == Refused::Always ||
                                     (field.refused == Refused::NonFinite && !patch.finite);
                for (const auto& [name, command] : commands) {
                    const Outcome o = Call(command);
                    const std::string where = what + ", " + name + ": " + o.err;
                    EXPECT_TRUE(o.status == 0 || o.status == 1) << where;
                    if (o.status == 1) {
                        EXPECT_FALSE(o.err.empty()) << where;
                    }
                    const bool readRefused = o.err.find("Unable to read " + job) == 0;
                    EXPECT_EQ(readRefused, refused) << where;
                }
                for (const std::string& name : folder.Names()) {
                    EXPECT_EQ(name.find(".saving"), std::string::npos) << what;
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrim::cli
