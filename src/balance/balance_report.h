#pragma once

// The plain-text balance report: every run's readings, the trial weights, the solution and the
// influence coefficients, laid out for the operator to print or file with the job.

#include <string>

#include "balance/balance_calcs.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "core/global_values.h"

namespace veltrim {

// The whole report as Windows-1252 bytes with CR LF line ends, dated `now`.
std::string BalanceReportText(const GlobalValues& g, const BalanceCalcs& calcs, DayCount now);

// Writes the report to `path` from scratch, replacing any earlier file there. Starts no viewer.
FsStatus WriteBalanceReport(FileSystem& fs, const std::string& path, const GlobalValues& g,
                            const BalanceCalcs& calcs, DayCount now);

}  // namespace veltrim
