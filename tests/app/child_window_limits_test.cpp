// How many plot and balance weights windows may be open at once.

#include "app/child_window_limits.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

TEST(ChildWindowLimits, TheNinthWindowOfEachKindIsRefused) {
    // The blank doubled before the 8 is part of the expected text.
    const std::string plotRefusal =
        "Unable to create an additional Plot Window.\n(MAX:  8 Plot Windows)";
    const std::string balanceRefusal =
        "Unable to create an additional Balance Window.\n(MAX:  8 Balance Windows)";
    struct Case {
        int open;
        bool refused;
    };
    // The argument is the number of windows already open, so 7 still lets an eighth through and 8
    // is the first count refused. An empty message means the window may open.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{7, false}, Case{8, true}}) {
        EXPECT_EQ(PlotWindowLimitMessage(c.open), c.refused ? plotRefusal : "") << c.open;
        EXPECT_EQ(BalanceWindowLimitMessage(c.open), c.refused ? balanceRefusal : "") << c.open;
    }
}

}  // namespace
}  // namespace veltrim
