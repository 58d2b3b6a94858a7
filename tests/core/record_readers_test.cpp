// The readers refuse what they cannot trust, and leave memory and the file alone when they do.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/global_values.h"
#include "core/layout_bytes.h"
#include "core/project_files.h"
#include "core/record_codec.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

using test::Put;

// Builds the bytes of a valid project in memory, damages them in one place per case, and checks
// that the decoders return a reason for the damage or an empty string where the value is still
// allowed. The valid bytes are a setup record, zeros up to the run log's offset, then the run log,
// with no time blocks. Most tests call the decoders directly on spans of these bytes; the last
// goes through ProjectFiles to show that a refusal also reaches the operator and leaves both
// memory and file as they were.
std::vector<uint8_t> ValidProjectBytes() {
    GlobalValues g;
    g.MakeNewProject();
    g.Setup.Stamp = {4, 0, 0, 45000.5};
    g.Log.ResponseCount = 2;
    g.Log.PlaneCount = 2;
    std::vector<uint8_t> bytes = EncodeProjectSetup(g.Setup);
    bytes.resize(kRunLogOffset, 0);
    const std::vector<uint8_t> log = EncodeRunLog(g.Log);
    bytes.insert(bytes.end(), log.begin(), log.end());
    return bytes;
}

// Eight labels, each with a two-byte length: 16 bytes of lengths, two labels of 3 characters and
// six of 4, 46 in all. Fields stored after the labels shift by this amount, which is why their
// offsets below add it.
constexpr int kUnits = 16 + 3 + 3 + 6 * 4;  // unit label bytes of a new project

TEST(RecordReaders, AProjectCutAnywhereInsideItsRecordsIsRefused) {
    const std::vector<uint8_t> bytes = ValidProjectBytes();
    const std::span<const uint8_t> all(bytes);
    const std::size_t setupSize = kProjectSetupFixedBytes + kUnits;
    // Every shorter length is tried, so a read past the end of any field is caught, wherever the
    // cut falls. The full length is decoded at the end to show that the cuts alone caused the
    // refusals.
    for (std::size_t n = 0; n < setupSize; ++n) {
        ProjectSetup setup;
        ASSERT_NE(DecodeProjectSetup(all.first(n), setup), "") << "cut at " << n;
    }
    const std::span<const uint8_t> log = all.subspan(kRunLogOffset);
    for (std::size_t n = 0; n < kRunLogBytes; ++n) {
        RunLog out;
        ASSERT_NE(DecodeRunLog(log.first(n), out), "") << "cut at " << n;
    }
    ProjectSetup setup;
    RunLog out;
    EXPECT_EQ(DecodeProjectSetup(all.first(setupSize), setup), "");
    EXPECT_EQ(DecodeRunLog(log, out), "");
}

struct Mutation {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    bool refused;
};

