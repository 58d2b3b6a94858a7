/*
 * Builds the header and page-number texts from the values given; an empty machine or date drops
 * its part, label included, while the project name always stays first.
 */
#include "report/report_page_furniture.h"

namespace veltrim {

std::vector<std::string> RunningHeaderParts(const BalanceReportContent& report) {
    std::vector<std::string> parts{report.projectName};
    if (!report.machine.empty()) parts.push_back("Machine: " + report.machine);
    if (!report.printed.empty()) parts.push_back("Printed " + report.printed);
    return parts;
}

std::string PageNumberText(int page, int pages) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

}  // namespace veltrim
