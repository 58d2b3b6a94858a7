#pragma once

// The analyzer the operator chose in the configuration, kept in the data folder beside the
// settings file (whose binary layout has no room for it), in a small JSON file of its own:
//     {"analyzer": "sound:hw:1@48000", "channel_map": "1,2,3",
//      "coupling_hz": 3.2, "coupling_order": 1}
// The coupling fields are left out for a DC-coupled input.

#include <optional>
#include <string>

#include "acquisition/analyzer_choice.h"
#include "core/file_system.h"

namespace veltrim {

inline constexpr const char* kAnalyzerSettingsName = "VELTRIM.analyzer.json";

std::string AnalyzerSettingsPath(const std::string& dataFolder);

// Nothing when there is no file. A file that is refused (not JSON, an unknown field, a value
// that is not an analyzer option or channel map, over 64 KiB) gives nothing and sets `error` to
// a message naming the file and what is wrong.
std::optional<AnalyzerChoice> ReadAnalyzerSettings(const FileSystem& fs,
                                                   const std::string& dataFolder,
                                                   std::string& error);
// Saved whole or not at all; the system's error text when it could not be.
FsStatus SaveAnalyzerSettings(FileSystem& fs, const std::string& dataFolder,
                              const AnalyzerChoice& choice);

}  // namespace veltrim