// Each limit is tried on both sides, for example 511 and 512, or 8192 and 8193. Negative and
// largest values are there because a size computed from them could overflow or wrap before it is
// compared.
TEST(RecordReaders, CountsAndSizesAreCheckedAtTheirLimits) {
    const std::size_t blockSize = 976 + kUnits;
    const std::size_t runLog = kRunLogOffset;
    // Each helper returns a change to be applied later, so the offset and value are captured by
    // copy; references to the parameters would dangle by then.
    auto i16 = [](std::size_t at, int16_t v) { return [=](auto& b) { Put<int16_t>(b, at, v); }; };
    auto i32 = [](std::size_t at, int32_t v) { return [=](auto& b) { Put<int32_t>(b, at, v); }; };
    auto f64 = [](std::size_t at, double v) { return [=](auto& b) { Put<double>(b, at, v); }; };
    const std::size_t frequency = 980 + kUnits;
    const std::vector<Mutation> cases = {
        {"block size 0", i32(blockSize, 0), true},
        {"block size 511", i32(blockSize, 511), true},
        {"block size 512", i32(blockSize, 512), false},
        {"block size 8192", i32(blockSize, 8192), false},
        {"block size 8193", i32(blockSize, 8193), true},
        {"block size 16384", i32(blockSize, 16384), true},
        {"block size overflowing", i32(blockSize, INT32_MAX), true},
        {"block size negative", i32(blockSize, -2048), true},
        {"analysis frequency 9.999", f64(frequency, 9.999), true},
        {"analysis frequency 10", f64(frequency, 10), false},
        {"analysis frequency 20000", f64(frequency, 20000), false},
        {"analysis frequency 20000.001", f64(frequency, 20000.001), true},
        {"analysis frequency not a number", f64(frequency, std::nan("")), true},
        {"current run -1", i16(runLog + 6, -1), true},
        {"current run 15", i16(runLog + 6, 15), false},
        {"current run 16", i16(runLog + 6, 16), true},
        {"current run overflowing", i16(runLog + 6, INT16_MAX), true},
        {"response count 0", i16(runLog + 8, 0), true},
        {"response count 6", i16(runLog + 8, 6), false},
        {"response count 7", i16(runLog + 8, 7), true},
        {"response count negative", i16(runLog + 8, INT16_MIN), true},
        {"plane count 0", i16(runLog + 10, 0), true},
        {"plane count 1", i16(runLog + 10, 1), false},
        {"plane count above response count", i16(runLog + 10, 3), true},
        {"plane count 9", i16(runLog + 10, 9), true},
        {"plane count overflowing", i16(runLog + 10, INT16_MAX), true},
        {"older generation",
         [](auto& b) {
             Put<int16_t>(b, 0, 0);
             Put<int16_t>(b, 2, 0);
         },
         true},
        {"unit label running past the run log", i16(382, -1), true},
        {"unit labels ending just before the run log",
         [](auto& b) {
             // Channel 1's label grows until the first record ends exactly at offset 8192.
             const uint16_t grown =
                 uint16_t(3 + kRunLogOffset - (kProjectSetupFixedBytes + kUnits));
             // The label takes up all the free space: its old 3 bytes plus what lies between the
             // normal end of the record and 8192. The record then touches the run log without
             // overlapping it, which is the largest size accepted.
             GlobalValues g;
             g.MakeNewProject();
             g.Setup.Stamp = {4, 0, 0, 45000.5};
             g.Setup.Channels.Units[0] = std::string(grown, 'x');
             const auto setup = EncodeProjectSetup(g.Setup);
             // A fatal assertion returns from this lambda only, so a wrong size skips the copy
             // while the case loop goes on.
             ASSERT_EQ(setup.size(), std::size_t(kRunLogOffset));
             std::copy(setup.begin(), setup.end(), b.begin());
         },
         false},
    };
    for (const Mutation& c : cases) {
        std::vector<uint8_t> bytes = ValidProjectBytes();
        c.apply(bytes);
        const std::span<const uint8_t> all(bytes);
        ProjectSetup setup;
        RunLog log;
        // The two reasons are joined, so the result is empty only when both records are accepted.
        // A case may damage either one.
        const std::string reason =
            DecodeProjectSetup(all, setup) + DecodeRunLog(all.subspan(kRunLogOffset), log);
        EXPECT_EQ(!reason.empty(), c.refused) << c.name << ": " << reason;
    }
}

