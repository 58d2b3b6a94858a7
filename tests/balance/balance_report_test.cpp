// Checks the balance report byte for byte: a full two-plane job written out by hand, the edge
// cases of each section, and the file that replaces an earlier report.

#include "balance/balance_report.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/file_system.h"
#include "core/global_values.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

// A job with its balance arithmetic; the arrays of the arithmetic are set directly.
struct Job {
    // Declared ahead of calcs because calcs is built from g and messages, and members are
    // initialised in declaration order.
    GlobalValues g;
    test::RecordingMessages messages;
    BalanceCalcs calcs{g, messages};
};

const std::string kDeg = "\xB0";
// The report ends its lines with CR LF on every platform. SplitLines steps over this string with a
// literal 2, so its length must stay 2.
const std::string kEnd = "\r\n";

std::string Space(std::size_t n) { return std::string(n, ' '); }
// Fills text with blanks up to width; resize would also cut a longer text. The report pads a
// comment's text to 91 characters, so "Trim run ok" is followed by 80 blanks.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Channels count from 1 here, as they do in the report, and the arrays from 0. The name goes in as
// raw Windows-1252 bytes, so a caller writes u umlaut as \xFC, not as its UTF-8 pair.
void SetChannel(ChannelConfig& c, int channel, int16_t type, const std::string& nameBytes,
                const std::string& units = "", int16_t integration = 0) {
    const auto i = static_cast<std::size_t>(channel - 1);
    c.ChannelType[i] = type;
    c.ChannelName[i].AssignBytes(nameBytes);
    c.Units[i] = units;
    c.Integration[i] = integration;
    c.IntegrationUnits[i] = 0;
}

// Fills one channel of one run, with channel counting from 1: channel 2 lands in index 1. The
// phase is in degrees.
void SetReadings(BalanceRun& run, int channel, float overall, float amp, float phase) {
    const auto i = static_cast<std::size_t>(channel - 1);
    run.Overall[i] = overall;
    run.Amp1x[i] = amp;
    run.Phase1x[i] = phase;
}

// Slot counts from 1. A date of 0 stands for a comment that was never dated, which the report
// leaves out even when initials and text are set.
void SetComment(AnalyzerConfig& a, int slot, DayCount date, const std::string& initials,
                const std::string& textBytes) {
    const auto i = static_cast<std::size_t>(slot - 1);
    a.CommentDate[i] = date;
    a.CommentInitials[i].AssignBytes(initials);
    a.CommentText[i].AssignBytes(textBytes);
}

