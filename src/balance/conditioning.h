#pragma once

// How far a multi-plane solution can be trusted: the condition number of the influence-coefficient
// matrix (largest over smallest singular value), how much of each correction a 1 % error in the
// readings can move, and which two planes look most alike to these sensors.

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "balance/balance_calcs.h"
#include "core/global_values.h"

namespace veltrim {

inline constexpr double kConditionWarning = 20;

struct Conditioning {
    double conditionNumber = 1;              // infinite when the planes cannot be told apart
    std::vector<double> sensitivityPercent;  // per plane, in percent of its correction
    int pairFirst = 0;                       // the planes (1-based) whose columns are nearest
    int pairSecond = 0;                      // to parallel
    bool warned = false;                     // above kConditionWarning
};

// `columns[p][r]`: the coefficient of plane p on response r; `readings[r]`: the run the solution
// corrects. Needs two planes or more and as many responses.
Conditioning AssessConditioning(const std::vector<std::vector<std::complex<double>>>& columns,
                                const std::vector<std::complex<double>>& readings);

// For the last valid solution held by `calcs`; nothing for a single plane.
std::optional<Conditioning> AssessJobConditioning(const GlobalValues& g, const BalanceCalcs& calcs);

// "Planes 1 and 2 are not independent for these sensors ..." when warned, else empty.
std::string ConditioningWarning(const Conditioning& conditioning);

}  // namespace veltrim
