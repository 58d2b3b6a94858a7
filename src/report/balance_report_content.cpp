/*
 * Turns the job's records and solved weights into the texts, tables and plot points of a balance
 * report, without drawing anything. MakeBalanceReportContent drives it: header, configuration and
 * runs come straight from the job, then the solutions are gathered, and the plots and closing
 * follow from them. The solution on screen is read as it stands, while its trial or trim
 * counterpart is solved on a private copy of the job. The last valid solution leaves its predicted
 * vibration behind, and the polar plots mark it, so solutions must be added before plots are
 * built.
 */
#include "report/balance_report_content.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "annotations/picture_rules.h"
#include "balance/correction_confidence.h"
#include "balance/predicted_vibration.h"
#include "balance/solution_assurance.h"
#include "balance/solution_notes.h"
#include "balance/weight_text.h"
#include "core/codepage.h"
#include "core/live_readings.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/rotor_data_file.h"
#include "core/unit_label.h"
#include "report/plane_weights_content.h"
#include "report/polar_plot_scale.h"

namespace veltrim {
namespace {

constexpr std::string_view kDegree = kDegreeUtf8;
// An unused comment slot is dated 0; any date up to this day count is taken for an unused slot.
constexpr DayCount kEarliestCommentDate = 1900;

// A logged count outside 0..kMaxPlanes is pulled into that range, which keeps the plane loops
// below inside the per-plane arrays.
int PlaneCount(const GlobalValues& g) { return std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes); }

// Channels are numbered from 1 while the arrays start at 0. Stored names are code page 1252 and
// become UTF-8 here, as the rest of the report text is.
std::string ChannelName(const GlobalValues& g, int channel) {
    return Cp1252ToUtf8(g.Setup.Channels.ChannelName[std::size_t(channel - 1)].Trimmed());
}

std::string ChannelTitle(const GlobalValues& g, int channel) {
    return "Ch " + std::to_string(channel) + "  " + ChannelName(g, channel);
}

// Catches results such as a division by a zero sensitivity, which would otherwise print as
// infinity or NaN.
std::string Number(double value) { return std::isfinite(value) ? FormatValue(value) : "n/a"; }

std::string FileName(const std::string& path) {
    // Either kind of slash ends the folder part, so "jobs\fan/a.x" gives "a.x"; a path with no
    // slash is returned whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The technician named with the report's parties, else the initials of the newest comment.
std::string Technician(const GlobalValues& g) {
    if (!g.Parties.technician.empty()) return g.Parties.technician;
    const AnalyzerConfig& a = g.Setup.Analyzer;
    std::optional<std::size_t> newest;
    for (std::size_t i = 0; i < kComments; ++i) {
        if (!(a.CommentDate[i] > kEarliestCommentDate)) continue;
        // The strict comparison keeps the lower slot when two comments share the newest date.
        if (!newest || a.CommentDate[i] > a.CommentDate[*newest]) newest = i;
    }
    return newest ? Cp1252ToUtf8(a.CommentInitials[*newest].Trimmed()) : "";
}

// Who and what the report is for, the empty ones left out; the technician is in the header.
std::vector<std::string> Parties(const ReportParties& parties) {
    std::vector<std::string> lines;
    if (!parties.customer.empty()) lines.push_back("Customer: " + parties.customer);
    if (!parties.site.empty()) lines.push_back("Site: " + parties.site);
    if (!parties.machine.empty()) {
        lines.push_back("Machine: " + parties.machine +
                        (parties.tag.empty() ? "" : "  (tag " + parties.tag + ")"));
    } else if (!parties.tag.empty()) {
        lines.push_back("Machine tag: " + parties.tag);
    }
    return lines;
}

// Serves both as header text and as the result RunsAnalyzerDiffers tests for, so the header points
// to the runs exactly when RunAnalyzerLines lists them.
constexpr const char* kAnalyzersDiffer = "differs from run to run (see Runs)";

// What took the written runs: the one analyzer all of them recorded, else a pointer to the runs.
std::string RunsAnalyzer(const GlobalValues& g);

// A std::string compared with a character pointer compares the text, not the addresses.
bool RunsAnalyzerDiffers(const GlobalValues& g) { return RunsAnalyzer(g) == kAnalyzersDiffer; }

std::string RunsAnalyzer(const GlobalValues& g) {
    std::optional<std::string> shared;
    // Unwritten slots are skipped, so a gap does not count as a difference. The first written run
    // sets the text to match, and the first mismatch ends the search; with no written run the
    // result is "not recorded".
    for (int slot = 0; slot <= LastPlottedSlot(g); ++slot) {
        if (!RunWritten(g, slot)) continue;
        const std::string text = RunAnalyzerText(AnalyzerOfRun(g, slot));
        if (shared && *shared != text) return kAnalyzersDiffer;
        shared = text;
    }
    return shared.value_or("not recorded");
}

std::vector<std::string> Header(const GlobalValues& g) {
    std::vector<std::string> lines;
    DayCount lastRun = 0;
    for (int slot = 0; slot <= LastPlottedSlot(g); ++slot) {
        // The newest date is taken over all slots instead of the last slot's, because an earlier
        // run may have been taken again later. Without written runs lastRun stays 0 and the line
        // says "none".
        if (RunWritten(g, slot))
            lastRun = std::max(lastRun, g.Log.RunHeaders[std::size_t(slot)].AcquiredAt);
    }
    lines.push_back("Last run: " + (lastRun > 0 ? FormatReportDate(lastRun) : std::string("none")));
    lines.push_back("Analyzer: " + RunsAnalyzer(g));
    const std::string technician = Technician(g);
    lines.push_back("Technician: " + (technician.empty() ? std::string("-") : technician));
    lines.push_back("Project: " + g.ProjectPath);
    return lines;
}

std::string SensorKind(int16_t type) {
    switch (type) {
        case kAccelerometer:
            return "accelerometer";
        case kVelocity:
            return "velocity pickup";
        case kXProbe:
            return "X probe";
        case kYProbe:
            return "Y probe";
        case kZProbe:
            return "Z probe";
        default:
            return "sensor";
    }
}

std::string IntegrationWords(int16_t integration) {
    // Values other than 1 and 2 add no words, so the sensor line then reads on without a gap.
    return integration == 1 ? ", integrated once" : integration == 2 ? ", integrated twice" : "";
}

// Each sensor's sensitivity in the unit it measures in, and the unit its readings are shown in.
std::vector<std::string> Configuration(const GlobalValues& g) {
    const ChannelConfig& c = g.Setup.Channels;
    std::vector<std::string> lines;
    for (int ch : g.ResponseChannels) {
        const std::size_t i = std::size_t(ch - 1);
        // The table holds units per volt, and the report shows millivolts per unit: 10 EU/V gives
        // 1000 / 10 = 100 mV/EU. A zero entry comes out as "n/a" through Number.
        lines.push_back(ChannelTitle(g, ch) + ":  " + SensorKind(c.ChannelType[i]) + ",  " +
                        Number(1000.0 / c.EuPerVolt[i]) + " mV/" + SensorUnit(c, ch) +
                        IntegrationWords(c.Integration[i]) + ";  readings in " +
                        VibrationUnit(g, ch));
    }
    // The range check comes before the channel is used as an index; a value outside 1..kChannels
    // is reported as no tach.
    if (g.TachChannel >= 1 && g.TachChannel <= kChannels) {
        const std::size_t t = std::size_t(g.TachChannel - 1);
        lines.push_back("Tach: " + ChannelTitle(g, g.TachChannel) + ",  mounted at " +
                        FormatAngleInText(c.MountAngle[t]) + std::string(kDegree) + ",  " +
                        (c.Rotation[t] == 1 ? "CW" : "CCW") + " rotation");
    } else {
        lines.push_back("Tach: none");
    }
    const PlaneLocationConfig& locations = g.Setup.Planes;
    std::string planes = "Planes: " + std::to_string(PlaneCount(g));
    for (int p = 1; p <= PlaneCount(g); ++p) {
        const std::size_t i = std::size_t(p - 1);
        // The bracket opens at plane 1 and closes at the last plane, giving for two free planes
        // "Planes: 2  (plane 1 any location,  plane 2 any location)". With no planes neither
        // bracket is written.
        planes += p == 1 ? "  (" : ",  ";
        planes += "plane " + std::to_string(p) + " ";
        planes += locations.LocationMode[i] != 0
                      ? std::to_string(locations.LocationCount[i]) + " fixed positions from " +
                            FormatAngleInText(locations.StartAngle[i]) + std::string(kDegree)
                      : "any location";
        if (p == PlaneCount(g)) planes += ")";
    }
    lines.push_back(planes);
    const AnalyzerConfig& a = g.Setup.Analyzer;
    lines.push_back("Analysis frequency: " + Number(a.AnalysisFrequency) + " Hz,  block size: " +
                    std::to_string(a.BlockSize) + ",  averages: " + std::to_string(a.Averages));
    return lines;
}

ReportTable RunsTable(const GlobalValues& g) {
    ReportTable table;
    table.header = {"Run", "Speed (RPM)", "Channel", "Overall", "1x Amp.", "1x Phase", "Units"};
    for (int slot = 0; slot <= LastPlottedSlot(g); ++slot) {
        if (!RunWritten(g, slot)) continue;
        const BalanceRun& run = g.Log.Runs[std::size_t(slot)];
        // One row per response channel of a written run: three written runs on two channels make
        // six rows. The run label and speed repeat so that a row can be read alone.
        for (int ch : g.ResponseChannels) {
            const std::size_t i = std::size_t(ch - 1);
            table.rows.push_back(
                {RunSlotLabel(g, slot), FormatValue(run.Speed), ChannelTitle(g, ch),
                 FormatValue(run.Overall[i]), FormatValue(run.Amp1x[i]),
                 FormatAngle(run.Phase1x[i]) + std::string(kDegree), VibrationUnit(g, ch)});
        }
    }
    return table;
}

// Each written run's analyzer, where the runs differ; where they agree the header names it.
std::vector<std::string> RunAnalyzerLines(const GlobalValues& g) {
    // Reports the per-run analyzers under the same condition that makes the header refer to them.
    if (!RunsAnalyzerDiffers(g)) return {};
    std::vector<std::string> lines;
    for (int slot = 0; slot <= LastPlottedSlot(g); ++slot) {
        if (!RunWritten(g, slot)) continue;
        lines.push_back("Analyzer of " + RunSlotLabel(g, slot) + ": " +
                        RunAnalyzerText(AnalyzerOfRun(g, slot)));
    }
    return lines;
}

PolarPlotContent PolarPlot(const GlobalValues& g, int channel,
                           const std::optional<PolarVector>& predicted) {
    PolarPlotContent plot;
    plot.title = ChannelTitle(g, channel) + "  (" + VibrationUnit(g, channel) + ")";
    const PolarOrientation orientation = PolarOrientationOf(g);
    const std::vector<PlotPoint> points = PolarPoints(g, channel);
    double largest = 0;
    // The points are indexed by slot, including unwritten ones, so the loop index also picks the
    // label. Skipped slots affect neither the marks nor the scale.
    for (int slot = 0; slot < int(points.size()); ++slot) {
        if (!RunWritten(g, slot)) continue;
        plot.runs.push_back({RunSlotLabel(g, slot), points[std::size_t(slot)]});
        // Distance from the plot's centre, whatever the orientation did to x and y; the farthest
        // point decides the scale.
        largest =
            std::max(largest, std::hypot(points[std::size_t(slot)].x, points[std::size_t(slot)].y));
    }
    // A prediction that is not finite is dropped, as it has no place on the plot and would spoil
    // the scale. A usable one counts toward the largest radius, so its mark is covered even when
    // it lies beyond the measured runs.
    if (predicted && std::isfinite(predicted->magnitude) && std::isfinite(predicted->angle)) {
        plot.predicted = PolarMark{
            "Predicted", OrientedPoint(orientation, predicted->magnitude, predicted->angle)};
        largest = std::max(largest, double(predicted->magnitude));
    }
    const PolarPlotScale scale = ScaleCovering(largest);
    plot.radius = scale.radius;
    plot.rings = scale.rings;
    plot.division = DivisionLabel(scale.step, g.Setup.Channels, channel);
    // Phase labels are 0, 90, 180 and 270 degrees; the orientation decides where around the circle
    // each stands.
    for (int k = 0; k < 4; ++k) {
        plot.phaseLabels.push_back(std::to_string(k * 90) + std::string(kDegree));
        plot.phaseDirections.push_back(PhaseLabelDirection(orientation, k));
    }
    return plot;
}

// Builds the content of one plane at a time from the job and its solved weights. Both arguments
// must belong to the same solution: the correction comes from calcs, while the trial weights,
// positions and units come from g.
std::vector<PlaneSolutionContent> Planes(const GlobalValues& g, const BalanceCalcs& calcs) {
    std::vector<PlaneSolutionContent> planes;
    for (int p = 1; p <= PlaneCount(g); ++p) {
        const std::size_t i = std::size_t(p - 1);
        PlaneSolutionContent plane;
        plane.plane = p;
        plane.correction = PlaneWeightText(g, p, calcs.CorrectionWeights[i]);
        plane.mountNote = MountNote(KindOf(g, calcs), TrialWeightsKept(g, p));
        plane.trialWeightsRemoved = !TrialWeightsKept(g, p);
        plane.scale = SetupDialScale(g, DialScale{});
        ShowWeightPointers(g.Log.Planes[i], plane.pointers);
        plane.location = LocationText(g, p);
        const std::vector<PolarVector> mounted = MountedWeights(g, calcs, p);
        if (FixedPositions(g, p)) {
            const std::vector<float> positions = PlanePositions(g, p);
            // With fixed positions the correction is described by the weights really mounted, one
            // line for each. The position number is left off when the angle matches none.
            for (const PolarVector& weight : mounted) {
                const int number = PositionNumber(positions, weight.angle);
                plane.mounted.push_back(
                    (number > 0 ? "position " + std::to_string(number) + ":  " : std::string()) +
                    PlaneWeightText(g, p, weight));
            }
        } else {
            // On a plane without fixed positions the correction can go at its own angle, so its
            // text is reused.
            plane.mounted = {plane.correction};
        }
        // Entries 11 and 12 are set after ShowWeightPointers has worked on the same array, so the
        // solution's weights have the final say there. With one mounted weight, entry 12 gets
        // angle 0 and a false flag; a third weight would get no pointer.
        for (std::size_t k = 0; k < 2; ++k) {
            plane.pointers[11 + k] =
                k < mounted.size() ? DialPointer{mounted[k].angle, true} : DialPointer{0, false};
        }
        planes.push_back(plane);
    }
    return planes;
}

// The stored comments as the text report lists them: date, initials and the whole text.
std::vector<std::string> Comments(const AnalyzerConfig& a) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kComments; ++i) {
        // Uses the same date test as Technician, so a slot that counts as unused there is not
        // listed here either.
        if (!(a.CommentDate[i] > kEarliestCommentDate)) continue;
        lines.push_back(FormatReportDate(a.CommentDate[i]) + "  " +
                        Cp1252ToUtf8(a.CommentInitials[i].Trimmed()) + "  " +
                        Cp1252ToUtf8(a.CommentText[i].Trimmed()));
    }
    return lines;
}

