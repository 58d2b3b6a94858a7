#pragma once

// A plot window's entry in the window layout: its slot number, plot form, channel and rectangle,
// and the channel buttons it offers.

#include <array>
#include <cstdint>
#include <string>

#include "core/global_values.h"
#include "core/window_rect.h"

namespace veltrim {

// The slot of a window that opens: the count of open plot windows with it (a negative count is
// taken as none).
int OpenPlotWindow(WindowLayout& layout);
void ClosePlotWindow(WindowLayout& layout);

// The plot form remembered for `slot` (1..8). A form the program does not know (a damaged layout
// file) opens as the polar form, so the window never stays blank.
int16_t StoredPlotForm(const WindowLayout& layout, int slot);
void StorePlotForm(WindowLayout& layout, int slot, int16_t form);
int16_t StoredPlotChannel(const WindowLayout& layout, int slot);
void StorePlotChannel(WindowLayout& layout, int slot, int16_t channel);

// Slots outside 1..8 store nothing and have nothing stored.
void SavePlotWindowRect(WindowLayout& layout, int slot, const WindowRect& rect);
StoredRect PlotWindowRect(const WindowLayout& layout, int slot);

// Channel button i shows channel i + 1: its number, its name as the tooltip, disabled for the
// tach and unused channels.
struct ChannelButton {
    std::string caption;
    std::string tooltip;
    bool enabled = false;
};
std::array<ChannelButton, kChannels> ChannelButtons(const ChannelConfig& channels);

// The channel a window shows: the stored one while it is a response channel, else the first
// response channel, else 0 (none).
int ChooseShownChannel(const ChannelConfig& channels, int stored);

}  // namespace veltrim
