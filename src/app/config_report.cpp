/*
 * Builds the configuration report line by line in one ReportLines, then passes the finished text
 * to the file writer. ConfigReportText sets the order: version, path and date, analyzer settings,
 * one block per channel, then the comments. The helpers before it turn stored fields into text,
 * with fallbacks for codes outside their list and for measured values that are not finite, so the
 * lines after a bad field still appear.
 */
#include "app/config_report.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/codepage.h"
#include "core/number_format.h"
#include "core/report_lines.h"
#include "core/version.h"

namespace veltrim {
namespace {

// Stands in for a number the report cannot form, so that one bad value never cuts it short.
constexpr std::string_view kUnavailable = "n/a";

// In each of these lists the position is the stored code, so inserting or reordering entries would
// change what existing configurations are reported as.
constexpr std::array<std::string_view, 7> kTypeNames = {
    "Acceleration", "Velocity", "X Displace", "Y Displace", "Z Displace", "Tach", "Unused"};
constexpr std::array<std::string_view, 4> kWindowNames = {"None", "Hanning", "Flat Top",
                                                          "Blackman Harris"};
constexpr std::array<std::string_view, 3> kIntegrationNames = {"None", "Single", "Double"};
constexpr std::array<std::string_view, 4> kIntegrationUnitNames = {
    "g's->ips->mils", "g's->mmps->micr", "g's->ips->in", "g's->mmps->mm"};
constexpr std::array<std::string_view, 2> kRotationNames = {"CCW", "CW"};
constexpr std::array<std::string_view, 2> kSlopeNames = {"Neg", "Pos"};

// A code read from a file may lie outside its list; the report then shows the code itself
// rather than failing, so the operator can still see what the file holds.
template <std::size_t N>
std::string Lookup(const std::array<std::string_view, N>& names, int code) {
    // With four window names, code 3 gives "Blackman Harris", while 4 or -1 comes out as the
    // number itself.
    if (code >= 0 && std::size_t(code) < N) return std::string(names[std::size_t(code)]);
    return Str(code);
}

// Single-precision fields are shown in the shortest form of the stored single, so a cut-off
// entered as 0.1 does not come back as 0.10000000149011612.
std::string StrSingle(float value) {
    // Zero and non-finite values are left to Str; the code below deals only with finite numbers
    // that have a sign.
    if (!std::isfinite(value) || value == 0) return Str(value);
    char buffer[32];
    // The float overload writes the fewest digits that read back as the same float. That is far
    // below 32 characters, so the error code needs no test.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // A positive number gets a blank where the minus sign would stand: 0.5 gives " 0.5" and -0.5
    // gives "-0.5".
    return value < 0 ? text : " " + text;
}

std::string Num(double value) {
    return std::isfinite(value) ? FormatValue(value) : std::string(kUnavailable);
}

std::string TrimBlanks(std::string_view bytes) {
    // Only trailing blanks go. Leading and inner ones stay, and a text of nothing but blanks
    // becomes empty.
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == ' ') --end;
    return std::string(bytes.substr(0, end));
}

template <std::size_t N>
std::string AllBytes(const FixedText<N>& text) {
    // The length is passed explicitly, so the field keeps its full width and a zero byte inside it
    // does not end the text.
    return std::string(text.Bytes().data(), N);
}

template <std::size_t N>
std::string TrimmedBytes(const FixedText<N>& text) {
    return TrimBlanks(AllBytes(text));
}

void AddAnalyzer(ReportLines& out, const AnalyzerConfig& a) {
    out.Add("Tavrix CONFIGURATION --------------- ");
    out.Blank();
    out.Add("Analysis Rate:      " + Str(a.AnalysisFrequency) + " Hz");
    out.Add("Blocksize:          " + Str(a.BlockSize));
    out.Add("Averages:           " + Str(a.Averages));
    out.Add("Single Integration: " + StrSingle(a.LowCutoffSingle) + " Hz");
    out.Add("Double Integration: " + StrSingle(a.LowCutoffDouble) + " Hz");
    out.Add("FFT Window:         " + Lookup(kWindowNames, a.FftWindow));
    out.Add("Data File Size:     " + Str(a.FifoSize) + " Records");
    out.Add("Picture File:       " + TrimmedBytes(a.PicturePath));
    // The program keeps no password; the line stays for readers that expect it.
    out.Add("Password:           ");
}

// `index` counts from 0 but is printed from 1. An unused channel ends after its heading, and only
// a tach channel goes on to the rotation and trigger lines.
void AddChannel(ReportLines& out, const ChannelConfig& c, int index) {
    const int type = c.ChannelType[index];
    out.Blank();
    out.Add("Channel " + Str(index + 1) + ":    " + Lookup(kTypeNames, type));
    if (type == kUnused) return;

    // A zero sensitivity would make the reciprocal infinite; Num shows it as unavailable.
    const double millivoltsPerUnit = 1000.0 / c.EuPerVolt[index];
    out.Add("   Name:        " + TrimmedBytes(c.ChannelName[index]));
    out.Add("   Range:       " + Num(c.MinValue[index]) + " - " + Num(c.MaxValue[index]) + "  " +
            TrimBlanks(c.Units[index]));
    out.Add("   FSV:         " + Num(c.FullScaleVolts[index]));
    // 1000 mV divided by the units per volt: 10 units per volt gives 100 mV per unit.
    out.Add("   mV/EU:       " + Num(millivoltsPerUnit));
    out.Add("   Angle:       " + Str(c.MountAngle[index]));
    out.Add("   Integration: " + Lookup(kIntegrationNames, c.Integration[index]));
    out.Add("   Integrtn EU: " + Lookup(kIntegrationUnitNames, c.IntegrationUnits[index]));
    if (type != kTach) return;

    out.Blank();
    out.Add("   Rotation Direction: " + Lookup(kRotationNames, c.Rotation[index]));
    out.Add("   Trigger Voltage:    " + Num(c.TriggerVolts[index]));
    out.Add("   Trigger Direction:  " + Lookup(kSlopeNames, c.TriggerSlope[index]));
}

void AddComments(ReportLines& out, const AnalyzerConfig& a) {
    out.Add("COMMENTS ---------------- ");
    for (int i = 0; i < kComments; ++i) {
        // Initials and text keep their stored width, padding included, so the columns line up from
        // one comment to the next.
        out.Add("   " + FormatReportDate(a.CommentDate[i]) + "  " + AllBytes(a.CommentInitials[i]) +
                "  " + AllBytes(a.CommentText[i]));
    }
}

}  // namespace