TEST(RecordReaders, ANonFiniteNumberInTheConfigurationIsRefusedNamingItsField) {
    struct Case {
        std::size_t offset;
        bool single;  // float32 rather than float64
        double value;
        const char* reason;
    };
    // Per-channel fields are arrays, so an offset is the array's start plus index times width:
    // channel 2's float64 is at 158 + 8, and plane 4's float32 is 4 * 3 past its start. The last
    // value is finite, so it has to be refused by the range check instead.
    const Case cases[] = {
        {158 + 8, false, INFINITY, "The EU per volt of channel 2 is not a finite number (inf)."},
        {222, true, NAN, "The pulses per revolution of channel 1 is not a finite number (nan)."},
        {718 + kUnits + 7 * 8, false, -INFINITY,
         "The trigger voltage of channel 8 is not a finite number (-inf)."},
        {1006 + kUnits, true, NAN, "The double-integration cutoff is not a finite number (nan)."},
        {5343 + kUnits + 4 * 3, true, INFINITY,
         "The start angle of plane 4 is not a finite number (inf)."},
        {980 + kUnits, false, 1e308, "The analysis frequency 1e+308 Hz is outside 10 to 20000 Hz."},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = ValidProjectBytes();
        // The width must match the field: eight bytes written over a float32 would also damage its
        // neighbour.
        if (c.single) {
            Put<float>(bytes, c.offset, float(c.value));
        } else {
            Put<double>(bytes, c.offset, c.value);
        }
        ProjectSetup setup;
        EXPECT_EQ(DecodeProjectSetup(bytes, setup), c.reason);
    }
}

TEST(RecordReaders, LayoutAndSettingsMustHaveTheirExactLength) {
    const std::vector<uint8_t> layout = EncodeWindowLayout(DefaultWindowLayout());
    const std::vector<uint8_t> settings = EncodeAppSettings(AppSettings{});
    // Unlike the project records, which are decoded above from a longer span, these two must match
    // in length both ways. Both must be at least 807 bytes long, or the first resize would wrap to
    // a huge size.
    for (int delta : {-807, -1, 1, 1000}) {
        std::vector<uint8_t> b = layout;
        b.resize(std::size_t(int(b.size()) + delta));
        WindowLayout out;
        EXPECT_NE(DecodeWindowLayout(b, out), "") << delta;
        std::vector<uint8_t> s = settings;
        s.resize(std::size_t(int(s.size()) + delta));
        AppSettings outSettings;
        EXPECT_NE(DecodeAppSettings(s, outSettings), "") << delta;
    }
    // Both counts allow 8 and refuse 9; a negative count is refused too.
    for (auto [offset, count, refused] : std::vector<std::tuple<int, int16_t, bool>>{
             {14, 8, false}, {14, 9, true}, {14, -1, true}, {18, 8, false}, {18, 9, true}}) {
        std::vector<uint8_t> b = layout;
        Put<int16_t>(b, offset, count);
        WindowLayout out;
        EXPECT_EQ(DecodeWindowLayout(b, out) != "", refused) << offset << " " << count;
    }
}

TEST(RecordReaders, ARefusedProjectNamesTheFileAndChangesNothing) {
    test::ScratchFolder folder;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    GlobalValues g;
    g.MakeNewProject();
    // The name differs from the one in the file, so a setup taken over from the refused file would
    // show in the comparison below.
    g.Setup.Channels.ChannelName[1].Assign("Fan outboard");
    g.ProjectPath = folder / "job";
    const GlobalValues before = g;
    ProjectFiles files(g, fs, messages, clock);

    std::vector<uint8_t> bytes = ValidProjectBytes();
    // 3000 lies between the accepted sizes 512 and 8192, so a check of the limits alone would let
    // it through.
    Put<int32_t>(bytes, 976 + kUnits, 3000);
    test::WriteBytes(folder / "job.vtm", bytes);

    // The damage is in the setup record, yet asking for just the run log is refused as well: a
    // sound part is not taken from a file whose other part is bad. Clearing the messages each
    // round shows that every read reports once.
    for (int part : {kAllParts, kSetupPart, kRunLogPart}) {
        messages.texts.clear();
        EXPECT_EQ(files.ReadProject(part), ReadResult::Refused);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_NE(messages.texts[0].find(folder / "job.vtm"), std::string::npos);
        EXPECT_NE(messages.texts[0].find("block size 3000"), std::string::npos);
    }
    EXPECT_EQ(g.Setup, before.Setup);
    EXPECT_EQ(g.Log, before.Log);
    EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), bytes);
}

}  // namespace
}  // namespace veltrim
