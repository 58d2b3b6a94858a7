// What the printed balance report holds: run names, the runs drawn on each polar plot and where,
// the header's technician, the weights to mount and the reduction, on small jobs set by hand.

#include "report/balance_report_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    // The runs agree, so the header says it for all of them.
    EXPECT_TRUE(report.runAnalyzers.empty());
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
    EXPECT_TRUE(report.runAnalyzers.empty());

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

// A plane on fixed positions mounts the split weights, each on its position (every 30 degrees
// from 0: 30 is position 2, 60 position 3), and the dial points at both. Without rotor data the
// weights are in the job's own weight units.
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
    EXPECT_EQ(plane.correction, "2.000 units @ 045\xC2\xB0");
    ASSERT_EQ(plane.mounted.size(), 2u);
    EXPECT_EQ(plane.mounted[0], "position 2:  1.500 units @ 030\xC2\xB0");
    EXPECT_EQ(plane.mounted[1], "position 3:  .7500 units @ 060\xC2\xB0");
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
        EXPECT_EQ(report.solutions[0].planes.at(0).correction, ".7071 units @ 045\xC2\xB0");
        EXPECT_EQ(report.solutions[1].title, "Trim Balance Solution");
        EXPECT_EQ(report.solutions[1].planes.at(0).correction, ".1768 units @ 045\xC2\xB0");
        // The shown solution and its mode stay as they were.
        EXPECT_EQ(job.g.TrimMode, trimShown ? kTrue : kFalse);
        EXPECT_EQ(job.g.SolutionValid, trimShown ? kTrue : kFalse);
    }
}

// The job above with its trial weight removed and the trim solution shown: initial 4 @ 0, trial
// 4 @ 90, trim 1 @ 0, each averaged over 4 blocks; the trim reading scatters with
// `trimVariance` in each part, the others are steady. With `rotorData`, 10 kg at G 6.3 and a
// 100 mm radius.
void SolveScatteredTrimJob(Job& job, double trimVariance, bool rotorData) {
    SetUpJob(job, 0, 0);
    const float readings[3][2] = {{4, 0}, {4, 90}, {1, 0}};
    for (int slot = 0; slot < 3; ++slot) {
        SetRun(job.g, slot, 1800, readings[slot][0], readings[slot][1]);
        const double variance = slot == 2 ? trimVariance : 0;
        job.g.Spreads[std::size_t(slot)][1] = {4, variance,          variance,
                                               0, readings[slot][0], readings[slot][1]};
    }
    job.g.Log.Planes[0].WeightMag[0] = 1;
    job.g.Log.Planes[0].KeepTrialWeights = kFalse;
    if (rotorData) {
        RotorData rotor;
        rotor.mass = 10;
        rotor.grade = 6.3;
        rotor.planes = {{100, CorrectionWeightUnit::Gram}};
        job.g.Rotor = rotor;
    }
    struct : SolutionHost {
        void SelectStep(int) override {}
        void ShowResults() override {}
    } host;
    job.g.TrimMode = kTrue;
    job.calcs.BalanceSolution(host);
}

// The job above with the trim solution shown, its trim reading averaged over 4 blocks that scatter
// by 0.15 each way (0.075 for the average), the other readings steady, and 10 kg at G 6.3.
// Weight: 1.96 * 0.075 / |-4 + 4j| = 0.02599; angle: 1.96 * 0.075 rad = 8.42 degrees.
// Quality: 9549 * 6.3 * 10 / 1800 = 334.2 g mm permitted; 0.1768 g at 100 mm leaves 17.7.
TEST(BalanceReportContent, TellsHowSureTheCorrectionIsAndTheBalanceQuality) {
    Job job;
    SolveScatteredTrimJob(job, 0.15 * 0.15, true);
    ASSERT_EQ(job.g.SolutionValid, kTrue);

    const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
    ASSERT_EQ(report.solutions.size(), 2u);
    const SolutionContent& trim = report.solutions[1];
    EXPECT_EQ(trim.planes.at(0).confidence,
              "95 % confidence: \xC2\xB1 .0260 g @ \xC2\xB1 8.4\xC2\xB0");
    EXPECT_EQ(trim.method, "");  // one sensor, one plane: least squares is the only answer
    EXPECT_EQ(trim.peak, "Largest predicted 1x:  0.00");
    EXPECT_EQ(report.quality,
              (std::vector<std::string>{"Balance quality G 6.3 at 1800 RPM, rotor 10.0 kg: "
                                        "permissible residual unbalance 334 g\xC2\xB7mm",
                                        "Judged on the least-squares trim correction.",
                                        "Plane 1 (radius 100.0 mm, 100 % share):  residual "
                                        "17.7 g\xC2\xB7mm of 334 g\xC2\xB7mm permitted: within"}));
}

