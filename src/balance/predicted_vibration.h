#pragma once

// What the 1x of each response channel should become once a solution's correction is mounted:
// the run the solution was made from plus the influence coefficients times the correction. Once
// with the ideal correction and once with the weights a "Fixed Loc." plane really takes.

#include <optional>
#include <vector>

#include "balance/balance_calcs.h"
#include "core/global_values.h"

namespace veltrim {

// The run a solution corrects: the trim run, or for a trial solution the initial run, or the
// trial run of the last plane whose trial weight stayed on.
int SolutionBaseSlot(const GlobalValues& g);
// The same for the last solution held by `calcs`: a one-shot solution corrects the initial run.
int SolutionBaseSlot(const GlobalValues& g, const BalanceCalcs& calcs);

struct PredictedVibration {
    std::vector<int16_t> channels;             // the response channels, in order
    std::vector<PolarVector> afterCorrection;  // per channel, with the ideal corrections
    std::vector<PolarVector> afterSplit;       // with the split weights; empty: no fixed plane
};

// For the last valid solution held by `calcs`.
PredictedVibration PredictVibration(const GlobalValues& g, const BalanceCalcs& calcs);

// The largest predicted 1x over the response channels with the ideal corrections.
double PeakPredicted(const PredictedVibration& predicted);

// The largest predicted 1x over its channel's alarm limit (1: at the limit), with the ideal
// corrections; nothing without one limit per response channel.
std::optional<double> PeakShare(const PredictedVibration& predicted,
                                const std::vector<double>& limits);

}  // namespace veltrim
