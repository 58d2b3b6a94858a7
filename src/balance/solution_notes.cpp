/*
 * Turns the assessments of trial runs, conditioning and predictions into text for the operator.
 * SolutionWarnings starts from the list TrialRunWarnings builds and adds at most one conditioning
 * message, while PredictionText joins the output of PredictionLines. An empty message means there
 * is nothing to report and is dropped.
 */
#include "balance/solution_notes.h"

#include "balance/conditioning.h"
#include "balance/trial_adequacy.h"
#include "balance/weight_text.h"

namespace veltrim {

bool TrialRunWritten(const GlobalValues& g, int plane) {
    return g.Log.Runs[plane].Speed > 0 && g.Log.Runs[ReferenceRunSlot(g, plane)].Speed > 0;
}

std::vector<std::string> TrialRunWarnings(const GlobalValues& g, std::string_view degree) {
    std::vector<std::string> warnings;
    // Slots start at 1 because slot 0 holds the initial run. A PlaneCount above kMaxPlanes is cut
    // to kMaxPlanes.
    for (int plane = 1; plane <= std::min<int>(g.Log.PlaneCount, kMaxPlanes); ++plane) {
        if (!TrialRunWritten(g, plane)) continue;
        std::string warning = TrialChangeWarning(plane, AssessTrialRun(g, plane), degree);
        if (!warning.empty()) warnings.push_back(std::move(warning));
    }
    return warnings;
}

std::vector<std::string> SolutionWarnings(const GlobalValues& g, const BalanceCalcs& calcs,
                                          std::string_view degree) {
    std::vector<std::string> warnings = TrialRunWarnings(g, degree);
    // Trial runs can be judged before there is a solution; the conditioning is assessed only for a
    // valid one.
    if (g.SolutionValid == kFalse) return warnings;
    if (const std::optional<Conditioning> c = AssessJobConditioning(g, calcs)) {
        std::string warning = ConditioningWarning(*c);
        if (!warning.empty()) warnings.push_back(std::move(warning));
    }
    return warnings;
}

std::vector<std::string> PredictionLines(const PredictedVibration& predicted,
                                         std::string_view degree) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < predicted.channels.size(); ++i) {
        std::string line = "Ch " + std::to_string(predicted.channels[i]) + ":  " +
                           WeightText(predicted.afterCorrection[i], degree);
        // An empty afterSplit means no second value on any line; otherwise it needs an entry for
        // each channel, since it shares the index.
        if (!predicted.afterSplit.empty()) {
            line += "   after split:  " + WeightText(predicted.afterSplit[i], degree);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string PredictionText(const PredictedVibration& predicted, std::string_view degree) {
    std::string text = "Predicted 1x after correction:";
    for (const std::string& line : PredictionLines(predicted, degree)) text += "\n" + line;
    return text;
}

}  // namespace veltrim
