#pragma once

#include <optional>
#include <string>

#include "core/global_values.h"
#include "core/window_rect.h"

namespace veltrim {

// The project path a name chosen in the project dialog stands for: trailing blanks removed, it
// must end in ".vtm" (any letter case), which is then taken off. Nothing otherwise.
std::optional<std::string> ProjectPathFromChosenName(const std::string& name);

// A recent-project entry is offered when it looks like a path: it begins with a letter (a drive)
// or, on this system, with the root.
bool IsRecentEntryShown(const std::string& entry);

}  // namespace veltrim
