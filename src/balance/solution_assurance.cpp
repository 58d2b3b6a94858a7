/*
 * Gathers what can be said of a solution's trust into ready text: the predicted peak, its share of
 * the alarm limits, the confidence per plane and the balance quality. AssureSolution makes the
 * prediction once and passes it to LimitLine, while LimitShareLine makes its own for a caller that
 * wants just that line. The shown solution's figures come from `calcs`, but the comparison of the
 * two methods is solved afresh from the job's runs.
 */
#include "balance/solution_assurance.h"

#include <algorithm>
#include <optional>

#include "balance/balance_quality.h"
#include "balance/correction_confidence.h"
#include "balance/predicted_vibration.h"
#include "balance/weight_text.h"
#include "core/number_format.h"

namespace veltrim {

bool SolutionAssurance::AnyUnsteady() const {
    return std::find(unsteady.begin(), unsteady.end(), true) != unsteady.end();
}

// Both methods are solved from the same readings and limits, and each peak is measured with its
// own solution's coefficients and target. If either fails there are no figures, since one alone
// compares nothing.
std::optional<MethodPeakShares> PeakSharesByMethod(const GlobalValues& g, bool trim) {
    const std::vector<double> limits = AlarmLimits(g);
    if (limits.empty()) return std::nullopt;
    const JobReadings job = ReadingsOfJob(g, trim);
    const std::optional<JobSolution> leastSquares =
        SolveJob(job, SolutionMethod::LeastSquares, limits);
    const std::optional<JobSolution> minMax = SolveJob(job, SolutionMethod::MinMax, limits);
    if (!leastSquares || !minMax) return std::nullopt;
    auto share = [&](const JobSolution& s) {
        return PeakResponse(s.coefficients, s.target, limits, s.weights);
    };
    return MethodPeakShares{share(*leastSquares), share(*minMax)};
}

namespace {

// Takes a share where 1 is the limit: 1.5 gives "150 %".
std::string Percent(double share) { return FormatPattern(100 * share, "0") + " %"; }

std::string LimitLine(const GlobalValues& g, const BalanceCalcs& calcs,
                      const PredictedVibration& predicted) {
    if (g.SolutionValid == kFalse) return {};
    const std::optional<double> shown = PeakShare(predicted, AlarmLimits(g));
    if (!shown) return {};
    const std::string line = "Alarm limits in use. Largest 1x over its limit: ";
    // Where the methods can differ, both figures are given; if the job cannot be solved again, the
    // line falls back to the shown solution's own share.
    if (SolutionMethodApplies(g, calcs)) {
        if (const std::optional<MethodPeakShares> both =
                PeakSharesByMethod(g, g.TrimMode != kFalse)) {
            return line + "Least Squares " + Percent(both->leastSquares) + ", Min-Max " +
                   Percent(both->minMax);
        }
    }
    return line + Percent(*shown);
}

}  // namespace

std::string LimitShareLine(const GlobalValues& g, const BalanceCalcs& calcs) {
    return LimitLine(g, calcs, PredictVibration(g, calcs));
}

SolutionAssurance AssureSolution(const GlobalValues& g, const BalanceCalcs& calcs) {
    SolutionAssurance assurance;
    if (g.SolutionValid != kFalse) {
        const PredictedVibration predicted = PredictVibration(g, calcs);
        assurance.peakLine = "Largest predicted 1x: " + FormatValue(PeakPredicted(predicted));
        assurance.limitLine = LimitLine(g, calcs, predicted);
        const std::vector<CorrectionConfidence> confidence = ConfidenceOfSolution(g, calcs);
        // One plane worth telling gives every plane a line, so that entry p of both lists stays
        // plane p.
        if (std::any_of(confidence.begin(), confidence.end(),
                        [](const CorrectionConfidence& c) { return c.Worth(); })) {
            for (const CorrectionConfidence& c : confidence) {
                const std::string text = ConfidenceText(c, kPlusMinusUtf8, kDegreeUtf8);
                // An unknown confidence already reads "confidence unknown (...)", so it takes a
                // different opening.
                assurance.confidence.push_back(c.known ? "95 % confidence: " + text
                                                       : "Correction " + text);
                assurance.unsteady.push_back(c.unsteady);
            }
        }
    }
    return assurance;
}

SolutionMethod QualityMethod(const BalanceCalcs& calcs) {
    return calcs.SolvedByMinMax() ? SolutionMethod::MinMax : SolutionMethod::LeastSquares;
}

std::vector<std::string> BalanceQualityText(const GlobalValues& g, const BalanceCalcs& calcs) {
    if (!g.Rotor || !g.Rotor->HasQualityData()) return {};
    std::string why;
    const std::optional<BalanceQuality> quality =
        AssessBalanceQuality(g, QualityMethod(calcs), why);
    if (!quality) return {"Balance quality not judged: " + why + "."};
    return BalanceQualityLines(*quality, kMiddleDotUtf8);
}

bool SolutionMethodApplies(const GlobalValues& g, const BalanceCalcs& calcs) {
    // With as many planes as responses, independent coefficients let the weights bring every
    // predicted reading to zero, which leaves no peak for min-max to lower.
    return g.Log.ResponseCount > g.Log.PlaneCount && !calcs.FromStoredCoefficients;
}

}  // namespace veltrim
