#pragma once

// Decides whether another plot or balance weights window may open, and what the operator is told
// when the limit is reached.

#include <string>

namespace veltrim {

// Empty when another plot window may open, else the message to show.
std::string PlotWindowLimitMessage(int openPlotWindows);

// Empty when another balance weights window may open, else the message to show.
std::string BalanceWindowLimitMessage(int openBalanceWindows);

}  // namespace veltrim
