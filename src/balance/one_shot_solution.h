#pragma once

// Balancing a machine again without trial runs: the correction solved from the initial run alone
// with influence coefficients stored from an earlier job on the same machine.

#include "balance/balance_calcs.h"
#include "balance/stored_coefficients.h"
#include "core/global_values.h"
#include "core/messages.h"

namespace veltrim {

// Checks that the stored coefficients fit this job (same planes and response channels, speed of
// the initial run within 5 %), then solves the correction from the initial run as a trial solution
// is solved, splits the "Fixed Loc." planes and has the host show it. A mismatch or a missing
// reading is shown as a message, leaves no valid solution and gives false.
bool OneShotSolution(GlobalValues& g, BalanceCalcs& calcs, const StoredCoefficients& stored,
                     MessageSink& messages, SolutionHost& host);

}  // namespace veltrim
