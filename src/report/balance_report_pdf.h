#pragma once

// The printed balance report as a PDF file, without any Qt type in sight, so the command-line
// tool can write one. Drawn by Qt's own PDF writer; where no Qt application runs yet, one is made
// on the "offscreen" platform (unless QT_QPA_PLATFORM names another), so no display is needed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "report/balance_report_content.h"

namespace veltrim {

// The PDF's bytes; none, with `error` set, when the pages could not be drawn.
std::optional<std::vector<uint8_t>> BalanceReportPdf(const BalanceReportContent& report,
                                                     std::string& error);

// Draws the report and saves it to `path` as one atomic replacement: a failed write leaves the
// earlier file as it was.
FsStatus WriteBalanceReportPdf(FileSystem& fs, const std::string& path,
                               const BalanceReportContent& report);

}  // namespace veltrim
