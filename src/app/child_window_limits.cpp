/*
 * Turns the caller's count of open windows into a verdict: an empty text allows one more window,
 * and the refusal text starts at the limit itself.
 */
#include "app/child_window_limits.h"

#include "core/records.h"

namespace veltrim {

std::string PlotWindowLimitMessage(int openPlotWindows) {
    if (openPlotWindows < kMaxPlotWindows) return {};
    return "Unable to create an additional Plot Window.\n(MAX:  8 Plot Windows)";
}

std::string BalanceWindowLimitMessage(int openBalanceWindows) {
    if (openBalanceWindows < kMaxBalanceWindows) return {};
    return "Unable to create an additional Balance Window.\n(MAX:  8 Balance Windows)";
}

}  // namespace veltrim
