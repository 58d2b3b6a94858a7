#pragma once

#include <nlohmann/json.hpp>

#include "core/global_values.h"

namespace veltrim::cli {

// The records of a project as the command-line tool prints them.
nlohmann::ordered_json ProjectToJson(const GlobalValues& g);

// A float32 field as the shortest number that reads back to the same float32.
nlohmann::ordered_json Float32(float value);

}  // namespace veltrim::cli
