#pragma once

// The plain-text configuration report: the analyzer settings, every channel's setup and the
// stored comments, laid out for the operator to print or file with the job.

#include <string>

#include "core/dates.h"
#include "core/file_system.h"
#include "core/global_values.h"

namespace veltrim {

// The whole report as Windows-1252 bytes with CR LF line ends, dated `now`.
std::string ConfigReportText(const GlobalValues& g, DayCount now);

// Writes the report to `path` from scratch, replacing any earlier file there. Starts no viewer.
FsStatus WriteConfigReport(FileSystem& fs, const std::string& path, const GlobalValues& g,
                           DayCount now);

}  // namespace veltrim