// Two planes, plane 2 on fixed positions, a velocity and a doubly integrated accelerometer.
void SetUpGoldenJob(Job& job) {
    GlobalValues& g = job.g;
    // The path is stored as UTF-8 but the report is Windows-1252, so the two bytes C3 BC must come
    // out as the single byte FC. The name of channel 3 below already holds FC and must pass
    // unchanged.
    g.ProjectPath = "/jobs/Fan 7 Gr\xC3\xBCn";  // UTF-8
    g.TachChannel = 1;
    ChannelConfig& c = g.Setup.Channels;
    // The unused channels still get names, so a block printed for one of them by mistake would
    // break the byte comparison.
    for (int ch = 4; ch <= 8; ++ch) SetChannel(c, ch, kUnused, "Unused " + std::to_string(ch));
    SetChannel(c, 1, kTach, "Tach", "RPM");
    SetChannel(c, 2, kVelocity, "Fan Brg Horiz", "ips", 0);
    // With an integration of 2 the report no longer shows the stored "g's" but "~~mils" behind the
    // overall and 1x values.
    SetChannel(c, 3, kAccelerometer, "M\xFChle Vert", "g's", 2);  // already Windows-1252

    RunLog& log = g.Log;
    log.PlaneCount = 2;
    log.ResponseCount = 2;
    // One entry per run in slot order: initial, trial run 1, trial run 2, trim. Two planes
    // therefore need four runs.
    const float speeds[] = {1800, 1801, 1802, 1799};
    const float overall2[] = {0.42f, 0.31f, 0.5f, 0.08f};
    const float amp2[] = {0.35f, 0.22f, 0.4f, 0.04f};
    // Phases print as whole degrees: 200.4 gives 200, and 359.6 gives 360 rather than wrapping to
    // 000. In phase3 the exact half 180.5 must give 181, which rounding halves to even would turn
    // into 180.
    const float phase2[] = {45, 120, 200.4f, 359.6f};
    // These values and amp3 walk through the number formats: 2.500, 12.25 and 150.0 keep four
    // significant digits, 0.000001 collapses to 0.00, and 123456 switches to 1.235E+05, which is
    // wider than its column and pushes the unit along.
    const float overall3[] = {2.5f, 12.25f, 150, 0.000001f};
    const float amp3[] = {1.5f, 7.125f, 3, 123456};
    const float phase3[] = {0, 90, 180.5f, 270};
    for (int s = 0; s < 4; ++s) {
        log.Runs[s].Speed = speeds[s];
        SetReadings(log.Runs[s], 2, overall2[s], amp2[s], phase2[s]);
        SetReadings(log.Runs[s], 3, overall3[s], amp3[s], phase3[s]);
    }

    PlaneTrialWeights& plane1 = log.Planes[0];
    plane1.KeepTrialWeights = kFalse;
    plane1.WeightMag[0] = 0;  // an empty entry before the weight is not listed
    plane1.WeightAngle[0] = 45;
    plane1.WeightMag[1] = 2.5f;
    plane1.WeightAngle[1] = 30;
    PlaneTrialWeights& plane2 = log.Planes[1];
    plane2.KeepTrialWeights = kTrue;
    // Entries 0 and 2 are filled and entry 1 stays empty, so the list must skip a gap in the
    // middle as well. The line under the rule is the vector sum: 3 at 0 and 4 at 90 give 5 at
    // atan(4/3) = 53 degrees.
    plane2.WeightMag[0] = 3;
    plane2.WeightAngle[0] = 0;
    plane2.WeightMag[2] = 4;
    plane2.WeightAngle[2] = 90;
    g.Setup.Planes.LocationMode[0] = 0;
    g.Setup.Planes.LocationMode[1] = 1;

    // The results are written straight into the arrays and no solution is run, so the expected
    // text depends on the formatting alone and not on the solver.
    BalanceCalcs& calcs = job.calcs;
    calcs.CorrectionWeights[0] = {1.75f, 210};
    calcs.CorrectionWeights[1] = {9, 9};  // a fixed-location plane shows its split instead
    calcs.SplitWeightsLow[1] = {0.6f, 40};
    calcs.SplitWeightsHigh[1] = {0.8f, 80};
    // Arguments are plane, then response. The report prints the reciprocal of the magnitude with
    // the coefficient's own angle: (0, 0.5) becomes 2.000 @ 090 and (-0.25, 0) becomes 4.000 @
    // 180.
    calcs.InfluenceCoeff(1, 1) = {0, 0.5f};
    calcs.InfluenceCoeff(1, 2) = {-0.25f, 0};
    calcs.InfluenceCoeff(2, 1) = {0.03f, 0.04f};
    // Magnitude 5 prints as .2000, and the angle of -36.87 degrees is brought into the positive
    // range as 323.
    calcs.InfluenceCoeff(2, 2) = {4, -3};

    AnalyzerConfig& a = g.Setup.Analyzer;
    SetComment(a, 1, FromCivil({2024, 3, 5, 14, 7, 9}), "JDK", "Rotor cleaned, weight at 30\xB0");
    SetComment(a, 2, 0, "ZZZ", "never dated");
    SetComment(a, 3, FromCivil({2024, 3, 6, 8, 0, 0}), "AB", "Trim run ok");
}

