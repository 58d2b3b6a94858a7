/*
 * Two stateless string checks on the names given to them, with no file access.
 */
#include "app/main_window_rules.h"

#include <strings.h>

#include <cctype>

namespace veltrim {

std::optional<std::string> ProjectPathFromChosenName(const std::string& name) {
    std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
    if (name.find_last_not_of(' ') == std::string::npos) trimmed.clear();
    const std::size_t n = trimmed.size();
    // Blanks inside the name stay. The name ".vtm" alone has n = 4, passes, and yields an empty
    // path.
    if (n < 4 || strcasecmp(trimmed.c_str() + n - 4, ".vtm") != 0) return std::nullopt;
    return trimmed.substr(0, n - 4);
}

bool IsRecentEntryShown(const std::string& entry) {
    return !entry.empty() &&
           (std::isalpha(static_cast<unsigned char>(entry[0])) || entry[0] == '/');
}

}  // namespace veltrim
