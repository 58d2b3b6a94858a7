#pragma once

// The balance solution worked in double precision as a function of the readings, apart from the
// solution arrays the windows show: to carry the readings' spread through to the corrections, and
// to give the min-max solution beside least squares.

#include <optional>
#include <vector>

#include "balance/min_max.h"
#include "core/global_values.h"

namespace veltrim {

enum class SolutionMethod { LeastSquares, MinMax };

// What a solution is made from.
struct JobReadings {
    int planes = 0;
    int responses = 0;
    bool trim = false;
    std::vector<bool> keep;                  // per plane: its trial weight stays on
    std::vector<Complex> trialWeights;       // per plane, the effective trial weight
    std::vector<std::vector<Complex>> runs;  // [slot 0..planes (+1 for trim)][response column]
};

// The job's stored runs and trial weights, as the solution reads them.
JobReadings ReadingsOfJob(const GlobalValues& g, bool trim);

struct JobSolution {
    CoefficientRows coefficients;  // [response][plane]
    std::vector<Complex> target;   // the vibration the weights correct, per response
    std::vector<Complex> weights;  // per plane: the weight to add
};

// The influence coefficients by the keep/remove rule, then the weights: least squares, or the
// min-max weights (with more responses than planes; else the least-squares ones), each response
// weighed against its `limits` entry when there is one per response. Nothing when a trial weight
// is zero or the coefficients cannot tell the planes apart.
std::optional<JobSolution> SolveJob(const JobReadings& readings, SolutionMethod method,
                                    const std::vector<double>& limits);

// The weights that minimise the sum of squares of y + A w; nothing when A's columns are not
// independent.
std::optional<std::vector<Complex>> LeastSquaresWeights(const CoefficientRows& a,
                                                        const std::vector<Complex>& y);

// The alarm limits of the rotor data when there is one per response channel, else none.
std::vector<double> AlarmLimits(const GlobalValues& g);

}  // namespace veltrim
