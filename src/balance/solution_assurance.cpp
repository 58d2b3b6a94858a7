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

SolutionAssurance AssureSolution(const GlobalValues& g, const BalanceCalcs& calcs) {
    SolutionAssurance assurance;
    if (g.SolutionValid != kFalse) {
        assurance.peakLine =
            "Largest predicted 1x: " + FormatValue(PeakPredicted(PredictVibration(g, calcs)));
        const std::vector<CorrectionConfidence> confidence = ConfidenceOfSolution(g, calcs);
        if (std::any_of(confidence.begin(), confidence.end(),
                        [](const CorrectionConfidence& c) { return c.Worth(); })) {
            for (const CorrectionConfidence& c : confidence) {
                const std::string text = ConfidenceText(c, kPlusMinusUtf8, kDegreeUtf8);
                assurance.confidence.push_back(c.known ? "95 % confidence: " + text
                                                       : "Correction " + text);
                assurance.unsteady.push_back(c.unsteady);
            }
        }
    }
    return assurance;
}

std::vector<std::string> BalanceQualityText(const GlobalValues& g) {
    if (!g.Rotor || !g.Rotor->HasQualityData()) return {};
    std::string why;
    const std::optional<BalanceQuality> quality = AssessBalanceQuality(g, why);
    if (!quality) return {"Balance quality not judged: " + why + "."};
    return BalanceQualityLines(*quality, kMiddleDotUtf8);
}

bool SolutionMethodApplies(const GlobalValues& g, const BalanceCalcs& calcs) {
    return g.Log.ResponseCount > g.Log.PlaneCount && !calcs.FromStoredCoefficients;
}

}  // namespace veltrim
