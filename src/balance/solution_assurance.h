#pragma once

// What a shown solution says of its own trust beside its weights, as the balance weights windows
// and the printed report show it: the largest 1x it predicts (what min-max keeps smallest), with
// alarm limits the largest share of a limit by either method, and how sure each correction is at
// 95 %; and whether the rotor is within its balance quality grade.

#include <optional>
#include <string>
#include <vector>

#include "balance/balance_calcs.h"
#include "core/global_values.h"

namespace veltrim {

struct SolutionAssurance {
    // "Largest predicted 1x: 0.146"; empty without a valid solution.
    std::string peakLine;
    // With alarm limits: "Alarm limits in use. Largest 1x over its limit: Least Squares 150 %,
    // Min-Max 100 %" (one figure where the methods cannot differ); else empty.
    std::string limitLine;
    // Per plane "95 % confidence: ± 0.56 @ ± 3.1°" or "Correction confidence unknown (one block
    // per average)"; empty when the runs kept no spread to tell.
    std::vector<std::string> confidence;
    // Per plane: the weight's ± is above 20 % of the weight.
    std::vector<bool> unsteady;

    bool AnyUnsteady() const;
};

// The assurance of the solution `calcs` holds for the job in `g`, in UTF-8.
SolutionAssurance AssureSolution(const GlobalValues& g, const BalanceCalcs& calcs);

// The largest predicted 1x over its alarm limit of the job's trial or trim solution by each
// method, worked from the runs; nothing without one limit per response channel or a solution.
struct MethodPeakShares {
    double leastSquares = 0;
    double minMax = 0;  // never above leastSquares
};
std::optional<MethodPeakShares> PeakSharesByMethod(const GlobalValues& g, bool trim);

// The assurance's limitLine for the solution `calcs` holds: empty without alarm limits.
std::string LimitShareLine(const GlobalValues& g, const BalanceCalcs& calcs);

// The balance quality in UTF-8, judged on the trim correction by the method of the solution
// `calcs` holds: its heading, what it is judged on and a line per plane, or one line saying why it
// is not judged yet; nothing without rotor data.
std::vector<std::string> BalanceQualityText(const GlobalValues& g, const BalanceCalcs& calcs);

// The method the balance quality is judged by for the solution `calcs` holds.
SolutionMethod QualityMethod(const BalanceCalcs& calcs);

// Whether min-max can differ from least squares: more response channels than planes, and a
// solution worked from the runs rather than from stored coefficients.
bool SolutionMethodApplies(const GlobalValues& g, const BalanceCalcs& calcs);

}  // namespace veltrim