// A solution worked out on a copy of the job from its written runs alone, so the solution the
// windows show, and the state beside it, stay as they are.
struct AsideSolution {
    // The mode and method must be set before BalanceSolution runs, since the solve happens inside
    // the constructor. Its result stays in this object's own g and calcs, where the caller reads
    // SolutionValid to learn whether it worked.
    AsideSolution(const GlobalValues& job, bool trimMode, SolutionMethod method) : g(job) {
        g.Log = RecordedRunLog(job);
        g.Live.KeepAll();
        g.TrimMode = trimMode ? kTrue : kFalse;
        calcs.Method = method;
        calcs.BalanceSolution(quiet);
    }
    // No step to select, nothing to show, and a refusal is only a solution left out.
    struct Quiet : SolutionHost, MessageSink {
        void SelectStep(int) override {}
        void ShowResults() override {}
        void Show(const std::string&, const std::string&, MessageIcon) override {}
    } quiet;
    // Declared after quiet and before calcs: members are constructed in declaration order, and
    // calcs is built from both.
    GlobalValues g;
    BalanceCalcs calcs{g, quiet};
};

// The solution held by `calcs`; a valid one leaves the vibration it predicts in `predicted`.
SolutionContent Solution(const GlobalValues& g, const BalanceCalcs& calcs,
                         std::optional<PredictedVibration>& predicted) {
    SolutionContent solution;
    // Stored coefficients are tested first, so a one-shot solution keeps its title even when
    // TrimMode is set.
    solution.title = calcs.FromStoredCoefficients ? "One-Shot Balance Solution"
                     : g.TrimMode != kFalse       ? "Trim Balance Solution"
                                                  : "Trial Balance Solution";
    solution.valid = g.SolutionValid != kFalse;
    // An invalid solution returns with little more than its title and leaves predicted untouched,
    // so a failed trim solve does not wipe the trial's prediction.
    if (!solution.valid) return solution;
    solution.planes = Planes(g, calcs);
    const int responses = std::clamp<int>(g.Log.ResponseCount, 0, kMaxResponseChannels);
    for (int p = 1; p <= PlaneCount(g); ++p) {
        std::string line = "Plane " + std::to_string(p) + ":  ";
        // The line for a plane holds its coefficient for each response in turn: two planes and two
        // responses give two lines of two coefficients.
        for (int r = 1; r <= responses; ++r) {
            line += CoefficientText(calcs.InfluenceCoeff(p, r), kDegree) + "   ";
        }
        solution.influence.push_back(line);
    }
    predicted = PredictVibration(g, calcs);
    // The predicted vectors run parallel to the channels list, so k is a place in that list and ch
    // the channel number. The after-split part appears only when split weights were predicted.
    for (std::size_t k = 0; k < predicted->channels.size(); ++k) {
        const int ch = predicted->channels[k];
        const std::string unit = VibrationUnit(g, ch);
        std::string line = "Ch " + std::to_string(ch) + ":  " +
                           WeightText(predicted->afterCorrection[k], unit, kDegree);
        if (!predicted->afterSplit.empty()) {
            line += "   after split:  " + WeightText(predicted->afterSplit[k], unit, kDegree);
        }
        solution.predicted.push_back(std::move(line));
    }
    solution.warnings = SolutionWarnings(g, calcs, kDegree);
    // The method is named only where the choice between the two applies; otherwise the field keeps
    // its default.
    if (SolutionMethodApplies(g, calcs)) {
        solution.method = calcs.SolvedByMinMax() ? "Min-Max" : "Least Squares";
    }
    const SolutionAssurance assurance = AssureSolution(g, calcs);
    solution.peak = assurance.peakLine;
    solution.limitShares = assurance.limitLine;
    // Bounded by both lists, so a confidence list of a different length cannot index past the
    // planes.
    for (std::size_t p = 0; p < assurance.confidence.size() && p < solution.planes.size(); ++p) {
        // "± .0088 @ ± 0.1°" is a weight too: its unit goes before the "@", as the weights'.
        std::string confidence = assurance.confidence[p];
        const std::size_t at = confidence.find(" @ ");
        // With the unit "g", "± .0088 @ ± 0.1°" becomes "± .0088 g @ ± 0.1°". Text without " @ "
        // is kept as it is.
        if (at != std::string::npos) confidence.insert(at, " " + PlaneWeightUnit(g, int(p) + 1));
        solution.planes[p].confidence = std::move(confidence);
    }
    // Each unsteady plane named, so the operator knows whose runs to take again.
    for (std::size_t p = 0; p < assurance.unsteady.size(); ++p) {
        if (assurance.unsteady[p]) {
            solution.warnings.push_back("Plane " + std::to_string(p + 1) + ": " + kUnsteadyWarning);
        }
    }
    return solution;
}

}  // namespace

