#pragma once

// Reads a simulated rotor from a JSON file: every field is optional and falls back to the
// built-in rotor; anything malformed is refused with a message naming the field.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/rotor_model.h"

namespace veltrim {

inline constexpr std::size_t kMaxRotorFileBytes = 1 << 20;

// Nothing, with `error` set ("<path>: <field>: <problem>"), when the file is refused.
std::optional<RotorModel> ReadRotorFile(const std::string& path, std::string& error);

// The same for text already in memory; `error` names the field without a path.
std::optional<RotorModel> ParseRotorText(std::string_view text, std::string& error);

}  // namespace veltrim