// The same job with its trim reading scattering by 1 each way (0.5 for the average of 4): the trim
// weight 1 / |-4 + 4j| = 0.1768 is sure to 1.96 * 0.5 / 5.657 = 0.1732. That is more than a fifth
// of the trial correction (0.7071 / 5 = 0.1414), so without rotor data plane 1's readings are too
// unsteady, and the report says whose; 10 kg at G 6.3 and 1800 RPM permit 3.342 g at 100 mm, which
// the spread is well within.
TEST(BalanceReportContent, NamesThePlaneWhoseReadingsAreTooUnsteady) {
    const std::string unsteady = "Plane 1: Readings too unsteady: average more blocks";
    for (const bool rotorData : {false, true}) {
        Job job;
        SolveScatteredTrimJob(job, 1.0, rotorData);
        ASSERT_EQ(job.g.SolutionValid, kTrue);

        const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
        ASSERT_EQ(report.solutions.size(), 2u);
        const SolutionContent& trim = report.solutions[1];
        // The spread is in the plane's weight unit: the rotor data's grams, else "units".
        EXPECT_EQ(trim.planes.at(0).confidence, std::string("95 % confidence: \xC2\xB1 .1732 ") +
                                                    (rotorData ? "g" : "units") +
                                                    " @ \xC2\xB1 56\xC2\xB0");
        const std::vector<std::string>& warnings = trim.warnings;
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), unsteady), rotorData ? 0 : 1)
            << (rotorData ? "with" : "without") << " rotor data";
        // The trial solution's readings are steady.
        EXPECT_EQ(std::count(report.solutions[0].warnings.begin(),
                             report.solutions[0].warnings.end(), unsteady),
                  0);
    }
}

// The solution host of a job solved in a test: no step to select, nothing to show.
struct QuietHost : SolutionHost {
    void SelectStep(int) override {}
    void ShowResults() override {}
};

// Rotor data of one plane whose weights are in `unit`.
RotorData OnePlaneRotor(CorrectionWeightUnit unit) {
    RotorData rotor;
    rotor.mass = 10;
    rotor.grade = 6.3;
    rotor.planes = {{100, unit}};
    return rotor;
}

