/*
 * Makes the copy of the configuration that the dialog edits, and checks it and writes it back on
 * saving. While the dialog is open, EuPerVolt in the copy holds mV/EU; it is converted on the way
 * in and on the way out. SaveConfiguration stores the channels only after the tach and response
 * counts pass.
 */
#include "config/config_working_copy.h"

#include <algorithm>

#include "core/number_format.h"

namespace veltrim {
namespace {

bool IsResponseType(int16_t type) { return type >= kAccelerometer && type <= kZProbe; }

}  // namespace

// The same formula works both ways: 10 EU/V gives 100 mV/EU, and 100 gives 10 again. Zero stays
// zero instead of being divided by.
double SensitivityConverted(double value) { return value == 0 ? 0 : 1000.0 / value; }

ConfigWorkingCopy MakeWorkingCopy(const GlobalValues& g) {
    ConfigWorkingCopy copy{g.Setup.Channels, g.Setup.Analyzer, g.Log};
    for (double& sensitivity : copy.Channels.EuPerVolt)
        sensitivity = SensitivityConverted(sensitivity);
    return copy;
}

std::vector<int> ResponseChannelsOf(const ConfigWorkingCopy& copy) {
    std::vector<int> channels;
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        if (IsResponseType(copy.Channels.ChannelType[ch])) channels.push_back(int(ch) + 1);
    }
    return channels;
}

// Limits the planes to the response channels but keeps at least one: 5 planes with 3 responses
// give 3, and with none give 1.
int SettledPlaneCount(const ConfigWorkingCopy& copy) {
    const int responses = int(ResponseChannelsOf(copy).size());
    return std::max(1, std::min<int>(copy.Log.PlaneCount, responses));
}

ConfigSaveResult SaveConfiguration(GlobalValues& g, ConfigWorkingCopy& copy, ProjectFiles& files) {
    g.ConfigChanged = kFalse;
    bool changed = false;
    int tachs = 0;
    int responses = 0;
    // A reference, so the comparisons below must come before g.Setup.Channels is overwritten.
    const ChannelConfig& stored = g.Setup.Channels;
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        const int16_t type = copy.Channels.ChannelType[ch];
        const bool angleMoved = copy.Channels.MountAngle[ch] != stored.MountAngle[ch];
        if (type == kTach) {
            ++tachs;
            if (angleMoved || copy.Channels.Rotation[ch] != stored.Rotation[ch]) changed = true;
        } else if (IsResponseType(type)) {
            ++responses;
            if (angleMoved) changed = true;
        }
    }
    if (tachs != 1) {
        return {false, "Invalid Number of Tach Channels\n(No. of Tach Channels must = 1)"};
    }
    if (responses < 1 || responses > kMaxResponseChannels) {
        // The message uses a strict "<", hence the limit plus one.
        return {false, "Invalid Number of Response Channels\n0 < Response Channels < " +
                           FormatPattern(kMaxResponseChannels + 1, "##")};
    }
    if (responses != copy.Log.ResponseCount) {
        copy.Log.ResponseCount = int16_t(responses);
        changed = true;
    }
    // A project of no planes could not be read again.
    if (copy.Log.PlaneCount < 1) copy.Log.PlaneCount = 1;
    // At least one response is certain here, so this cannot bring the count to zero.
    if (copy.Log.PlaneCount > responses) {
        copy.Log.PlaneCount = int16_t(responses);
        changed = true;
    }
    if (copy.Log.PlaneCount != g.Log.PlaneCount) changed = true;

    g.Setup.Channels = copy.Channels;
    // Converts only the stored channels; the copy keeps the dialog's mV/EU.
    for (double& sensitivity : g.Setup.Channels.EuPerVolt) {
        sensitivity = SensitivityConverted(sensitivity);
    }
    g.Setup.Analyzer = copy.Analyzer;
    // Only the two counts come from the copy: runs taken while the dialog was open stay.
    g.Log.ResponseCount = copy.Log.ResponseCount;
    g.Log.PlaneCount = copy.Log.PlaneCount;
    g.ConfigChanged = changed ? kTrue : kFalse;
    g.RecomputeDerived();
    g.ResizeBuffers(files.Messages());
    files.SaveProject(kAllParts);
    return {true, ""};
}

}  // namespace veltrim
