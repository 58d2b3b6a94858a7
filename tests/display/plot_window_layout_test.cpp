// Checks a plot window's entry in the layout and the channel it shows.

#include "display/plot_window_layout.h"

#include <gtest/gtest.h>

#include "display/plot_rules.h"

namespace veltrim {
namespace {

TEST(PlotWindowLayout, SlotsCountTheOpenWindowsAndADamagedCountStartsAfresh) {
    WindowLayout layout;
    // A count of -3 is taken as no window open, so the first open returns slot 1 and the next slot
    // 2. Closing one lowers the count to 1, which is why the following open returns 2 again.
    layout.PlotWindowCount = -3;
    EXPECT_EQ(OpenPlotWindow(layout), 1);
    EXPECT_EQ(OpenPlotWindow(layout), 2);
    ClosePlotWindow(layout);
    EXPECT_EQ(OpenPlotWindow(layout), 2);
}

TEST(PlotWindowLayout, FormChannelAndRectangleStayWithTheirSlot) {
    WindowLayout layout;
    StorePlotForm(layout, 3, kSpectrumPlot);
    StorePlotChannel(layout, 3, 4);
    // The four values are top, left, width and height in that order, as the checks below read them
    // back.
    SavePlotWindowRect(layout, 3, {150, 300, 4500, 6000});
    SavePlotWindowRect(layout, 9, {1, 1, 1, 1});  // no such slot: nothing stored
    StorePlotForm(layout, 0, kTimePlot);

    EXPECT_EQ(StoredPlotForm(layout, 3), kSpectrumPlot);
    EXPECT_EQ(StoredPlotChannel(layout, 3), 4);
    const StoredRect stored = PlotWindowRect(layout, 3);
    EXPECT_EQ(stored.top, 150);
    EXPECT_EQ(stored.left, 300);
    EXPECT_EQ(stored.width, 4500);
    EXPECT_EQ(stored.height, 6000);
    EXPECT_FALSE(PlotWindowRect(layout, 9).top);
    // Slots count from 1, so PlotType[0] belongs to slot 1; storing a form for slot 0 must not
    // spill into it.
    EXPECT_EQ(layout.PlotType[0], 0);

    // A negative place or an empty size leaves the window where and as large as it is.
    SavePlotWindowRect(layout, 3, {-15, 0, 0, 6000});
    // Each value is judged on its own: top -15 and width 0 read back as unset, while left 0 is a
    // valid place and is kept.
    EXPECT_FALSE(PlotWindowRect(layout, 3).top);
    EXPECT_EQ(PlotWindowRect(layout, 3).left, 0);
    EXPECT_FALSE(PlotWindowRect(layout, 3).width);
}

TEST(PlotWindowLayout, AnUnknownFormOpensAsThePolarForm) {
    WindowLayout layout;
    for (int16_t form : {0, 4, -1}) {
        // Slot 2 lives at index 1, set directly here to stand for a damaged layout.
        layout.PlotType[1] = form;
        EXPECT_EQ(StoredPlotForm(layout, 2), kPolarPlot) << form;
    }
}

// Channel 1 the tach, 2 and 3 pickups, the rest unused.
ChannelConfig TachAndTwoPickups() {
    ChannelConfig c;
    // Arrays are indexed by channel number minus one, so "Motor OB" names channel 2.
    c.ChannelType.fill(kUnused);
    c.ChannelType[0] = kTach;
    c.ChannelType[1] = kVelocity;
    c.ChannelType[2] = kXProbe;
    c.ChannelName[1] = FixedText<16>("Motor OB");
    return c;
}

TEST(PlotWindowLayout, ChannelButtonsOfferTheResponseChannelsOnly) {
    const auto buttons = ChannelButtons(TachAndTwoPickups());
    EXPECT_EQ(buttons[0].caption, "1");
    EXPECT_EQ(buttons[7].caption, "8");
    EXPECT_EQ(buttons[1].tooltip, "Motor OB");
    const bool enabled[] = {false, true, true, false, false, false, false, false};
    for (int i = 0; i < kChannels; ++i) EXPECT_EQ(buttons[i].enabled, enabled[i]) << i;
}

TEST(PlotWindowLayout, TheShownChannelIsAResponseChannelOrNone) {
    const ChannelConfig c = TachAndTwoPickups();
    struct Case {
        int stored, shown;
    } cases[] = {{3, 3}, {1, 2} /* the tach */, {5, 2} /* unused */, {0, 2}, {9, 2}};
    // A stored 3 is a pickup and stays. The tach, an unused channel and the out-of-range 0 and 9
    // all give 2, the lowest-numbered pickup.
    for (const Case& k : cases) EXPECT_EQ(ChooseShownChannel(c, k.stored), k.shown) << k.stored;

    ChannelConfig none;
    none.ChannelType.fill(kUnused);
    // With every channel unused there is nothing to fall back on, and 0 means no channel.
    EXPECT_EQ(ChooseShownChannel(none, 2), 0);
}

}  // namespace
}  // namespace veltrim
