// Checks the about box's texts and the search for the system-information tool.

#include "app/about_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace veltrim {
namespace {

TEST(AboutText, CaptionAndVersionLine) {
    EXPECT_EQ(AboutCaption(), "About Veltrim");
    const std::string title = AboutTitleText(4, 0, 12);
    // Each number behind a blank: "Version " + " 4" + "." + " 0" + "." + " 12".
    EXPECT_EQ(title.substr(0, title.find('\n', 8)), "Veltrim\nVersion  4. 0. 12");
    EXPECT_EQ(std::count(title.begin(), title.end(), '\n'), 3);  // two more lines follow
}

TEST(AboutText, TheFirstToolOfTheListOnThePathIsTaken) {
    // hardinfo in the second folder and kinfocenter in the first: hardinfo comes first in the
    // list, so it wins wherever it lies.
    const std::set<std::string> programs = {"/usr/bin/kinfocenter", "/opt/tools/bin/hardinfo",
                                            "/usr/bin/gnome-system-monitor"};
    auto isProgram = [&](const std::string& path) { return programs.count(path) > 0; };
    EXPECT_EQ(FindSystemInfoTool("/usr/bin:/opt/tools/bin/", isProgram),
              std::optional<std::string>("/opt/tools/bin/hardinfo"));
    EXPECT_EQ(FindSystemInfoTool("/usr/bin", isProgram),
              std::optional<std::string>("/usr/bin/kinfocenter"));
    EXPECT_EQ(FindSystemInfoTool("/usr/local/bin", isProgram), std::nullopt);
    EXPECT_EQ(FindSystemInfoTool("", isProgram), std::nullopt);
}

TEST(AboutText, RelativeAndEmptyPathEntriesAreNeverSearched) {
    std::vector<std::string> asked;
    auto isProgram = [&](const std::string& path) {
        asked.push_back(path);
        return true;  // anything asked for would be taken
    };
    EXPECT_EQ(FindSystemInfoTool(":bin:.", isProgram), std::nullopt);
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace veltrim