// Entries 1 @ 0 and 1 @ 90 make 1.414 @ 45; each weight carries the plane's unit from the rotor
// data, or the job's own weight units without them; the plane says whether they stay on.
TEST(BalanceReportContent, ListsEveryTrialWeightWithItsUnitAndWhetherItStaysOn) {
    const struct {
        bool keep;
        std::optional<CorrectionWeightUnit> unit;
        const char* unitText;
        const char* fate;
    } cases[] = {
        {true, std::nullopt, "units", "left on the rotor"},
        {false, CorrectionWeightUnit::Ounce, "oz", "removed before the correction"},
        {true, CorrectionWeightUnit::Gram, "g", "left on the rotor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitText);
        Job job;
        SetUpJob(job, 0, 0);
        PlaneTrialWeights& trial = job.g.Log.Planes[0];
        trial.WeightMag[0] = 1;
        trial.WeightMag[3] = 1;  // an entry after empty ones
        trial.WeightAngle[3] = 90;
        trial.KeepTrialWeights = c.keep ? kTrue : kFalse;
        if (c.unit) job.g.Rotor = OnePlaneRotor(*c.unit);
        const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
        ASSERT_EQ(report.trialWeights.size(), 1u);
        const PlaneTrialContent& plane = report.trialWeights[0];
        const std::string u = c.unitText;
        EXPECT_EQ(plane.title,
                  std::string("Balance Plane 1  (any location):  trial weights ") + c.fate);
        EXPECT_EQ(plane.entries,
                  (std::vector<std::string>{"Trial weight 1:  1.000 " + u + " @ 000\xC2\xB0",
                                            "Trial weight 4:  1.000 " + u + " @ 090\xC2\xB0"}));
        EXPECT_EQ(plane.effective, "Effective trial weight:  1.414 " + u + " @ 045\xC2\xB0");
    }
    // No entry: nothing is left on or removed, and the resultant is the zero vector at 90
    // degrees, " 0.00" as the text report prints it.
    Job job;
    SetUpJob(job, 0, 0);
    const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
    ASSERT_EQ(report.trialWeights.size(), 1u);
    EXPECT_EQ(report.trialWeights[0].title,
              "Balance Plane 1  (any location):  no trial weight entered");
    EXPECT_TRUE(report.trialWeights[0].entries.empty());
    EXPECT_EQ(report.trialWeights[0].effective,
              "Effective trial weight:   0.00 units @ 090\xC2\xB0");
}

// The job of HoldsTheTrialAndTheTrimSolution, the trim solution shown. Removed, the trial
// correction -4 / (-4 + 4j) = 0.7071 @ 45 goes on instead of the trial weight; left on, it is
// -4j / (-4 + 4j) = 0.7071 @ 135 beside the 1 @ 0, which comes to the same 0.5 + 0.5j. The trim
// correction 0.1768 @ 45 joins either way, so the rotor ends with 0.625 + 0.625j = 0.8839 @ 45.
TEST(BalanceReportContent, SaysBesideOrInsteadOfTheTrialWeightsAndWhatStaysOn) {
    const std::string deg = "\xC2\xB0";
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "left on" : "removed");
        Job job;
        SetUpJob(job, 0, 0);
        SetRun(job.g, 0, 1800, 4, 0);
        SetRun(job.g, 1, 1800, 4, 90);
        SetRun(job.g, 2, 1800, 1, 0);
        job.g.Log.Planes[0].WeightMag[0] = 1;
        job.g.Log.Planes[0].KeepTrialWeights = keep ? kTrue : kFalse;
        QuietHost host;
        job.g.TrimMode = kTrue;
        job.calcs.BalanceSolution(host);
        ASSERT_EQ(job.g.SolutionValid, kTrue);

        const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
        ASSERT_EQ(report.solutions.size(), 2u);
        const PlaneSolutionContent& trial = report.solutions[0].planes.at(0);
        const PlaneSolutionContent& trim = report.solutions[1].planes.at(0);
        EXPECT_EQ(trial.correction, keep ? ".7071 units @ 135" + deg : ".7071 units @ 045" + deg);
        EXPECT_EQ(trial.mountNote, keep ? "beside the trial weights (left on)"
                                        : "instead of the trial weights (removed)");
        EXPECT_EQ(trim.mountNote,
                  keep ? "beside the trial weights (left on) and the trial correction"
                       : "beside the trial correction (trial weights removed)");
        EXPECT_EQ(trial.trialWeightsRemoved, !keep);
        EXPECT_EQ(trim.trialWeightsRemoved, !keep);

        ASSERT_EQ(report.closing.size(), 1u);
        const PlaneClosingContent& closing = report.closing[0];
        EXPECT_EQ(closing.weights.header,
                  (std::vector<std::string>{"Weight @ Angle", "What it is"}));
        std::vector<std::vector<std::string>> rows;
        if (keep) rows.push_back({"1.000 units @ 000" + deg, "trial weight 1"});
        rows.push_back(
            {keep ? ".7071 units @ 135" + deg : ".7071 units @ 045" + deg, "trial correction"});
        rows.push_back({".1768 units @ 045" + deg, "trim correction"});
        EXPECT_EQ(closing.weights.rows, rows);
        EXPECT_EQ(closing.resultant,
                  "Resultant of the weights on the plane:  .8839 units @ 045" + deg);
    }
}

// Twelve positions from 0; the trial weight 1 @ 30 is left on and the trial correction is split
// 1.5 @ 30 and 0.75 @ 60: position 2 carries 2.5, position 3 0.75, and together they make
// (2.165 + 0.375, 1.25 + 0.650) = 3.172 @ 36.8.
TEST(BalanceReportContent, AddsUpWhatStaysOnEachFixedPosition) {
    Job job;
    SetUpJob(job, 0, 0);
    job.g.Setup.Planes.LocationMode[0] = 1;
    job.g.Setup.Planes.LocationCount[0] = 12;
    job.g.Log.Planes[0].WeightMag[0] = 1;
    job.g.Log.Planes[0].WeightAngle[0] = 30;
    job.g.Log.Planes[0].KeepTrialWeights = kTrue;
    job.g.Rotor = OnePlaneRotor(CorrectionWeightUnit::Gram);
    job.g.SolutionValid = kTrue;
    job.calcs.CorrectionWeights[0] = {2, 40};
    job.calcs.SplitWeightsLow[0] = {1.5f, 30};
    job.calcs.SplitWeightsHigh[0] = {0.75f, 60};
    const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
    ASSERT_EQ(report.closing.size(), 1u);
    const PlaneClosingContent& closing = report.closing[0];
    EXPECT_EQ(closing.title, "Balance Plane 1  (12 fixed positions from 000\xC2\xB0)");
    EXPECT_EQ(closing.weights.header,
              (std::vector<std::string>{"Position", "Weight @ Angle", "Made of"}));
    EXPECT_EQ(closing.weights.rows,
              (std::vector<std::vector<std::string>>{
                  {"2", "2.500 g @ 030\xC2\xB0", "trial weight 1 (1.000)"},
                  {"", "", "trial correction (1.500)"},
                  {"3", ".7500 g @ 060\xC2\xB0", "trial correction (.7500)"}}));
    EXPECT_EQ(closing.resultant, "Resultant of the weights on the plane:  3.172 g @ 037\xC2\xB0");
}