TEST(BalanceReportTest, WritesTheWholeTwoPlaneReport) {
    Job job;
    SetUpGoldenJob(job);
    // Each line worked out by hand from the values above; 1/|IC| of (0.03, 0.04) is 1/0.05.
    const std::vector<std::string> lines = {
        "",
        "---Veltrim v.4.0.0",
        "---Project Path: /jobs/Fan 7 Gr\xFCn",
        "---Report Date:  07-Mar-2024 09:30:15",
        "",
        "---Vibration Data:  ",
        "",
        "                    Init    TRun1   TRun2   Trim ",
        "",
        "   Tach            ",
        "                    1800.   1801.   1802.   1799.   (RPM)",
        "",
        "   Fan Brg Horiz   ",
        "            OALL:   .4200   .3100   .5000   .0800   (ips)",
        "            1xA:    .3500   .2200   .4000   .0400   (ips)",
        "            1xP:      045     120     200     360   (\xB0)",
        "",
        "   M\xFChle Vert      ",
        "            OALL:   2.500   12.25   150.0    0.00   (~~mils)",
        "            1xA:    1.500   7.125   3.000   1.235E+05   (~~mils)",
        "            1xP:      000     090     181     270   (\xB0)",
        "",
        "---Trial Balance Weights:  ",
        "",
        "   Balance Plane  1    (Weight , Angle)",
        "                        2.500 @ 030\xB0",
        "                        -----------------",
        "                        2.500 @ 030\xB0",
        "",
        "   Balance Plane  2    (Weight , Angle)",
        "                        3.000 @ 000\xB0",
        "                        4.000 @ 090\xB0",
        "                        -----------------",
        "                        5.000 @ 053\xB0",
        "",
        "---Trial Balance Solution:   (BAL WT , ANGLE)",
        "",
        "   Balance Plane  1     1.750 @ 210\xB0   (Trial Wts REMOVED)",
        "   Balance Plane  2     .6000 @ 040\xB0   (Trial Wts Left ON)",
        "                        .8000 @ 080\xB0   (Trial Wts Left ON)",
        "",
        "---Influence Coefficients:   (Wt/EU , Angle)      ",
        "",
        "   Balance Plane  1:    2.000 @ 090\xB0   4.000 @ 180\xB0   ",
        "   Balance Plane  2:    20.00 @ 053\xB0   .2000 @ 323\xB0   ",
        "",
        "---COMMENTS: ",
        "   05-Mar-2024 14:07:09  JDK  " + Padded("Rotor cleaned, weight at 30\xB0", 91),
        "   06-Mar-2024 08:00:00  AB   " + Padded("Trim run ok", 91),
    };
    std::string expected;
    // The last line gets its CR LF too, so the report must not end in an open line.
    for (const std::string& line : lines) expected += line + kEnd;

    // The report time is passed in rather than read from the clock, which keeps the date line
    // fixed and lets the whole text be compared.
    EXPECT_EQ(BalanceReportText(job.g, job.calcs, FromCivil({2024, 3, 7, 9, 30, 15})), expected);
}

// One plane and one velocity channel with readings easy to format by hand; each edge case below
// changes one thing.
void SetUpSmallJob(Job& job) {
    GlobalValues& g = job.g;
    g.ProjectPath = "/jobs/small";
    g.TachChannel = 1;
    ChannelConfig& c = g.Setup.Channels;
    for (int ch = 3; ch <= 8; ++ch) SetChannel(c, ch, kUnused, "Unused " + std::to_string(ch));
    SetChannel(c, 1, kTach, "Tach", "RPM");
    SetChannel(c, 2, kVelocity, "Fan Brg Horiz", "ips", 0);
    g.Log.PlaneCount = 1;
    g.Log.ResponseCount = 1;
    // One plane needs three runs: initial, one trial run and trim.
    const float speeds[] = {1800, 1801, 1799};
    const float overall[] = {0.42f, 0.31f, 0.08f};
    const float amp[] = {0.35f, 0.22f, 0.04f};
    const float phase[] = {45, 120, 300};
    for (int s = 0; s < 3; ++s) {
        g.Log.Runs[s].Speed = speeds[s];
        SetReadings(g.Log.Runs[s], 2, overall[s], amp[s], phase[s]);
    }
    // Correction and coefficient are set by hand here as well; the coefficient prints as 2.000 @
    // 090.
    job.calcs.CorrectionWeights[0] = {1.75f, 210};
    job.calcs.InfluenceCoeff(1, 1) = {0, 0.5f};
}

