// What the printed balance report holds: run names, the runs drawn on each polar plot and where,
// the header's technician, the weights to mount and the reduction, on small jobs set by hand.

#include "report/balance_report_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/global_values.h"
#include "core/rotor_data.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

struct Job {
    GlobalValues g;
    test::RecordingMessages messages;
    BalanceCalcs calcs{g, messages};
};

// One plane, the tach on channel 1 (mounted at `mount` degrees, rotation `rotation`) and one
// velocity pickup on channel 2 in ips.
void SetUpJob(Job& job, double mount, int16_t rotation) {
    GlobalValues& g = job.g;
    g.ProjectPath = "/jobs/Fan 7";
    g.TachChannel = 1;
    ChannelConfig& c = g.Setup.Channels;
    for (int ch = 3; ch <= 8; ++ch) c.ChannelType[std::size_t(ch - 1)] = kUnused;
    c.ChannelType[0] = kTach;
    c.ChannelName[0].AssignBytes("Tach");
    c.MountAngle[0] = mount;
    c.Rotation[0] = rotation;
    c.ChannelType[1] = kVelocity;
    c.ChannelName[1].AssignBytes("Fan Brg");
    c.Units[1] = "ips";
    c.EuPerVolt[1] = 10;
    g.Log.PlaneCount = 1;
    g.Log.ResponseCount = 1;
    g.RecomputeDerived();  // the response channels, as every job has them
}

void SetRun(GlobalValues& g, int slot, float speed, float amp, float phase) {
    BalanceRun& run = g.Log.Runs[std::size_t(slot)];
    run.Speed = speed;
    run.Amp1x[1] = amp;
    run.Phase1x[1] = phase;
}

TEST(BalanceReportContent, NamesEachRunSlot) {
    Job job;
    SetUpJob(job, 0, 0);
    job.g.Log.PlaneCount = 2;
    const struct {
        int slot;
        const char* label;
    } cases[] = {{0, "Init"}, {1, "TRun 1"}, {2, "TRun 2"}, {3, "Trim"}};
    for (const auto& c : cases) EXPECT_EQ(RunSlotLabel(job.g, c.slot), c.label) << c.slot;
}

// Phase 0 lies at the tach's mounting angle counted from the top; phase grows against the
// shaft's rotation as the plot windows draw it: a CCW shaft (0) puts phase 90 on the right of a
// tach at the top, a CW shaft (1) on the left.
TEST(BalanceReportContent, OrientsThePolarPointsAsThePlotWindows) {
    const struct {
        double mount;
        int16_t rotation;
        double phase;
        double x, y;
    } cases[] = {
        {0, 0, 0, 0, 2}, {0, 0, 90, 2, 0}, {0, 1, 90, -2, 0}, {90, 0, 0, -2, 0}, {0, 0, 180, 0, -2},
    };
    for (const auto& c : cases) {
        Job job;
        SetUpJob(job, c.mount, c.rotation);
        SetRun(job.g, 0, 1800, 2, float(c.phase));
        const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
        ASSERT_EQ(report.plots.size(), 1u);
        ASSERT_EQ(report.plots[0].runs.size(), 1u);
        EXPECT_NEAR(report.plots[0].runs[0].at.x, c.x, 1e-6) << c.mount << " " << c.phase;
        EXPECT_NEAR(report.plots[0].runs[0].at.y, c.y, 1e-6) << c.mount << " " << c.phase;
    }
}

// Unwritten runs (speed 0) are neither in the table nor on the plot; without a trim run there
// is no reduction; the technician is the newest comment's.
TEST(BalanceReportContent, ShowsOnlyWrittenRunsAndTheNewestTechnician) {
    Job job;
    SetUpJob(job, 0, 0);
    SetRun(job.g, 0, 1800, 0.5f, 10);
    SetRun(job.g, 1, 0, 0.7f, 20);  // never written
    AnalyzerConfig& a = job.g.Setup.Analyzer;
    a.CommentDate[0] = 45000;
    a.CommentInitials[0].AssignBytes("AB");
    a.CommentDate[1] = 45100;
    a.CommentInitials[1].AssignBytes("CD");
    const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
    EXPECT_EQ(report.projectName, "Fan 7");
    ASSERT_EQ(report.runs.rows.size(), 1u);
    EXPECT_EQ(report.runs.rows[0][0], "Init");
    EXPECT_EQ(report.plots[0].runs.size(), 1u);
    EXPECT_TRUE(report.reduction.empty());
    EXPECT_NE(std::find(report.header.begin(), report.header.end(), "Technician: CD"),
              report.header.end());
    // Its run was never recorded with an analyzer, as a project written before runs were.
    EXPECT_NE(std::find(report.header.begin(), report.header.end(), "Analyzer: not recorded"),
              report.header.end());
    EXPECT_EQ(report.runAnalyzers, std::vector<std::string>{"Analyzer of Init: not recorded"});
}

