/*
 * Supplies the about box's wording and searches a list of folders for a system-information tool.
 * The executable test is the caller's function, so the search itself touches neither the
 * environment nor the disk.
 */
#include "app/about_text.h"

#include "core/number_format.h"

namespace veltrim {

std::string AboutCaption() { return "About " + std::string(kProgramTitle); }

std::string AboutTitleText(int major, int minor, int revision) {
    return std::string(kProgramTitle) + "\nVersion " + Str(major) + "." + Str(minor) + "." +
           Str(revision) + "\nField balancing of rotating machinery\n" +
           "Single- and multi-plane, by influence coefficients";
}

std::string AboutNoticeText() {
    return "Veltrim computes correction weights from the vibration readings it is given.\n"
           "Check every correction against the machine's limits before mounting it, and keep "
           "clear of the rotor while it turns.\n"
           "The program comes with no warranty of any kind.";
}

const std::vector<std::string>& SystemInfoTools() {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::string> tools = {"hardinfo2", "hardinfo", "kinfocenter",
                                                   "gnome-system-monitor", "xfce4-about"};
    return tools;
}

std::optional<std::string> FindSystemInfoTool(
    std::string_view pathVariable, const std::function<bool(const std::string&)>& isProgram) {
    std::vector<std::string_view> folders;
    for (std::size_t start = 0;;) {
        const std::size_t end = pathVariable.find(':', start);
        // On the last entry end is npos; the oversized count is clamped to the rest of the text.
        // "/usr/bin::/opt" gives "/usr/bin", "" and "/opt".
        folders.push_back(pathVariable.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Tools form the outer loop, so list order outranks folder order: hardinfo2 in the last folder
    // wins over hardinfo in the first.
    for (const std::string& tool : SystemInfoTools()) {
        for (std::string_view folder : folders) {
            // The empty test must come first, since front() on an empty view is undefined.
            if (folder.empty() || folder.front() != '/') continue;  // only absolute folders
            std::string path(folder);
            if (path.back() != '/') path += '/';
            path += tool;
            if (isProgram(path)) return path;
        }
    }
    return std::nullopt;
}

}  // namespace veltrim
