// The solve and report commands: a project's balance solution without the windows.

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "balance/balance_calcs.h"
#include "balance/balance_quality.h"
#include "balance/balance_report.h"
#include "balance/conditioning.h"
#include "balance/correction_confidence.h"
#include "balance/one_shot_solution.h"
#include "balance/solution_assurance.h"
#include "balance/solution_notes.h"
#include "balance/trial_adequacy.h"
#include "balance/weight_text.h"
#include "cli/commands.h"
#include "cli/project_json.h"
#include "cli/session.h"
#include "core/number_format.h"

namespace veltrim::cli {
namespace {

using Json = nlohmann::ordered_json;

Json Polar(PolarVector v) {
    return {{"magnitude", Float32(v.magnitude)}, {"angle", Float32(v.angle)}};
}

// How far the job can be trusted: each plane's trial change, the warnings, the condition number
// and the vibration predicted once the correction is mounted.
void AddSolutionQuality(Json& result, const GlobalValues& g, const BalanceCalcs& calcs) {
    // Any value other than kFalse counts as valid. This flag gates the condition number and
    // everything predicted below; the trial changes and warnings are reported for a refused
    // solution too.
    const bool valid = g.SolutionValid != kFalse;
    for (int p = 1; p <= g.Log.PlaneCount; ++p) {
        // Planes count from 1 and the JSON array from 0, so plane 2 is entry 1. The entries must
        // already be there: SolutionJson fills "planes" before it calls this.
        Json& plane = result["planes"][std::size_t(p - 1)];
        // A plane whose trial run is not written gets an explicit null, so the key is present for
        // every plane and the change is assessed only from a written run.
        if (!TrialRunWritten(g, p)) {
            plane["trial_change"] = nullptr;
            continue;
        }
        const TrialChange change = AssessTrialRun(g, p);
        plane["trial_change"] = {{"amplitude_percent", change.amplitudePercent},
                                 {"phase_degrees", change.phaseDegrees},
                                 {"adequate", change.adequate}};
    }
    // This assigns the whole list, so it must run before AddConfidence, which appends to it; in
    // the other order the unsteady warning would be overwritten.
    result["warnings"] = SolutionWarnings(g, calcs, kDegreeUtf8);
    const std::optional<Conditioning> conditioning =
        valid ? AssessJobConditioning(g, calcs) : std::nullopt;
    // JSON has no infinity or NaN, so a condition number that is not finite is written as null,
    // just like one that could not be assessed.
    result["condition_number"] = conditioning && std::isfinite(conditioning->conditionNumber)
                                     ? Json(conditioning->conditionNumber)
                                     : Json(nullptr);
    Json predicted = Json::array();
    // A refused solution leaves "predicted" an empty array, not null, so a reader can loop over it
    // without a check; the two peak values below become null instead.
    if (valid) {
        const PredictedVibration p = PredictVibration(g, calcs);
        for (std::size_t i = 0; i < p.channels.size(); ++i) {
            Json channel = {{"channel", p.channels[i]},
                            {"amp1x", Float32(p.afterCorrection[i].magnitude)},
                            {"phase1x", Float32(p.afterCorrection[i].angle)}};
            // The split prediction is there for all channels or for none: emptiness is tested on
            // the whole list, and a list that is not empty is read with the same index as the
            // channels.
            if (!p.afterSplit.empty()) {
                channel["after_split"] = {{"amp1x", Float32(p.afterSplit[i].magnitude)},
                                          {"phase1x", Float32(p.afterSplit[i].angle)}};
            }
            predicted.push_back(channel);
        }
    }
    result["predicted"] = predicted;
    result["peak_predicted"] =
        valid ? Json(PeakPredicted(PredictVibration(g, calcs))) : Json(nullptr);
    // The largest 1x over its channel's alarm limit: what min-max keeps lowest when limits are set.
    const std::optional<double> share =
        valid ? PeakShare(PredictVibration(g, calcs), AlarmLimits(g)) : std::nullopt;
    // Null covers two cases: the solution is refused, or PeakShare has no share to give.
    result["peak_share"] = share ? Json(*share) : Json(nullptr);
}

// Each correction's half-widths at 95 %, from the spread of the readings.
void AddConfidence(Json& result, const GlobalValues& g, const BalanceCalcs& calcs) {
    const std::vector<CorrectionConfidence> confidence = ConfidenceOfSolution(g, calcs);
    bool unsteady = false;
    // The list may be shorter than the planes, and the second bound keeps the index inside the
    // array. Planes past the end of the list get no "uncertainty" key at all, while a plane whose
    // confidence is not known gets null.
    for (std::size_t p = 0; p < confidence.size() && p < result["planes"].size(); ++p) {
        const CorrectionConfidence& c = confidence[p];
        result["planes"][p]["uncertainty"] = c.known ? Json{{"weight", c.weight95},
                                                            {"angle_degrees", c.angle95},
                                                            {"unsteady", c.unsteady}}
                                                     : Json(nullptr);
        // One plane with known, unsteady readings is enough. The flag is gathered over the loop so
        // that the warning is added once, not once per plane.
        unsteady = unsteady || (c.known && c.unsteady);
    }
    if (unsteady) result["warnings"].push_back(kUnsteadyWarning);
}

// The rotor's balance quality, once rotor data are set and the trim run is written, judged on the
// trim correction by the method of the solution shown.
Json QualityJson(const GlobalValues& g, const BalanceCalcs& calcs) {
    // The text left in `why` is not passed on: a quality that cannot be assessed appears in the
    // JSON only as null.
    std::string why;
    const std::optional<BalanceQuality> quality =
        AssessBalanceQuality(g, QualityMethod(calcs), why);
    if (!quality) return nullptr;
    return {{"grade", quality->grade},
            {"mass", quality->mass},
            {"mass_unit", MassUnitName(quality->massUnit)},
            {"speed_rpm", quality->speedRpm},
            {"method", quality->method == SolutionMethod::MinMax ? "min-max" : "least-squares"},
            {"permissible_total_gmm", quality->permissibleTotal},
            {"radius_mm", quality->radiusMm},
            {"share", quality->share},
            {"permissible_gmm", quality->permissibleGmm},
            {"residual_gmm", quality->residualGmm},
            {"within", quality->within}};
}

// Builds the planes and the influence list first, then lets the helpers write into that object.
// The JSON type keeps insertion order, so the order of these steps is also the order of the keys
// in the output.
Json SolutionJson(const GlobalValues& g, const BalanceCalcs& calcs,
                  const std::vector<std::string>& messages) {
    Json planes = Json::array();
    Json influence = Json::array();
    for (int p = 1; p <= g.Log.PlaneCount; ++p) {
        // Only a plane on fixed positions has its correction divided over a low and a high
        // position; for other planes "split" is null and the split weights are not read.
        const bool fixed = g.Setup.Planes.LocationMode[p - 1] != 0;
        planes.push_back({{"plane", p},
                          {"correction", Polar(calcs.CorrectionWeights[p - 1])},
                          {"split", fixed ? Json{{"low", Polar(calcs.SplitWeightsLow[p - 1])},
                                                 {"high", Polar(calcs.SplitWeightsHigh[p - 1])}}
                                          : Json(nullptr)}});
        // The list is flat, with the plane as the outer loop: 2 planes and 2 responses give (1,1),
        // (1,2), (2,1), (2,2). InfluenceCoeff takes both numbers from 1, unlike the arrays above,
        // which take p - 1.
        for (int r = 1; r <= g.Log.ResponseCount; ++r) {
            const ComplexValue c = calcs.InfluenceCoeff(p, r);
            const PolarVector polar = RectToPolar(c);
            influence.push_back({{"plane", p},
                                 {"response", r},
                                 {"re", Float32(c.re)},
                                 {"im", Float32(c.im)},
                                 {"magnitude", Float32(polar.magnitude)},
                                 {"angle", Float32(polar.angle)}});
        }
    }
    const bool valid = g.SolutionValid != kFalse;
    // Stored coefficients win over the trim flag, so a one-shot solution is named as such whatever
    // TrimMode holds.
    const char* solution = calcs.FromStoredCoefficients ? "one-shot"
                           : g.TrimMode                 ? "trim"
                                                        : "trial";
    // "mode" names the method when min-max solved it, and "solution" keeps what was solved: a trim
    // solved by min-max gives "min-max" and "trim", one by least squares gives "trim" twice.
    Json result = {{"mode", calcs.SolvedByMinMax() ? "min-max" : solution},
                   {"solution", solution},
                   {"valid", valid},
                   {"messages", messages},
                   {"planes", planes},
                   {"influence", influence}};
    // Both helpers add to the entries in "planes", and the second also to "warnings", which the
    // first creates. Keep them after the object is built and in this order.
    AddSolutionQuality(result, g, calcs);
    AddConfidence(result, g, calcs);
    result["quality"] = QualityJson(g, calcs);
    return result;
}

std::string WeightText(PolarVector w) {
    return FormatValue(w.magnitude) + " @ " + FormatAngleInText(w.angle) + "°";
}

// Does not test whether the solution is valid; Solve calls it only for a valid one.
void PrintSolution(std::ostream& out, const GlobalValues& g, const BalanceCalcs& calcs) {
    out << (g.TrimMode ? "Trim" : "Trial") << " balance solution"
        << (calcs.SolvedByMinMax() ? ", min-max" : "") << " (weight @ angle)\n";
    const std::vector<CorrectionConfidence> confidence = ConfidenceOfSolution(g, calcs);
    bool unsteady = false;
    for (int p = 1; p <= g.Log.PlaneCount; ++p) {
        out << "Plane " << p << ": " << WeightText(calcs.CorrectionWeights[p - 1]);
        if (g.Setup.Planes.LocationMode[p - 1] != 0) {
            out << "  on fixed positions: " << WeightText(calcs.SplitWeightsLow[p - 1]) << " + "
                << WeightText(calcs.SplitWeightsHigh[p - 1]);
        }
        // The size is tested before the entry is read, because the list may be shorter than the
        // planes. Here only planes whose confidence is worth printing count towards the unsteady
        // warning, while the JSON counts those that are known.
        if (std::size_t(p) <= confidence.size() && confidence[std::size_t(p - 1)].Worth()) {
            const CorrectionConfidence& c = confidence[std::size_t(p - 1)];
            out << "  (95 %: " << ConfidenceText(c, kPlusMinusUtf8, kDegreeUtf8) << ")";
            unsteady = unsteady || c.unsteady;
        }
        out << '\n';
    }
    if (unsteady) out << kUnsteadyWarning << '\n';
    std::string why;
    // Without a quality nothing is printed, and the reason in `why` is dropped.
    if (const std::optional<BalanceQuality> quality =
            AssessBalanceQuality(g, QualityMethod(calcs), why)) {
        for (const std::string& line : BalanceQualityLines(*quality, kMiddleDotUtf8)) {
            out << line << '\n';
        }
    }
}

}  // namespace

int Commands::Solve(const std::string& project, bool trim, bool json,
                    const std::string& coefficientsFile, bool minMax) {
    std::optional<StoredCoefficients> stored;
    // The coefficient file is read before the project is opened, so a bad file ends the command
    // with the project untouched.
    if (!coefficientsFile.empty()) {
        std::string error;
        stored = ReadStoredCoefficientsFile(coefficientsFile, error);
        if (!stored) {
            err_ << error << '\n';
            return 1;
        }
    }
    Session s(project, err_, fileSystem_);
    if (!s.Load()) return 1;
    // The method is set on the job's own calcs after loading and before either way of solving;
    // without the option it stays as it is.
    if (minMax) s.job.Calcs().Method = SolutionMethod::MinMax;
    const bool valid =
        stored ? OneShotSolution(s.globals, s.job.Calcs(), *stored, s.messages, s.job.Steps())
               : s.job.Solve(trim);
    const BalanceCalcs& calcs = s.job.Calcs();
    // JSON is printed for a refused solution too, with "valid" false and the messages, so a script
    // can read why. The text form prints a valid solution only. The exit status is the same for
    // both.
    if (json) {
        out_ << SolutionJson(s.globals, calcs, s.messages.texts).dump(2) << '\n';
    } else if (valid) {
        PrintSolution(out_, s.globals, calcs);
    }
    return valid ? 0 : 1;
}

int Commands::Coefficients(const std::string& project, const std::string& output) {
    Session s(project, err_, fileSystem_);
    if (!s.Load()) return 1;
    // Without a valid trial solution the job has said why.
    const std::optional<StoredCoefficients> coefficients = s.job.TrialCoefficients();
    if (!coefficients) return 1;
    std::string error;
    if (!WriteStoredCoefficientsFile(output, *coefficients, error)) {
        err_ << error << '\n';
        return 1;
    }
    return 0;
}

int Commands::Report(const std::string& project, bool trim, const std::string& output,
                     const std::string& now, const std::string& pdf, bool minMax) {
    // The writer is an empty function unless one was set, and calling it would throw. Testing
    // first also refuses the request before the project is opened.
    if (!pdf.empty() && !pdfWriter_) {
        err_ << "This veltrim-cli was built without Qt's printing and cannot draw a PDF.\n";
        return 2;
    }
    Session s(project, err_, fileSystem_);
    // The session is made first because its clock gives the default date, but the project is
    // loaded only after the date is accepted, so a mistyped date gives 2 whatever state the
    // project is in.
    std::optional<DayCount> date = now.empty() ? s.clock.Now() : ParseIsoDate(now);
    if (!date) {
        err_ << "The date " << now << " is not of the form YYYY-MM-DDTHH:MM:SS.\n";
        return 2;
    }
    if (!s.Load()) return 1;
    if (minMax) s.job.Calcs().Method = SolutionMethod::MinMax;
    // The result is not looked at: the exit status of this command tells only whether loading and
    // writing worked.
    s.job.Solve(trim);
    if (!pdf.empty()) {
        BalanceReportContent content = MakeBalanceReportContent(s.globals, s.job.Calcs());
        content.printed = FormatReportDate(*date);
        const FsStatus status = pdfWriter_(s.fs, pdf, content);
        if (!status.Ok()) {
            err_ << "Unable to write " << pdf << ".\n" << status.error << '\n';
            return 1;
        }
        // With a PDF and no output path the work is done. With both, control falls through and the
        // text report is written from the same solution and date.
        if (output.empty()) return 0;
    }
    // A project path "job" gives "job.rpt" by default.
    const std::string path = output.empty() ? s.globals.ProjectPath + ".rpt" : output;
    const FsStatus status = WriteBalanceReport(s.fs, path, s.globals, s.job.Calcs(), *date);
    if (!status.Ok()) {
        err_ << "Unable to write " << path << ".\n" << status.error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace veltrim::cli
