#pragma once

// Lays the balance report out on the pages of any paged device: a PDF writer or a printer.

#include <QPagedPaintDevice>

#include "report/balance_report_content.h"

namespace veltrim {

// A4, or Letter where the locale measures in US units.
QPageSize LocalePaperSize();

// Draws every page of `report` on `device`, whose page size and margins are already set. False
// when the device could not be painted on.
bool PaintBalanceReport(QPagedPaintDevice& device, const BalanceReportContent& report);

}  // namespace veltrim
