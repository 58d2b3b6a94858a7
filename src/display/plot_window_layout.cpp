/*
 * Reads and writes what a plot window remembers in the WindowLayout passed in, where parallel
 * arrays hold form, channel and rectangle under a slot number counted from 1. OpenPlotWindow gives
 * the slot that the store and read calls take. The channel buttons and the choice of channel share
 * one test, so a chosen channel other than 0 has an enabled button.
 */
#include "display/plot_window_layout.h"

#include "core/number_format.h"
#include "display/plot_rules.h"

namespace veltrim {
namespace {

bool ValidSlot(int slot) { return slot >= 1 && slot <= kMaxPlotWindows; }
std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

bool IsResponseChannel(const ChannelConfig& channels, int channel) {
    // Must come first: Index(0) would wrap to a huge unsigned value.
    if (channel < 1 || channel > kChannels) return false;
    const int16_t type = channels.ChannelType[Index(channel)];
    return type != kTach && type != kUnused;
}

}  // namespace

int OpenPlotWindow(WindowLayout& layout) {
    if (layout.PlotWindowCount < 0) layout.PlotWindowCount = 0;
    // The new count doubles as the slot, so a window opened beyond kMaxPlotWindows gets a number
    // that ValidSlot rejects and runs without stored settings.
    return ++layout.PlotWindowCount;
}

void ClosePlotWindow(WindowLayout& layout) { --layout.PlotWindowCount; }

int16_t StoredPlotForm(const WindowLayout& layout, int slot) {
    if (!ValidSlot(slot)) return kPolarPlot;
    const int16_t form = layout.PlotType[Index(slot)];
    // Checked on reading, because StorePlotForm writes whatever form it is given.
    return form >= kPolarPlot && form <= kSpectrumPlot ? form : int16_t(kPolarPlot);
}

void StorePlotForm(WindowLayout& layout, int slot, int16_t form) {
    if (ValidSlot(slot)) layout.PlotType[Index(slot)] = form;
}

int16_t StoredPlotChannel(const WindowLayout& layout, int slot) {
    return ValidSlot(slot) ? layout.PlotChannel[Index(slot)] : int16_t(0);
}

void StorePlotChannel(WindowLayout& layout, int slot, int16_t channel) {
    if (ValidSlot(slot)) layout.PlotChannel[Index(slot)] = channel;
}

void SavePlotWindowRect(WindowLayout& layout, int slot, const WindowRect& rect) {
    if (!ValidSlot(slot)) return;
    const std::size_t w = Index(slot);
    layout.PlotTop[w] = rect.top;
    layout.PlotLeft[w] = rect.left;
    layout.PlotWidth[w] = rect.width;
    layout.PlotHeight[w] = rect.height;
}

StoredRect PlotWindowRect(const WindowLayout& layout, int slot) {
    if (!ValidSlot(slot)) return {};
    const std::size_t w = Index(slot);
    return UsableParts(
        {layout.PlotTop[w], layout.PlotLeft[w], layout.PlotWidth[w], layout.PlotHeight[w]});
}

std::array<ChannelButton, kChannels> ChannelButtons(const ChannelConfig& channels) {
    std::array<ChannelButton, kChannels> buttons;
    for (int c = 1; c <= kChannels; ++c) {
        ChannelButton& button = buttons[Index(c)];
        button.caption = FormatPattern(c, "##");
        button.tooltip = channels.ChannelName[Index(c)].Trimmed();
        button.enabled = IsResponseChannel(channels, c);
    }
    return buttons;
}

int ChooseShownChannel(const ChannelConfig& channels, int stored) {
    // A stored 0, as StoredPlotChannel returns for an invalid slot, fails this test and starts the
    // search.
    if (IsResponseChannel(channels, stored)) return stored;
    for (int c = 1; c <= kChannels; ++c) {
        if (IsResponseChannel(channels, c)) return c;
    }
    return 0;
}

}  // namespace veltrim