// With two planes, slot 0 is "Init", slots 1 and 2 are "TRun 1" and "TRun 2", and slot 3 is
// "Trim". Anything beyond the trial runs also reads "Trim", so callers must pass a real slot.
std::string RunSlotLabel(const GlobalValues& g, int slot) {
    if (slot == 0) return "Init";
    if (slot <= PlaneCount(g)) return "TRun " + std::to_string(slot);
    return "Trim";
}

std::string VibrationUnit(const GlobalValues& g, int channel) {
    const std::string unit = UnitLabel(g.Setup.Channels, channel);
    const std::string detection = DetectionLabel(g.Setup.Channels, channel);
    // The detection label is joined with a space only if there is one, so no trailing space
    // reaches the tables.
    return detection.empty() ? unit : unit + " " + detection;
}

// Compares the 1x amplitude of slot 0 with that of the trim slot, PlaneCount + 1. It does not
// check that those runs were written; MakeBalanceReportContent does so before calling.
std::string ReductionLine(const GlobalValues& g, int channel) {
    const std::size_t i = std::size_t(channel - 1);
    const double initial = g.Log.Runs[0].Amp1x[i];
    const double trim = g.Log.Runs[std::size_t(PlaneCount(g) + 1)].Amp1x[i];
    std::string line = ChannelTitle(g, channel) + ":  " + FormatValue(initial) + " -> " +
                       FormatValue(trim) + " " + VibrationUnit(g, channel);
    // Guards the division: from a zero initial amplitude no percentage can be given. Going from 4
    // to 1 gives 100 * 3 / 4, "75.0 % less"; going from 4 to 5 gives -25, shown with its sign
    // turned as "25.0 % more".
    if (initial > 0) {
        const double percent = 100 * (initial - trim) / initial;
        line += percent >= 0 ? "  (" + FormatPattern(percent, "0.0") + " % less)"
                             : "  (" + FormatPattern(-percent, "0.0") + " % more)";
    }
    return line;
}