// Acquisition took run `slot` at `when` with `analyzer`: the header's stamp and its record.
void Taken(GlobalValues& g, int slot, DayCount when, const RunAnalyzer& analyzer) {
    RunHeader& header = g.Log.RunHeaders[std::size_t(slot)];
    header.AcquiredAt = when;
    header.Milliseconds = 300;
    header.LastBlockNumber = 12;
    g.TakenRuns[std::size_t(slot)] = {StampOf(header), analyzer};
}

// Each run names the analyzer it recorded when it was written, never the one in use now; a run
// whose record is of an earlier run in its slot (another stamp) has none.
TEST(BalanceReportContent, EachRunNamesTheAnalyzerItWasTakenWith) {
    Job job;
    SetUpJob(job, 0, 0);
    for (int slot = 0; slot < 3; ++slot) SetRun(job.g, slot, 1800, 1, 10);
    const RunAnalyzer sound{RunAnalyzerKind::Sound, "hw:1", 48000};
    Taken(job.g, 0, 46391.25, sound);
    Taken(job.g, 1, 46391.26, sound);
    Taken(job.g, 2, 46391.27, sound);
    BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
    EXPECT_NE(std::find(report.header.begin(), report.header.end(),
                        "Analyzer: Sound device hw:1 at 48000 Hz"),
              report.header.end());
    EXPECT_EQ(report.runAnalyzers.size(), 3u);

    // The trim run taken again from a recording; then its header stamped once more while its
    // record stayed the recording's, as a save cut short leaves them.
    Taken(job.g, 2, 46391.30, {RunAnalyzerKind::Recording, "/site/trim.wav", 0});
    report = MakeBalanceReportContent(job.g, job.calcs);
    EXPECT_EQ(report.runAnalyzers,
              (std::vector<std::string>{"Analyzer of Init: Sound device hw:1 at 48000 Hz",
                                        "Analyzer of TRun 1: Sound device hw:1 at 48000 Hz",
                                        "Analyzer of Trim: Recording trim.wav"}));
    EXPECT_NE(std::find(report.header.begin(), report.header.end(),
                        "Analyzer: differs from run to run (see Runs)"),
              report.header.end());
    job.g.Log.RunHeaders[2].Milliseconds = 301;
    report = MakeBalanceReportContent(job.g, job.calcs);
    EXPECT_EQ(report.runAnalyzers.back(), "Analyzer of Trim: not recorded");
}

// Initial 1x 5, trim 1x 0.5: 90 % less; a trim run that grew says so.
TEST(BalanceReportContent, ReductionFromInitialToTrim) {
    const struct {
        float initial, trim;
        const char* percent;
    } cases[] = {{5, 0.5f, "(90.0 % less)"}, {2, 3, "(50.0 % more)"}};
    for (const auto& c : cases) {
        Job job;
        SetUpJob(job, 0, 0);
        SetRun(job.g, 0, 1800, c.initial, 10);
        SetRun(job.g, 1, 1800, 1, 10);
        SetRun(job.g, 2, 1800, c.trim, 10);
        const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
        ASSERT_EQ(report.reduction.size(), 1u);
        EXPECT_NE(report.reduction[0].find(c.percent), std::string::npos) << report.reduction[0];
        EXPECT_EQ(report.reduction[0].find("Ch 2  Fan Brg:"), 0u) << report.reduction[0];
    }
}

// A plane on fixed positions mounts the split weights, and the dial points at both.
TEST(BalanceReportContent, FixedPlaneMountsTheSplitWeights) {
    Job job;
    SetUpJob(job, 0, 0);
    job.g.Setup.Planes.LocationMode[0] = 1;
    job.g.Setup.Planes.LocationCount[0] = 12;
    job.g.SolutionValid = kTrue;
    job.calcs.CorrectionWeights[0] = {2, 45};
    job.calcs.SplitWeightsLow[0] = {1.5f, 30};
    job.calcs.SplitWeightsHigh[0] = {0.75f, 60};
    const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
    ASSERT_EQ(report.solutions.size(), 1u);
    ASSERT_EQ(report.solutions[0].planes.size(), 1u);
    const PlaneSolutionContent& plane = report.solutions[0].planes[0];
    EXPECT_EQ(plane.correction, "2.000 @ 045\xC2\xB0");
    ASSERT_EQ(plane.mounted.size(), 2u);
    EXPECT_EQ(plane.mounted[0], "1.500 @ 030\xC2\xB0");
    EXPECT_EQ(plane.mounted[1], ".7500 @ 060\xC2\xB0");
    EXPECT_TRUE(plane.pointers[11].visible);
    EXPECT_EQ(plane.pointers[11].angle, 30);
    EXPECT_TRUE(plane.pointers[12].visible);
    EXPECT_EQ(plane.pointers[12].angle, 60);
}

