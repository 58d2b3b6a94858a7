/*
 * Turns the four stored records into bytes and back, taking the field order from the layout
 * templates in both directions. Encoding runs a template over a ByteWriter and hands out its bytes
 * without checking values. Decoding fills a local record, tests the length or the reader's state
 * and, except for the settings, some of the values. The caller's record is assigned only at the
 * end, so a refusal leaves it untouched.
 */
#include "core/record_codec.h"

#include "core/byte_stream.h"
#include "core/record_layout.h"
#include "core/setup_limits.h"

namespace veltrim {
namespace {

template <typename Record, typename Fields>
std::vector<uint8_t> Encode(const Record& record, Fields fields) {
    ByteWriter writer;
    fields(writer, record);
    return writer.Take();
}

std::string Count(const char* what, long value, long low, long high) {
    return "The " + std::string(what) + " " + std::to_string(value) + " is outside " +
           std::to_string(low) + " to " + std::to_string(high) + ".";
}

}  // namespace

std::string LengthReason(const char* record, uint64_t actual, int expected) {
    return "The file has " + std::to_string(actual) + " bytes; a " + record + " has " +
           std::to_string(expected) + ".";
}

std::vector<uint8_t> EncodeProjectSetup(const ProjectSetup& setup) {
    return Encode(setup, [](auto& io, auto& r) { layout::ProjectSetupFields(io, r); });
}
std::vector<uint8_t> EncodeRunLog(const RunLog& log) {
    return Encode(log, [](auto& io, auto& r) { layout::RunLogFields(io, r); });
}
std::vector<uint8_t> EncodeWindowLayout(const WindowLayout& layout) {
    return Encode(layout, [](auto& io, auto& r) { layout::WindowLayoutFields(io, r); });
}
std::vector<uint8_t> EncodeAppSettings(const AppSettings& settings) {
    return Encode(settings, [](auto& io, auto& r) { layout::AppSettingsFields(io, r); });
}

// Adds to the fixed part 2 bytes plus the text length for each unit label, counting at most 65535
// bytes of text; the label "mils" adds 6.
int ProjectSetupSize(const ProjectSetup& setup) {
    std::size_t size = kProjectSetupFixedBytes;
    for (const std::string& units : setup.Channels.Units)
        size += 2 + std::min<std::size_t>(units.size(), 0xFFFF);
    return static_cast<int>(size);
}

std::string DecodeProjectSetup(std::span<const uint8_t> bytes, ProjectSetup& out) {
    // Reads just the version numbers with a reader of its own, so an old file gets its own message
    // before the full layout is tried; the second reader starts again from the first byte.
    ByteReader stampReader(bytes);
    VersionStamp stamp;
    layout::StampFields(stampReader, stamp, false);
    if (stampReader.Ok() && stamp.Major == 0 && stamp.Minor == 0) {
        return "The file comes from an older generation of Veltrim projects (version 0.0), "
               "which this version cannot open.";
    }
    ProjectSetup setup;
    // The view stops at the run log, so an overlong label makes the reader fail instead of taking
    // run log bytes as text. A file of 10000 bytes is cut to 8192 and a failure is put down to the
    // labels; one of 5000 bytes is reported as ended early.
    ByteReader reader(bytes.first(std::min<std::size_t>(bytes.size(), kRunLogOffset)));
    layout::ProjectSetupFields(reader, setup);
    if (!reader.Ok()) {
        return bytes.size() < kRunLogOffset
                   ? "The file ends inside the project setup record."
                   : "The unit labels run past the run log at offset 8192.";
    }
    if (!IsValidBlockSize(setup.Analyzer.BlockSize)) {
        return "The block size " + std::to_string(setup.Analyzer.BlockSize) +
               " is not 512, 1024, 2048, 4096 or 8192.";
    }
    if (std::string reason = SetupValuesReason(setup); !reason.empty()) return reason;
    out = std::move(setup);
    return {};
}

std::string DecodeRunLog(std::span<const uint8_t> bytes, RunLog& out) {
    // Bytes beyond the record are allowed and left unread, while the window layout and settings
    // must match their length exactly.
    if (bytes.size() < kRunLogBytes) return "The file ends inside the run log.";
    RunLog log;
    ByteReader reader(bytes.first(kRunLogBytes));
    layout::RunLogFields(reader, log);
    if (log.CurrentRun < 0 || log.CurrentRun >= kRunSlots) {
        return Count("current run slot", log.CurrentRun, 0, kRunSlots - 1);
    }
    if (log.ResponseCount < 1 || log.ResponseCount > kMaxResponseChannels) {
        return Count("response channel count", log.ResponseCount, 1, kMaxResponseChannels);
    }
    // Tested after the response count, which is its upper limit: with 3 response channels a plane
    // count of 4 is refused as outside 1 to 3.
    if (log.PlaneCount < 1 || log.PlaneCount > log.ResponseCount) {
        return Count("plane count", log.PlaneCount, 1, log.ResponseCount);
    }
    out = std::move(log);
    return {};
}

std::string DecodeWindowLayout(std::span<const uint8_t> bytes, WindowLayout& out) {
    if (bytes.size() != kWindowLayoutBytes) {
        return LengthReason("window layout file", bytes.size(), kWindowLayoutBytes);
    }
    WindowLayout layout;
    ByteReader reader(bytes);
    layout::WindowLayoutFields(reader, layout);
    if (layout.PlotWindowCount < 0 || layout.PlotWindowCount > kMaxPlotWindows) {
        return Count("plot window count", layout.PlotWindowCount, 0, kMaxPlotWindows);
    }
    if (layout.BalanceWindowCount < 0 || layout.BalanceWindowCount > kMaxBalanceWindows) {
        return Count("balance weights window count", layout.BalanceWindowCount, 0,
                     kMaxBalanceWindows);
    }
    out = std::move(layout);
    return {};
}

std::string DecodeAppSettings(std::span<const uint8_t> bytes, AppSettings& out) {
    if (bytes.size() != kAppSettingsBytes) {
        return LengthReason("settings file", bytes.size(), kAppSettingsBytes);
    }
    AppSettings settings;
    ByteReader reader(bytes);
    // The length is the only test here; the values are passed on as read.
    layout::AppSettingsFields(reader, settings);
    out = std::move(settings);
    return {};
}

}  // namespace veltrim