BalanceReportContent MakeBalanceReportContent(const GlobalValues& g, const BalanceCalcs& calcs) {
    BalanceReportContent report;
    report.projectName = FileName(g.ProjectPath);
    report.machine = g.Parties.machine;
    report.parties = Parties(g.Parties);
    report.header = Header(g);
    report.picturePath = StoredPicturePath(g.Setup.Analyzer);
    report.configuration = Configuration(g);
    report.runs = RunsTable(g);
    report.trialWeights = TrialWeights(g);
    report.runAnalyzers = RunAnalyzerLines(g);

    // The shown solution as it stands; the other of trial and trim worked out on a copy.
    const bool shown = g.SolutionValid != kFalse;
    // A one-shot solution does not count as the trim solution, even with TrimMode set.
    const bool shownTrim = shown && g.TrimMode != kFalse && !calcs.FromStoredCoefficients;
    const bool trimWritten = RunWritten(g, PlaneCount(g) + 1);
    std::optional<AsideSolution> trial, trim;
    // With nothing shown, the trial is solved aside, and the trim too if its run is written. With
    // the trim shown, the trial is added; with a trial or one-shot solution shown, the trim is
    // added if its run is written.
    if (!shown || shownTrim) trial.emplace(g, false, calcs.Method);
    if ((!shown && trimWritten) || (shown && !shownTrim && trimWritten)) {
        trim.emplace(g, true, calcs.Method);
    }
    std::optional<PredictedVibration> predicted;  // of the last solution, the one to mount
    // Each solution's weights per plane, in the order they go on the rotor.
    std::vector<SolutionWeights> mounted;
    // Shared by the shown solution and those solved aside. Passing the matching pair of job and
    // calcs matters, because validity and trim mode are read from the job and the weights from
    // calcs.
    auto add = [&](const GlobalValues& job, const BalanceCalcs& solved) {
        // Solved aside, a solution that cannot be had is left out.
        SolutionContent solution = Solution(job, solved, predicted);
        if (!solution.valid) return;
        report.solutions.push_back(std::move(solution));
        std::vector<std::vector<PolarVector>> planes;
        for (int p = 1; p <= PlaneCount(job); ++p) planes.push_back(MountedWeights(job, solved, p));
        mounted.push_back({KindOf(job, solved), std::move(planes)});
    };
    // The order trial, shown, trim lists solutions in the order their weights go on the rotor. It
    // also leaves predicted with the last valid one, which the plots below rely on.
    if (trial) add(trial->g, trial->calcs);
    if (shown) add(g, calcs);
    if (trim) add(trim->g, trim->calcs);
    // Keeps the solution section present when nothing could be solved; the warnings then come from
    // the job itself, not from a copy.
    if (report.solutions.empty()) {
        SolutionContent none;
        none.title = "Balance Solution";
        none.warnings = SolutionWarnings(g, calcs, kDegree);
        report.solutions.push_back(std::move(none));
    }

    for (int ch : g.ResponseChannels) {
        std::optional<PolarVector> after;
        if (predicted) {
            for (std::size_t k = 0; k < predicted->channels.size(); ++k) {
                if (predicted->channels[k] != ch) continue;
                // The split weights are what would be mounted, so their prediction is preferred
                // over that of the ideal correction. A channel without a prediction leaves after
                // empty, and its plot shows the runs alone.
                after = predicted->afterSplit.empty() ? predicted->afterCorrection[k]
                                                      : predicted->afterSplit[k];
            }
        }
        report.plots.push_back(PolarPlot(g, ch, after));
    }

    // Both ends of the comparison must be written, or ReductionLine would work from readings that
    // were never recorded.
    if (RunWritten(g, 0) && trimWritten) {
        for (int ch : g.ResponseChannels) report.reduction.push_back(ReductionLine(g, ch));
    }
    report.quality = BalanceQualityText(g, calcs);
    // Needs the weights collected by add, so it comes after the solutions; the list is empty when
    // none was valid.
    report.closing = Closing(g, mounted);
    report.comments = Comments(g.Setup.Analyzer);
    // A party left blank still gets its signature entry, with an empty name.
    report.signatures = {{"Technician", g.Parties.technician}, {"Customer", g.Parties.customer}};
    return report;
}

}  // namespace veltrim
