// The main window's rules that need no window: project names, recent entries, the resumed run.

#include "app/main_window_rules.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

TEST(MainWindowRules, AChosenProjectNameMustEndInVtm) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"/jobs/fan.vtm", "/jobs/fan"},
        {"/jobs/fan.VTM", "/jobs/fan"},
        {"/jobs/fan.vtm   ", "/jobs/fan"},
        {"/jobs/fan.vtp", std::nullopt},
        {"/jobs/fan", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".vtm", ""}};
    for (const auto& [name, path] : cases) EXPECT_EQ(ProjectPathFromChosenName(name), path) << name;
}

TEST(MainWindowRules, RecentEntriesThatAreNoPathAreHidden) {
    EXPECT_TRUE(IsRecentEntryShown("/data/job"));
    EXPECT_TRUE(IsRecentEntryShown("C:\\jobs\\fan"));
    EXPECT_FALSE(IsRecentEntryShown(""));
    EXPECT_FALSE(IsRecentEntryShown("1 old"));
}

TEST(MainWindowRules, TheRunResumesAfterTheLastUnbrokenCompleteSlot) {
    GlobalValues g;
    g.MakeNewProject();
    g.Setup.Channels.ChannelType[2] = kVelocity;
    g.RecomputeDerived();  // response channels 2 and 3
    g.Log.CurrentRun = 5;
    ResumeCurrentRun(g);
    EXPECT_EQ(g.Log.CurrentRun, 5);  // slot 0 incomplete: unchanged
    for (int slot : {0, 1, 3}) g.Log.Runs[slot].Amp1x[1] = g.Log.Runs[slot].Amp1x[2] = 0.2f;
    g.Log.Runs[2].Amp1x[1] = 0.2f;  // slot 2 misses channel 3: the sequence breaks there
    ResumeCurrentRun(g);
    EXPECT_EQ(g.Log.CurrentRun, 1);
}

}  // namespace
}  // namespace veltrim