std::string ConfigReportText(const GlobalValues& g, DayCount now) {
    ReportLines out;
    out.Add("Veltrim v." + FormatPattern(ProgramVersion::Major, "#0.") +
            FormatPattern(ProgramVersion::Minor, "#0.") +
            FormatPattern(ProgramVersion::Revision, "#00"));
    // The path is converted from UTF-8 because the report is Windows-1252; the fixed-width fields
    // are added as the bytes they hold.
    out.Add("Project Path:     " + Utf8ToCp1252(g.ProjectPath));
    out.Add("Config. Settings: " + FormatReportDate(now));
    out.Blank();
    out.Blank();
    out.Blank();
    AddAnalyzer(out, g.Setup.Analyzer);
    out.Blank();
    out.Add("CHANNELS CONFIGURATION ---------------- ");
    for (int i = 0; i < kChannels; ++i) AddChannel(out, g.Setup.Channels, i);
    out.Blank();
    AddComments(out, g.Setup.Analyzer);
    return out.Take();
}

FsStatus WriteConfigReport(FileSystem& fs, const std::string& path, const GlobalValues& g,
                           DayCount now) {
    // The text is complete before the writer is called, and goes to it byte for byte as one patch.
    // The writer's status is returned unchanged.
    const std::string text = ConfigReportText(g, now);
    return SaveFileAtomically(fs, path, std::string(),
                              {FilePatch{0, std::vector<uint8_t>(text.begin(), text.end())}});
}

}  // namespace veltrim
