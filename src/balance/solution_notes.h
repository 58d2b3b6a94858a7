#pragma once

// The texts that tell the operator how far a job can be trusted: a warning for each trial weight
// that moved the vibration too little or too much, one for planes the sensors cannot tell apart,
// and the vibration predicted once the correction is mounted. The windows, the report and the
// command-line tool show the same texts.

#include <string>
#include <string_view>
#include <vector>

#include "balance/balance_calcs.h"
#include "balance/predicted_vibration.h"
#include "core/global_values.h"

namespace veltrim {

// Whether trial run `plane` and the run it is measured against both hold readings.
bool TrialRunWritten(const GlobalValues& g, int plane);

// The warnings of every written trial run, in plane order.
std::vector<std::string> TrialRunWarnings(const GlobalValues& g, std::string_view degree);

// The trial-run warnings, then the conditioning warning of the last valid solution.
std::vector<std::string> SolutionWarnings(const GlobalValues& g, const BalanceCalcs& calcs,
                                          std::string_view degree);

// One line per response channel: "Ch 2:  0.0123 @ 045°", then "  after split:  0.0456 @ 050°"
// when a plane is on fixed locations.
std::vector<std::string> PredictionLines(const PredictedVibration& predicted,
                                         std::string_view degree);

// "Predicted 1x after correction:" and the lines above under it, as the solution shows them.
std::string PredictionText(const PredictedVibration& predicted, std::string_view degree);

}  // namespace veltrim
