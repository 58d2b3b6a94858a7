#pragma once

// The words every page of the printed report carries: the running header and the page number.

#include <string>
#include <vector>

#include "report/balance_report_content.h"

namespace veltrim {

// The running header's parts, left to right: the project, "Machine: ..." (left out when no
// machine is told) and "Printed ..." (left out when no date is given).
std::vector<std::string> RunningHeaderParts(const BalanceReportContent& report);

// "Page 2 of 3".
std::string PageNumberText(int page, int pages);

}  // namespace veltrim
