#pragma once

// The about box's texts and the search for the system's information tool.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrim {

inline constexpr std::string_view kProgramTitle = "Veltrim";
inline constexpr std::string_view kSystemInfoUnavailable =
    "System Information Is Unavailable At This Time";

// "About Veltrim"
std::string AboutCaption();

// The title, then "Version" with each number after a blank ("Version  4. 0. 0"), then two lines
// on what the program is, lines broken with LF.
std::string AboutTitleText(int major, int minor, int revision);

// The notice under the title.
std::string AboutNoticeText();

// The system-information tools looked for, in order: the first one found is started.
const std::vector<std::string>& SystemInfoTools();

// The full path of the first of SystemInfoTools() found in a folder of `pathVariable` (folders
// separated by ':', searched in order; an empty entry is the current folder, which is skipped,
// so a tool is never taken from wherever the program happens to run). `isProgram` says whether
// a path is an executable file.
std::optional<std::string> FindSystemInfoTool(
    std::string_view pathVariable, const std::function<bool(const std::string&)>& isProgram);

}  // namespace veltrim
