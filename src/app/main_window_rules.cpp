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

StoredRect ControlWindowRect(const WindowLayout& layout) {
    if (layout.ControlWidth <= 0 || layout.ControlHeight <= 0) return {};
    return UsableParts(
        {layout.ControlTop, layout.ControlLeft, layout.ControlWidth, layout.ControlHeight});
}

void SaveControlWindowRect(WindowLayout& layout, const WindowRect& rect) {
    layout.ControlTop = rect.top;
    layout.ControlLeft = rect.left;
    layout.ControlWidth = rect.width;
    layout.ControlHeight = rect.height;
}

}  // namespace veltrim
