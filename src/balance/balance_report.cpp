/*
 * Builds the plain-text balance report from the job's values and its last solution, and saves it.
 * BalanceReportText limits the plane and response counts once and passes them to the Add
 * functions, which append to one shared ReportLines, so the order of the calls is the order of the
 * sections. The sections up to the comments appear in every report; those after them drop out when
 * there is no valid solution, no usable confidence or no rotor data. The text is Windows-1252, so
 * UTF-8 strings are converted before they are added and the symbols are passed to the text helpers
 * in that code page.
 */
#include "balance/balance_report.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "balance/balance_quality.h"
#include "balance/correction_confidence.h"
#include "balance/solution_assurance.h"
#include "balance/solution_notes.h"
#include "balance/vectors.h"
#include "balance/weight_geometry.h"
#include "balance/weight_text.h"
#include "core/codepage.h"
#include "core/number_format.h"
#include "core/report_lines.h"
#include "core/unit_label.h"
#include "core/version.h"

namespace veltrim {
namespace {

constexpr std::string_view kDegree = kDegreeCp1252;
// An unused comment slot is dated 0; any date up to this day count is taken for an unused slot.
constexpr DayCount kEarliestCommentDate = 1900;

// The count must not be negative, as the cast would turn it into an enormous length.
std::string Space(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

template <std::size_t N>
std::string AllBytes(const FixedText<N>& text) {
    // Takes all N bytes instead of stopping at a zero byte, so the field keeps its full width and
    // whatever follows it stays in its column.
    return std::string(text.Bytes().data(), N);
}

std::string WeightText(const PolarVector& weight) { return veltrim::WeightText(weight, kDegree); }

// The veltrim:: prefix is needed: without it the lookup stops at this function, which takes no
// arguments, and the call does not compile.
std::string UnavailableWeight() { return veltrim::UnavailableWeight(kDegree); }

std::string CoefficientText(const ComplexValue& coefficient) {
    return veltrim::CoefficientText(coefficient, kDegree);
}

// Entries that cannot be combined raise ArithmeticFault. It is caught here so that one such plane
// shows the placeholder text and the rest of the report is still built.
std::string EffectiveWeightText(const PlaneTrialWeights& weights) {
    try {
        return WeightText(EffectiveWeight(weights).polar);
    } catch (const ArithmeticFault&) {
        return UnavailableWeight();
    }
}

// A channel number outside 1..8 (no tach found) leaves the name field blank.
std::string ChannelName(const ChannelConfig& channels, int channel) {
    if (channel < 1 || channel > kChannels) return Space(16);
    return AllBytes(channels.ChannelName[static_cast<std::size_t>(channel - 1)]);
}

std::string UnitText(const ChannelConfig& channels, int channel) {
    return "(" + Utf8ToCp1252(UnitLabel(channels, channel)) + ")";
}

// One value per run slot, each followed by three blanks. Values keep the width their format gives
// rather than a padded column, so that every value reads exactly as in the balance windows.
template <typename Format>
std::string SlotValues(int slots, Format format) {
    // Calls `format` with the slot index, from 0 for the initial run up to slots - 1 for the trim
    // run.
    std::string text;
    for (int s = 0; s < slots; ++s) text += format(s) + Space(3);
    return text;
}

std::string PlaneTitle(int plane) { return "   Balance Plane " + Str(plane); }

std::string KeepRemark(const PlaneTrialWeights& weights) {
    return weights.KeepTrialWeights != 0 ? "   (Trial Wts Left ON)" : "   (Trial Wts REMOVED)";
}

// The date comes from the caller and no clock is read here, so the same job and the same `now`
// give the same header.
void AddHeader(ReportLines& out, const GlobalValues& g, DayCount now) {
    out.Blank();
    out.Add("---Veltrim v." + FormatPattern(ProgramVersion::Major, "#0.") +
            FormatPattern(ProgramVersion::Minor, "#0.") +
            FormatPattern(ProgramVersion::Revision, "#0"));
    out.Add("---Project Path: " + Utf8ToCp1252(g.ProjectPath));
    out.Add("---Report Date:  " + FormatReportDate(now));
}

void AddVibrationData(ReportLines& out, const GlobalValues& g, int planes) {
    const ChannelConfig& channels = g.Setup.Channels;
    const auto& runs = g.Log.Runs;
    // The initial run, one trial run per plane and the trim run: 3 planes make 5 slots, indexed 0
    // to 4. Slots are not tested for having been written, so each row has as many values as the
    // heading has columns.
    const int slots = planes + 2;

    out.Blank();
    out.Add("---Vibration Data:  ");
    out.Blank();
    std::string heading = Space(20) + "Init ";
    for (int p = 1; p <= planes; ++p) heading += Space(3) + "TRun" + FormatPattern(p, "0");
    out.Add(heading + Space(3) + "Trim ");
    out.Blank();

    out.Add("   " + ChannelName(channels, g.TachChannel));
    out.Add(Space(20) +
            SlotValues(slots, [&](int s) { return FormatValue(runs[std::size_t(s)].Speed); }) +
            "(RPM)");

    for (int ch = 1; ch <= kChannels; ++ch) {
        // Channels are numbered from 1 for the name and unit helpers, while the arrays of a run
        // start at 0.
        const auto i = static_cast<std::size_t>(ch - 1);
        const int16_t type = channels.ChannelType[i];
        // The speed row above already stands for the tach, and an unused channel has no readings
        // to show.
        if (type == kTach || type == kUnused) continue;
        const std::string unit = UnitText(channels, ch);
        out.Blank();
        out.Add("   " + ChannelName(channels, ch));
        out.Add(
            Space(12) + "OALL:   " +
            SlotValues(slots, [&](int s) { return FormatValue(runs[std::size_t(s)].Overall[i]); }) +
            unit);
        out.Add(
            Space(12) + "1xA:    " +
            SlotValues(slots, [&](int s) { return FormatValue(runs[std::size_t(s)].Amp1x[i]); }) +
            unit);
        out.Add(
            Space(12) + "1xP:    " +
            SlotValues(slots, [&](int s) { return FormatAngle(runs[std::size_t(s)].Phase1x[i]); }) +
            "(" + std::string(kDegree) + ")");
    }
}

void AddTrialWeights(ReportLines& out, const GlobalValues& g, int planes) {
    out.Blank();
    out.Add("---Trial Balance Weights:  ");
    for (int p = 1; p <= planes; ++p) {
        const PlaneTrialWeights& weights = g.Log.Planes[std::size_t(p - 1)];
        out.Blank();
        out.Add(PlaneTitle(p) + "    (Weight , Angle)");
        for (std::size_t k = 0; k < kWeightEntries; ++k) {
            // Leaves out empty entries, whose weight is 0. The test is written with ! so that a
            // NaN weight is left out as well.
            if (!(weights.WeightMag[k] > 0)) continue;
            out.Add(Space(24) + WeightText({weights.WeightMag[k], weights.WeightAngle[k]}));
        }
        out.Add(Space(24) + "-----------------");
        // The single weight that the entries above the rule amount to. It is printed even when no
        // entry was listed.
        out.Add(Space(24) + EffectiveWeightText(weights));
    }
}

void AddSolution(ReportLines& out, const GlobalValues& g, const BalanceCalcs& calcs, int planes) {
    out.Blank();
    // The mode changes only the title. The weights below are whatever `calcs` holds, so `calcs`
    // must come from a solution made in the same mode.
    out.Add(g.TrimMode != 0 ? "---Trim Balance Solution:   (BAL WT , ANGLE)"
                            : "---Trial Balance Solution:   (BAL WT , ANGLE)");
    out.Blank();
    for (int p = 1; p <= planes; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        const std::string keep = KeepRemark(g.Log.Planes[i]);
        // Mode 0 prints the correction as one weight at its calculated angle. Any other mode
        // prints the pair it is split into, one line each, and both lines carry the plane's remark
        // about its trial weights.
        if (g.Setup.Planes.LocationMode[i] == 0) {
            out.Add(PlaneTitle(p) + Space(5) + WeightText(calcs.CorrectionWeights[i]) + keep);
        } else {
            out.Add(PlaneTitle(p) + Space(5) + WeightText(calcs.SplitWeightsLow[i]) + keep);
            // The 24 blanks take the place of the plane title and the gap after it, so the second
            // weight stands under the first.
            out.Add(Space(24) + WeightText(calcs.SplitWeightsHigh[i]) + keep);
        }
    }
}

void AddInfluenceCoefficients(ReportLines& out, const BalanceCalcs& calcs, int planes,
                              int responses) {
    out.Blank();
    out.Add("---Influence Coefficients:   (Wt/EU , Angle)      ");
    out.Blank();
    for (int p = 1; p <= planes; ++p) {
        std::string line = PlaneTitle(p) + ":    ";
        // One line per plane with one coefficient per response. InfluenceCoeff numbers both from
        // 1, unlike the arrays of the log and the setup, so p and r go in unchanged.
        for (int r = 1; r <= responses; ++r) {
            line += CoefficientText(calcs.InfluenceCoeff(p, r)) + Space(3);
        }
        out.Add(line);
    }
}

void AddComments(ReportLines& out, const AnalyzerConfig& analyzer) {
    out.Blank();
    out.Add("---COMMENTS: ");
    for (std::size_t i = 0; i < kComments; ++i) {
        // The date alone decides: initials or text in a slot dated 1900 or earlier are not
        // printed.
        if (!(analyzer.CommentDate[i] > kEarliestCommentDate)) continue;
        out.Add("   " + FormatReportDate(analyzer.CommentDate[i]) + "  " +
                AllBytes(analyzer.CommentInitials[i]) + "  " + AllBytes(analyzer.CommentText[i]));
    }
}

// After the lines every report has: what the solution is predicted to leave, and the warnings
// about the job, when there is a valid solution.
void AddSolutionQuality(ReportLines& out, const GlobalValues& g, const BalanceCalcs& calcs) {
    if (g.SolutionValid == kFalse) return;
    out.Blank();
    out.Add("---Predicted Vibration after Correction:   (1x AMP , PHASE)");
    out.Blank();
    for (const std::string& line : PredictionLines(PredictVibration(g, calcs), kDegree)) {
        out.Add("   " + line);
    }
    const std::vector<std::string> warnings = SolutionWarnings(g, calcs, kDegree);
    // Leaving here drops the heading together with the list, so a job without warnings gets no
    // empty section.
    if (warnings.empty()) return;
    out.Blank();
    out.Add("---Warnings:");
    for (const std::string& warning : warnings) out.Add("   " + warning);
}

// The min-max solution's largest predicted 1x, with alarm limits the largest share of a limit by
// either method, and how sure each correction is, from the spread of the readings it was solved
// from, when the runs kept their spread.
void AddCorrectionConfidence(ReportLines& out, const GlobalValues& g, const BalanceCalcs& calcs,
                             int planes) {
    if (g.SolutionValid == kFalse) return;
    if (calcs.SolvedByMinMax()) {
        out.Blank();
        out.Add("---Min-Max Solution: largest predicted 1x " +
                FormatValue(PeakPredicted(PredictVibration(g, calcs))));
    }
    // An empty line means there is nothing to say about limits, and then the blank line before it
    // is left out too.
    if (const std::string limits = LimitShareLine(g, calcs); !limits.empty()) {
        out.Blank();
        out.Add("---" + limits);
    }
    const std::vector<CorrectionConfidence> confidence = ConfidenceOfSolution(g, calcs);
    // The section is dropped only when no plane has a result worth showing. If at least one has,
    // all planes are listed, and those without a known confidence give their reason instead.
    if (std::none_of(confidence.begin(), confidence.end(),
                     [](const CorrectionConfidence& c) { return c.Worth(); })) {
        return;
    }
    out.Blank();
    out.Add("---Correction Confidence (95 %):   (BAL WT , ANGLE)");
    out.Blank();
    bool unsteady = false;
    // Bounded by both counts, because the confidence list is sized by the solver and need not
    // match the log's plane count.
    for (int p = 1; p <= planes && p <= int(confidence.size()); ++p) {
        const CorrectionConfidence& c = confidence[std::size_t(p - 1)];
        // This is the unsplit correction even for a plane whose solution was printed as two split
        // weights, because the confidence is worked out for the whole correction.
        out.Add(PlaneTitle(p) + Space(5) + WeightText(calcs.CorrectionWeights[std::size_t(p - 1)]) +
                "   " + ConfidenceText(c, kPlusMinusCp1252, kDegree));
        unsteady = unsteady || c.unsteady;
    }
    // Said once below the list, however many planes are unsteady.
    if (unsteady) out.Add(std::string("   ") + kUnsteadyWarning);
}

// Whether the rotor is within its balance quality grade, once rotor data are set.
void AddBalanceQuality(ReportLines& out, const GlobalValues& g, const BalanceCalcs& calcs) {
    // SolutionValid is not asked here, unlike in the two sections before, because
    // AssessBalanceQuality solves the trim job itself.
    if (!g.Rotor || !g.Rotor->HasQualityData()) return;
    out.Blank();
    out.Add("---Balance Quality (ISO 21940-11):");
    out.Blank();
    std::string why;
    const std::optional<BalanceQuality> quality =
        AssessBalanceQuality(g, QualityMethod(calcs), why);
    if (!quality) {
        // `why` is set whenever there is no result, so the line reads for example "Not judged: no
        // trim run."
        out.Add("   Not judged: " + why + ".");
        return;
    }
    for (const std::string& line : BalanceQualityLines(*quality, kMiddleDotCp1252)) {
        out.Add("   " + line);
    }
}

}  // namespace

std::string BalanceReportText(const GlobalValues& g, const BalanceCalcs& calcs, DayCount now) {
    // The counts come from a file; held to the arrays' extent they can never read past them.
    const int planes = std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes);
    const int responses = std::clamp<int>(g.Log.ResponseCount, 0, kMaxResponseChannels);

    ReportLines out;
    AddHeader(out, g, now);
    AddVibrationData(out, g, planes);
    AddTrialWeights(out, g, planes);
    AddSolution(out, g, calcs, planes);
    AddInfluenceCoefficients(out, calcs, planes, responses);
    AddComments(out, g.Setup.Analyzer);
    AddSolutionQuality(out, g, calcs);
    AddCorrectionConfidence(out, g, calcs, planes);
    AddBalanceQuality(out, g, calcs);
    return out.Take();
}

FsStatus WriteBalanceReport(FileSystem& fs, const std::string& path, const GlobalValues& g,
                            const BalanceCalcs& calcs, DayCount now) {
    // The whole text is built before the file system is touched, so a failure while building it
    // leaves an earlier report as it was.
    const std::string text = BalanceReportText(g, calcs, now);
    // The text goes in as a single patch at offset 0, byte for byte, since it is already
    // Windows-1252 with its line ends. The returned status is how the caller learns that saving
    // failed.
    return SaveFileAtomically(fs, path, std::string(),
                              {FilePatch{0, std::vector<uint8_t>(text.begin(), text.end())}});
}

}  // namespace veltrim