// Cuts the report at each CR LF and returns the lines without it. Text after the last CR LF is not
// returned but fails the check below: "a", CR LF, "b", CR LF leaves start at 6, the text's size,
// while a missing final CR LF leaves it short.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(kEnd, start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line lacks its CR LF";
    for (const std::string& line : lines) {
        // A lone CR or LF would not have split the line, so it would still be inside it here.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in " << line;
    }
    return lines;
}

// Tells whether run stands in lines as an unbroken sequence, each line matching exactly, trailing
// blanks included. With atEnd just the final position is tried: for 3 lines in 40 that is index 37
// instead of 0 to 37.
bool HasRun(const std::vector<std::string>& lines, const std::vector<std::string>& run,
            bool atEnd) {
    // Must come before the subtraction, which is unsigned and would wrap to a huge index for a run
    // longer than the report.
    if (run.size() > lines.size()) return false;
    const std::size_t last = lines.size() - run.size();
    for (std::size_t i = atEnd ? last : 0; i <= last; ++i) {
        if (std::equal(run.begin(), run.end(), lines.begin() + std::ptrdiff_t(i))) return true;
    }
    return false;
}

struct EdgeCase {
    const char* name;
    std::function<void(Job&)> change;
    std::vector<std::string> run;  // consecutive lines the report must hold
    // The default lets a case that may match anywhere leave this out of its braces.
    bool atEnd = false;            // and the last lines of the report
};

TEST(BalanceReportTest, EdgeCasesOfEachSection) {
    const std::string speeds = Space(20) + "1800.   1801.   1799.   (RPM)";
    const std::vector<EdgeCase> cases = {
        {"the one-plane readings",
         [](Job&) {},
         {"", "                    Init    TRun1   Trim ", "", "   Tach            ", speeds, "",
          "   Fan Brg Horiz   ", "            OALL:   .4200   .3100   .0800   (ips)",
          "            1xA:    .3500   .2200   .0400   (ips)",
          "            1xP:      045     120     300   (\xB0)", "", "---Trial Balance Weights:  "}},
        {"a second tach and the unused channels get no block",
         [](Job& job) {
             SetChannel(job.g.Setup.Channels, 3, kTach, "Spare Tach", "RPM");
             // Real readings for the spare tach, so that a block for it would have something to
             // show. The expected run goes from the speeds straight to channel 2 and on to the
             // trial weights, leaving no room for one.
             SetReadings(job.g.Log.Runs[0], 3, 1, 1, 1);
         },
         {speeds, "", "   Fan Brg Horiz   ", "            OALL:   .4200   .3100   .0800   (ips)",
          "            1xA:    .3500   .2200   .0400   (ips)",
          "            1xP:      045     120     300   (\xB0)", "", "---Trial Balance Weights:  "}},
        {"without a tach the name field is blank",
         [](Job& job) { job.g.TachChannel = 0; },
         {"", "   " + Space(16), speeds}},
        {"a stored unit text is shown in the code page it was stored in",
         [](Job& job) { SetChannel(job.g.Setup.Channels, 2, kXProbe, "Shaft X", "\xB5m"); },
         {"   Shaft X         ", "            OALL:   .4200   .3100   .0800   (\xB5m)"}},
        {"a plane without trial weights",
         [](Job&) {},
         {"   Balance Plane  1    (Weight , Angle)", Space(24) + "-----------------",
          Space(24) + " 0.00 @ 090\xB0", ""}},
        {"a trim solution",
         [](Job& job) { job.g.TrimMode = kTrue; },
         {"", "---Trim Balance Solution:   (BAL WT , ANGLE)", "",
          "   Balance Plane  1     1.750 @ 210\xB0   (Trial Wts REMOVED)", ""}},
        {"a fixed-location plane shows both weights with the same remark",
         [](Job& job) {
             // The correction of 1.75 @ 210 from the small job stays in place, yet the expected
             // lines hold just the two split weights. 355.5 degrees rounds to 356.
             job.g.Setup.Planes.LocationMode[0] = 1;
             job.calcs.SplitWeightsLow[0] = {0.6f, 40};
             job.calcs.SplitWeightsHigh[0] = {12.5f, 355.5f};
         },
         {"   Balance Plane  1     .6000 @ 040\xB0   (Trial Wts REMOVED)",
          Space(24) + "12.50 @ 356\xB0   (Trial Wts REMOVED)", ""}},
        {"a zero coefficient gives the placeholder and the report goes on",
         [](Job& job) {
             // Zero has no reciprocal, so the magnitude becomes n/a while the angle is still
             // printed. Requiring the comments heading as the last line shows that the report was
             // finished.
             job.calcs.InfluenceCoeff(1, 1) = {0, 0};
         },
         {"   Balance Plane  1:    n/a @ 090\xB0   ", "", "---COMMENTS: "},
         true},
        {"only comments dated after day 1900 are listed",
         [](Job& job) {
             // Day 1900 itself is still left out; 1900.5 is the same day at noon and is listed.
             // Slot 4 follows the heading directly, so skipped slots leave no blank line.
             AnalyzerConfig& a = job.g.Setup.Analyzer;
             SetComment(a, 1, 0, "AAA", "never dated");
             SetComment(a, 2, 1900, "BBB", "dated day 1900");
             SetComment(a, 4, 1900.5, "XY", "noon");
         },
         {"---COMMENTS: ", "   14-Mar-1905 12:00:00  XY   " + Padded("noon", 91)},
         true},
    };
    for (const EdgeCase& c : cases) {
        // A new job for every case keeps one case's change out of the next. The change comes after
        // the setup, which would otherwise overwrite it.
        Job job;
        SetUpSmallJob(job);
        c.change(job);
        const std::vector<std::string> lines =
            SplitLines(BalanceReportText(job.g, job.calcs, FromCivil({2024, 1, 2, 3, 4, 5})));
        EXPECT_TRUE(HasRun(lines, c.run, c.atEnd)) << c.name;
    }
}