// Initial run 4 @ 0, trial weight 1 @ 0 (removed) giving 4 @ 90, trim run 1 @ 0: the coefficient
// is (4j - 4) / 1, so the trial correction is 4 / (-4 + 4j) = 0.7071 @ 225 and the trim
// correction 1 / (-4 + 4j) = 0.1768 @ 225, both at 45 once turned half a revolution into weights
// to add. The report holds both, whether the trim solution is the one shown or none is.
TEST(BalanceReportContent, HoldsTheTrialAndTheTrimSolution) {
    for (bool trimShown : {true, false}) {
        SCOPED_TRACE(trimShown ? "trim shown" : "none shown");
        Job job;
        SetUpJob(job, 0, 0);
        SetRun(job.g, 0, 1800, 4, 0);
        SetRun(job.g, 1, 1800, 4, 90);
        SetRun(job.g, 2, 1800, 1, 0);
        job.g.Log.Planes[0].WeightMag[0] = 1;
        job.g.Log.Planes[0].KeepTrialWeights = kFalse;
        struct : SolutionHost {
            void SelectStep(int) override {}
            void ShowResults() override {}
        } host;
        if (trimShown) {
            job.g.TrimMode = kTrue;
            job.calcs.BalanceSolution(host);
            ASSERT_EQ(job.g.SolutionValid, kTrue);
        }
        const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
        ASSERT_EQ(report.solutions.size(), 2u);
        EXPECT_EQ(report.solutions[0].title, "Trial Balance Solution");
        EXPECT_EQ(report.solutions[0].planes.at(0).correction, ".7071 @ 045\xC2\xB0");
        EXPECT_EQ(report.solutions[1].title, "Trim Balance Solution");
        EXPECT_EQ(report.solutions[1].planes.at(0).correction, ".1768 @ 045\xC2\xB0");
        // The shown solution and its mode stay as they were.
        EXPECT_EQ(job.g.TrimMode, trimShown ? kTrue : kFalse);
        EXPECT_EQ(job.g.SolutionValid, trimShown ? kTrue : kFalse);
    }
}

// The job above with the trim solution shown, its trim reading averaged over 4 blocks that scatter
// by 0.15 each way (0.075 for the average), the other readings steady, and 10 kg at G 6.3.
// Weight: 1.96 * 0.075 / |-4 + 4j| = 0.02599; angle: 1.96 * 0.075 rad = 8.42 degrees.
// Quality: 9549 * 6.3 * 10 / 1800 = 334.2 g mm permitted; 0.1768 g at 100 mm leaves 17.7.
TEST(BalanceReportContent, TellsHowSureTheCorrectionIsAndTheBalanceQuality) {
    Job job;
    SetUpJob(job, 0, 0);
    const float readings[3][2] = {{4, 0}, {4, 90}, {1, 0}};
    for (int slot = 0; slot < 3; ++slot) {
        SetRun(job.g, slot, 1800, readings[slot][0], readings[slot][1]);
        const double variance = slot == 2 ? 0.15 * 0.15 : 0;
        job.g.Spreads[std::size_t(slot)][1] = {4, variance,          variance,
                                               0, readings[slot][0], readings[slot][1]};
    }
    job.g.Log.Planes[0].WeightMag[0] = 1;
    job.g.Log.Planes[0].KeepTrialWeights = kFalse;
    RotorData rotor;
    rotor.mass = 10;
    rotor.grade = 6.3;
    rotor.planes = {{100, CorrectionWeightUnit::Gram}};
    job.g.Rotor = rotor;
    struct : SolutionHost {
        void SelectStep(int) override {}
        void ShowResults() override {}
    } host;
    job.g.TrimMode = kTrue;
    job.calcs.BalanceSolution(host);
    ASSERT_EQ(job.g.SolutionValid, kTrue);

    const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
    ASSERT_EQ(report.solutions.size(), 2u);
    const SolutionContent& trim = report.solutions[1];
    EXPECT_EQ(trim.planes.at(0).confidence,
              "95 % confidence: \xC2\xB1 .0260 @ \xC2\xB1 8.4\xC2\xB0");
    EXPECT_EQ(trim.method, "");  // one sensor, one plane: least squares is the only answer
    EXPECT_EQ(trim.peak, "Largest predicted 1x:  0.00");
    EXPECT_EQ(report.quality,
              (std::vector<std::string>{"Balance quality G 6.3 at 1800 RPM: permissible residual "
                                        "unbalance 334 g\xC2\xB7mm",
                                        "Plane 1:  residual 18 g\xC2\xB7mm of 334 g\xC2\xB7mm "
                                        "permitted: within"}));
}

}  // namespace
}  // namespace veltrim
