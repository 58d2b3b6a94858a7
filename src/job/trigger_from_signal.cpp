/*
 * Picks out the one tach in the working copy, cuts its record from the block, and writes the
 * derived level and slope back, leaving the table unchanged whenever it returns 0.
 */
#include "job/trigger_from_signal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "acquisition/tach_verdict.h"
#include "config/config_working_copy.h"

namespace veltrim {

int SetTriggerFromSignal(ChannelConfig& channels, std::span<const float> block,
                         MessageSink& messages) {
    // The count runs past the first match, so no tach and two tachs both fail the check below.
    int tach = 0, tachs = 0;
    for (int c = 1; c <= kChannels; ++c) {
        if (channels.ChannelType[c - 1] == kTach && ++tachs == 1) tach = c;
    }
    if (tachs != 1) {
        messages.Show("Set from signal needs exactly one Tach channel.");
        return 0;
    }
    const std::size_t n = block.size() / kChannels;
    const int i = tach - 1;
    const std::span<const float> record = block.subspan(std::size_t(i) * n, n);
    const std::optional<TriggerSetting> setting =
        TriggerFromSignal(record, SensitivityConverted(channels.EuPerVolt[i]));
    if (!setting) {
        messages.Show("No pulse on channel " + std::to_string(tach) +
                      " to set the trigger from: its signal does not change.");
        return 0;
    }
    // Whole millivolts, within the full scale the table allows the level.
    const double fullScale = std::abs(channels.FullScaleVolts[i]);
    // A level of 0.12345 V becomes 0.123 V. Clamping follows rounding, so rounding cannot carry
    // the level beyond full scale.
    const double level = std::round(setting->level * 1000.0) / 1000.0;
    channels.TriggerVolts[i] = std::clamp(level, -fullScale, fullScale);
    channels.TriggerSlope[i] = setting->slope;
    return tach;
}

}  // namespace veltrim
