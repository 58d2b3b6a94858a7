// The main window's rules that need no window: project names and recent entries.

#include "app/main_window_rules.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

// The suffix matches in lower or upper case and trailing spaces are ignored; an accepted name
// comes back without its suffix.
TEST(MainWindowRules, AChosenProjectNameMustEndInVtm) {
    // A bare ".vtm" is accepted and gives an empty path, which differs from nullopt, the refusal.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"/jobs/fan.vtm", "/jobs/fan"},
        {"/jobs/fan.VTM", "/jobs/fan"},
        {"/jobs/fan.vtm   ", "/jobs/fan"},
        {"/jobs/fan.vtp", std::nullopt},
        {"/jobs/fan", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".vtm", ""}};
    // The streamed name tells which row failed.
    for (const auto& [name, path] : cases) EXPECT_EQ(ProjectPathFromChosenName(name), path) << name;
}

TEST(MainWindowRules, RecentEntriesThatAreNoPathAreHidden) {
    // Both a rooted path and one with a drive letter and backslashes count as paths.
    EXPECT_TRUE(IsRecentEntryShown("/data/job"));
    EXPECT_TRUE(IsRecentEntryShown("C:\\jobs\\fan"));
    EXPECT_FALSE(IsRecentEntryShown(""));
    EXPECT_FALSE(IsRecentEntryShown("1 old"));
}

}  // namespace
}  // namespace veltrim
