// The configuration report, line by line, and how it is written to disk.

#include "app/config_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/test_support.h"

namespace veltrim {
namespace {

// 15 March 2023, 18:00 (day 45000 counted from 30 December 1899).
constexpr DayCount kReportDate = 45000.75;

// Takes the channel number as the report prints it, from 1, and writes to the arrays at one less.
// Rotation and the trigger fields are not parameters, so a tach has to have them set separately
// after this call.
void SetChannel(ChannelConfig& c, int channel, ChannelTypeCode type, const char* name,
                double minValue, double maxValue, const char* units, double fullScale,
                double euPerVolt, double angle, int16_t integration, int16_t integrationUnits) {
    const int i = channel - 1;
    c.ChannelType[i] = type;
    c.ChannelName[i].Assign(name);
    c.MinValue[i] = minValue;
    c.MaxValue[i] = maxValue;
    c.Units[i] = units;
    c.FullScaleVolts[i] = fullScale;
    c.EuPerVolt[i] = euPerVolt;
    c.MountAngle[i] = angle;
    c.Integration[i] = integration;
    c.IntegrationUnits[i] = integrationUnits;
}

// A pump job: tach, accelerometer, velocity pickup and an X probe; channels 5 to 8 unused.
GlobalValues PumpJob() {
    GlobalValues g;
    g.SetDefaults();
    g.ProjectPath = "/data/jobs/M\u00fcller pump";

    AnalyzerConfig& a = g.Setup.Analyzer;
    a.AnalysisFrequency = 500;
    a.BlockSize = 1024;
    a.Averages = 4;
    a.LowCutoffSingle = 2.5f;
    a.LowCutoffDouble = 10.0f;
    a.FftWindow = 3;
    a.FifoSize = 100;
    a.PicturePath.Assign("C:\\pics\\pump.jpg");
    // Day 45000.5 is noon on 15 March 2023. The four zeros are day 0, so the unused comments still
    // print a date, 30-Dec-1899 00:00:00, instead of being left out.
    a.CommentDate = {45000.5, 0, 0, 0, 0};
    a.CommentInitials[0].Assign("JB");
    a.CommentText[0].Assign("Trial weight 12 g @ 45\u00b0");

    ChannelConfig& c = g.Setup.Channels;
    // Must come before the SetChannel calls, which would otherwise be undone. Channels 5 to 8 keep
    // this type and are reported by their heading alone.
    c.ChannelType.fill(kUnused);
    // The report prints sensitivity as 1000 / EuPerVolt: 1 here gives 1000., and the 10, 0.25 and
    // 5 of the next channels give 100.0, 4000. and 200.0. Four significant digits are kept, so the
    // decimals shrink as the value grows.
    SetChannel(c, 1, kTach, "Tach", 0, 5000, "RPM", 20, 1, 0, 0, 0);
    c.Rotation[0] = 1;
    c.TriggerVolts[0] = -1;
    c.TriggerSlope[0] = 1;
    SetChannel(c, 2, kAccelerometer, "Inboard Horiz", 0, 2, "g's", 2, 10, 45, 2, 1);
    // The blanks after the unit are deliberate: the expected range line ends at "ips", so the
    // report has to trim them.
    SetChannel(c, 3, kVelocity, "Outboard Vert", 0, 1.5, "ips  ", 5, 0.25, 90, 1, 0);
    SetChannel(c, 4, kXProbe, "Shaft X", -10, 10, "mils", 10, 5, -45, 0, 3);
    return g;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    // Every line ends in CR LF, the last one too, so a report without its final line end would not
    // match.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

TEST(ConfigReport, PumpJobReadsLineForLine) {
    // Two blanks, initials padded to three, two more blanks, then a text field of 91. The filled
    // comment keeps the same width: its 23 characters are followed by 68 blanks.
    const std::string blankComment =
        "   30-Dec-1899 00:00:00" + std::string(2 + 3 + 2, ' ') + std::string(91, ' ');
    // Only the tach has the rotation and trigger lines. Integration 0, 1 and 2 read None, Single
    // and Double, and the unit codes 0, 1 and 3 used here each choose a different chain of units.
    const std::vector<std::string> expected = {
        "Veltrim v.4.0.00",
        "Project Path:     /data/jobs/M\xFCller pump",
        "Config. Settings: 15-Mar-2023 18:00:00",
        "",
        "",
        "",
        "Tavrix CONFIGURATION --------------- ",
        "",
        "Analysis Rate:       500 Hz",
        "Blocksize:           1024",
        "Averages:            4",
        "Single Integration:  2.5 Hz",
        "Double Integration:  10 Hz",
        "FFT Window:         Blackman Harris",
        "Data File Size:      100 Records",
        "Picture File:       C:\\pics\\pump.jpg",
        "Password:           ",
        "",
        "CHANNELS CONFIGURATION ---------------- ",
        "",
        "Channel  1:    Tach",
        "   Name:        Tach",
        "   Range:        0.00 - 5000.  RPM",
        "   FSV:         20.00",
        "   mV/EU:       1000.",
        "   Angle:        0",
        "   Integration: None",
        "   Integrtn EU: g's->ips->mils",
        "",
        "   Rotation Direction: CW",
        "   Trigger Voltage:    -1.000",
        "   Trigger Direction:  Pos",
        "",
        "Channel  2:    Acceleration",
        "   Name:        Inboard Horiz",
        "   Range:        0.00 - 2.000  g's",
        "   FSV:         2.000",
        "   mV/EU:       100.0",
        "   Angle:        45",
        "   Integration: Double",
        "   Integrtn EU: g's->mmps->micr",
        "",
        "Channel  3:    Velocity",
        "   Name:        Outboard Vert",
        "   Range:        0.00 - 1.500  ips",
        "   FSV:         5.000",
        "   mV/EU:       4000.",
        "   Angle:        90",
        "   Integration: Single",
        "   Integrtn EU: g's->ips->mils",
        "",
        "Channel  4:    X Displace",
        "   Name:        Shaft X",
        "   Range:       -10.00 - 10.00  mils",
        "   FSV:         10.00",
        "   mV/EU:       200.0",
        "   Angle:       -45",
        "   Integration: None",
        "   Integrtn EU: g's->mmps->mm",
        "",
        "Channel  5:    Unused",
        "",
        "Channel  6:    Unused",
        "",
        "Channel  7:    Unused",
        "",
        "Channel  8:    Unused",
        "",
        "COMMENTS ---------------- ",
        "   15-Mar-2023 12:00:00  JB   Trial weight 12 g @ 45\xB0" + std::string(68, ' '),
        blankComment,
        blankComment,
        blankComment,
        blankComment,
    };
    EXPECT_EQ(ConfigReportText(PumpJob(), kReportDate), Joined(expected));
}

TEST(ConfigReport, CodesOutsideTheirListsAndAZeroSensitivityStillGiveALine) {
    GlobalValues g = PumpJob();
    g.Setup.Analyzer.FftWindow = 9;
    // Index 1 is channel 2. Dividing 1000 by this zero has no usable result, so the line has to
    // read n/a.
    g.Setup.Channels.EuPerVolt[1] = 0;
    g.Setup.Channels.Integration[1] = -1;
    g.Setup.Channels.TriggerSlope[0] = 2;
    const std::string text = ConfigReportText(g, kReportDate);
    // A code without a name is printed as its number, with a blank in the sign's place when it is
    // not negative: hence one blank more before 9 and 2 than before a name, but not before -1. The
    // line ends on both sides make the search match a whole line, not part of a longer one.
    for (const char* line : {"\r\nFFT Window:          9\r\n", "\r\n   mV/EU:       n/a\r\n",
                             "\r\n   Integration: -1\r\n", "\r\n   Trigger Direction:   2\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST(ConfigReport, WritingReplacesAnEarlierLongerReportWhole) {
    test::ScratchFolder folder;
    PosixFileSystem fs;
    const std::string path = folder / "pump.cfg";
    // 20000 bytes is far more than the report needs, so writing over the file without shortening
    // it would leave a tail of x behind and fail the byte comparison.
    test::WriteBytes(path, std::vector<uint8_t>(20000, 'x'));
    const GlobalValues g = PumpJob();

    ASSERT_TRUE(WriteConfigReport(fs, path, g, kReportDate).Ok());

    const std::string expected = ConfigReportText(g, kReportDate);
    EXPECT_EQ(test::ReadBytes(path), std::vector<uint8_t>(expected.begin(), expected.end()));
    // The folder holds nothing but the report, so no temporary file may remain after a successful
    // write.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"pump.cfg"});
}

// Every step before the rename keeps the previous report; the last, the folder's sync, comes
// after it and reports its failure over the new report.
TEST(ConfigReport, AFailedWriteKeepsThePreviousReport) {
    test::ScratchFolder folder;
    const std::string path = folder / "pump.cfg";
    const std::vector<uint8_t> previous = {'o', 'l', 'd'};
    test::WriteBytes(path, previous);
    // This first run lets every step succeed and only counts them. It writes to another name, so
    // pump.cfg still holds the old bytes when the loop starts.
    test::FailingFileSystem counting;
    ASSERT_TRUE(WriteConfigReport(counting, folder / "count.cfg", PumpJob(), kReportDate).Ok());
    ASSERT_GE(counting.steps, 3);  // at least create, close and rename
    // Each pass makes a different step fail. The old file needs no restoring between passes,
    // because it is replaced only in the last one.
    for (int step = 1; step <= counting.steps; ++step) {
        test::FailingFileSystem fs(step);
        const FsStatus status = WriteConfigReport(fs, path, PumpJob(), kReportDate);
        EXPECT_EQ(status.error, "No space left on device") << "step " << step;
        // Compares two truth values: the old bytes must be there for every step before the last
        // and must be gone at the last.
        EXPECT_EQ(test::ReadBytes(path) == previous, step < counting.steps) << "step " << step;
        // A failed write also has to clear away whatever it had created, so the folder lists the
        // same two names after each pass.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"count.cfg", "pump.cfg"}))
            << "step " << step;
    }
}

}  // namespace
}  // namespace veltrim
