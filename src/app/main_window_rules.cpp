#include "app/main_window_rules.h"

#include <strings.h>

#include <cctype>

namespace veltrim {

std::optional<std::string> ProjectPathFromChosenName(const std::string& name) {
    std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
    if (name.find_last_not_of(' ') == std::string::npos) trimmed.clear();
    const std::size_t n = trimmed.size();
    if (n < 4 || strcasecmp(trimmed.c_str() + n - 4, ".vtm") != 0) return std::nullopt;
    return trimmed.substr(0, n - 4);
}

bool IsRecentEntryShown(const std::string& entry) {
    return !entry.empty() &&
           (std::isalpha(static_cast<unsigned char>(entry[0])) || entry[0] == '/');
}

void ResumeCurrentRun(GlobalValues& g) {
    auto complete = [&](int slot) {
        if (g.ResponseChannels.empty()) return false;
        for (int16_t channel : g.ResponseChannels) {
            if (g.Log.Runs[slot].Amp1x[channel - 1] == 0) return false;
        }
        return true;
    };
    if (!complete(0)) return;
    int slot = 0;
    while (slot + 1 < kRunSlots && complete(slot + 1)) ++slot;
    g.Log.CurrentRun = int16_t(slot);
}

}  // namespace veltrim