TEST(BalanceReportTest, FileReplacesAnEarlierLongerReport) {
    Job job;
    SetUpGoldenJob(job);
    const DayCount now = FromCivil({2024, 3, 7, 9, 30, 15});
    const std::string text = BalanceReportText(job.g, job.calcs, now);
    test::ScratchFolder folder;
    const std::string path = folder / "FAN7.txt";
    // Three times the new length, so that writing over the old file without shortening it would
    // leave a tail of x and fail the byte comparison.
    test::WriteBytes(path, std::vector<uint8_t>(text.size() * 3, 'x'));

    PosixFileSystem fs;
    EXPECT_TRUE(WriteBalanceReport(fs, path, job.g, job.calcs, now).Ok());
    // Compared as bytes, so the CR LF and Windows-1252 characters must reach the disk
    // untranslated.
    EXPECT_EQ(test::ReadBytes(path), std::vector<uint8_t>(text.begin(), text.end()));
    // The report must be the folder's sole entry: no helper file may stay behind after a
    // successful write.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"FAN7.txt"});
}

TEST(BalanceReportTest, FailedWriteIsReportedAndKeepsTheEarlierFile) {
    Job job;
    SetUpGoldenJob(job);
    test::ScratchFolder folder;
    const std::string path = folder / "FAN7.txt";
    const std::vector<uint8_t> earlier(100, 'x');
    test::WriteBytes(path, earlier);

    // The create succeeds and the write fails, so the failure comes when a new file may already
    // exist.
    test::FailingFileSystem fs(2);  // the write after the create
    EXPECT_EQ(WriteBalanceReport(fs, path, job.g, job.calcs, 45000).error,
              "No space left on device");
    // The old report must survive in full, so the target may not be emptied or overwritten before
    // the new text has been written.
    EXPECT_EQ(test::ReadBytes(path), earlier);
    // A partly written file must be cleared away after the failure too.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"FAN7.txt"});
}

}  // namespace
}  // namespace veltrim