// The parties at the top, empty ones left out; the technician named there heads the report and
// signs; the comments whole, in the text report's order, an unused slot left out.
TEST(BalanceReportContent, NamesThePartiesKeepsTheCommentsWholeAndLeavesRoomToSign) {
    const struct {
        ReportParties parties;
        std::vector<std::string> lines;
        const char* technician;
    } cases[] = {
        {{"Acme Mills", "", "ID fan", "F-7", "J. Ortega"},
         {"Customer: Acme Mills", "Machine: ID fan  (tag F-7)"},
         "J. Ortega"},
        {{"", "North yard", "", "F-7", ""}, {"Site: North yard", "Machine tag: F-7"}, ""},
        {{}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parties.customer + "/" + c.parties.site);
        Job job;
        SetUpJob(job, 0, 0);
        job.g.Parties = c.parties;
        AnalyzerConfig& a = job.g.Setup.Analyzer;
        const std::string longText =
            "Coupling guard refitted; motor bearing NDE runs warm, recheck in two weeks at speed";
        a.CommentDate[0] = 46024.5;  // 2 January 2026, noon
        a.CommentInitials[0].AssignBytes("AB");
        a.CommentText[0].AssignBytes(longText);
        a.CommentDate[2] = 46025.25;
        a.CommentInitials[2].AssignBytes("CD");
        a.CommentText[2].AssignBytes("Second");
        const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
        EXPECT_EQ(report.parties, c.lines);
        const std::string technician =
            *c.technician ? c.technician : "CD";  // else the newest comment's
        EXPECT_NE(
            std::find(report.header.begin(), report.header.end(), "Technician: " + technician),
            report.header.end());
        EXPECT_EQ(report.comments,
                  (std::vector<std::string>{"02-Jan-2026 12:00:00  AB  " + longText,
                                            "03-Jan-2026 06:00:00  CD  Second"}));
        ASSERT_EQ(report.signatures.size(), 2u);
        EXPECT_EQ(report.signatures[0],
                  (std::pair<std::string, std::string>{"Technician", c.technician}));
        EXPECT_EQ(report.signatures[1],
                  (std::pair<std::string, std::string>{"Customer", c.parties.customer}));
    }
}

// A velocity pickup at 100 mV/ips reads peak ips; an accelerometer at 100 mV/g integrated twice
// reads peak-to-peak mils; each sensitivity in the sensor's own unit.
TEST(BalanceReportContent, GivesEveryReadingItsUnitAndDetection) {
    Job job;
    SetUpJob(job, 0, 0);
    ChannelConfig& c = job.g.Setup.Channels;
    job.g.SetChannelType(3, kAccelerometer);
    c.ChannelName[2].AssignBytes("Outboard");
    c.EuPerVolt[2] = 10;
    job.g.Log.ResponseCount = 2;
    job.g.RecomputeDerived();
    SetRun(job.g, 0, 1800, 0.5f, 10);
    SetRun(job.g, 2, 1800, 0.25f, 10);
    SetRun(job.g, 1, 1800, 0.7f, 10);
    const BalanceReportContent report = MakeBalanceReportContent(job.g, job.calcs);
    ASSERT_GE(report.configuration.size(), 2u);
    EXPECT_EQ(report.configuration[0],
              "Ch 2  Fan Brg:  velocity pickup,  100.0 mV/ips;  readings in ips pk");
    EXPECT_EQ(report.configuration[1],
              "Ch 3  Outboard:  accelerometer,  100.0 mV/g, integrated twice;  readings in "
              "~~mils pk-pk");
    ASSERT_FALSE(report.runs.rows.empty());
    EXPECT_EQ(report.runs.rows[0].back(), "ips pk");
    EXPECT_EQ(report.runs.rows[1].back(), "~~mils pk-pk");
    ASSERT_EQ(report.plots.size(), 2u);
    EXPECT_EQ(report.plots[0].title, "Ch 2  Fan Brg  (ips pk)");
    ASSERT_EQ(report.reduction.size(), 2u);
    EXPECT_EQ(report.reduction[0], "Ch 2  Fan Brg:  .5000 -> .2500 ips pk  (50.0 % less)");
}

}  // namespace
}  // namespace veltrim
