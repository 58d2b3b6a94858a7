#pragma once

// How sure each correction is: the spread of every reading the solution uses (the scatter of its
// blocks about their average, divided by the number of blocks) carried through the solution by
// linear propagation, and given as the weight's and the angle's half-width at 95 %.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "balance/balance_calcs.h"
#include "balance/job_solution.h"
#include "core/global_values.h"

namespace veltrim {

inline constexpr double kCoverage95 = 1.959964;  // a normal spread's 95 % half-width in sigmas
inline constexpr double kUnsteadyShare = 0.20;   // of the initial correction
inline constexpr const char* kUnsteadyWarning = "Readings too unsteady: average more blocks";

inline constexpr const char* kOneBlockPerAverage = "one block per average";

struct CorrectionConfidence {
    bool known = false;
    std::string unknownReason;  // why not, when not known
    double weight95 = 0;        // the weight's half-width at 95 %, in the weight's unit
    double angle95 = 0;         // the angle's, in degrees
    bool unsteady = false;      // weight95 above what the plane can bear (SteadyHalfWidths)

    // Worth telling the operator: known, or unknown because the runs were single blocks. A job
    // whose runs kept no spread (typed in, or from before spreads were kept) says nothing.
    bool Worth() const { return known || unknownReason == kOneBlockPerAverage; }
};

// The covariance of an averaged reading's real and imaginary parts.
struct ReadingCovariance {
    double varRe = 0;
    double varIm = 0;
    double covReIm = 0;
};

// [slot][response column]; nothing where the reading's spread is not known.
using ReadingCovariances = std::vector<std::vector<std::optional<ReadingCovariance>>>;

// Each plane's confidence for `job` solved by `method`: the solution's derivatives with respect to
// every reading, by central differences, weighed with the readings' covariances. Planes are all
// unknown, with `unknownReason`, when a reading's covariance is missing or the job has no
// solution. Whether a plane is unsteady is left to ConfidenceOfSolution, which knows the job.
std::vector<CorrectionConfidence> PropagateReadingSpread(const JobReadings& job,
                                                         const ReadingCovariances& covariances,
                                                         SolutionMethod method,
                                                         const std::vector<double>& limits,
                                                         const std::string& unknownReason);

// Per plane, in its weight unit, the largest half-width at 95 % a correction may have before the
// readings are too unsteady to go on with. It is measured against what the job must reach, so that
// averaging more blocks can always bring it within: the plane's share of the permissible residual
// unbalance where the rotor data give one, else a fifth of the plane's initial correction (the
// trial solution's), never the correction itself, which a good trim brings near zero.
std::vector<double> SteadyHalfWidths(const GlobalValues& g, const BalanceCalcs& calcs);

// The confidence of the solution `calcs` holds, from the spreads the job kept of its runs, each
// plane unsteady by SteadyHalfWidths. A solution from stored coefficients, or with a run averaged
// over one block, is unknown.
std::vector<CorrectionConfidence> ConfidenceOfSolution(const GlobalValues& g,
                                                       const BalanceCalcs& calcs);

// "± 0.56 @ ± 3°" with the caller's plus-minus and degree signs, or "confidence unknown (...)".
std::string ConfidenceText(const CorrectionConfidence& confidence, std::string_view plusMinus,
                           std::string_view degree);

}  // namespace veltrim
