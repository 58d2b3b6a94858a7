// A save that fails at any step keeps the previous file byte for byte and leaves no temporary.

#include <gtest/gtest.h>

#include "core/global_values.h"
#include "core/project_files.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

struct SaveCase {
    const char* name;
    std::string file;
    std::function<bool(ProjectFiles&)> save;
};

TEST(SaveFailure, EveryFailingStepKeepsThePreviousFile) {
    test::ScratchFolder folder;
    test::FixedClock clock;
    test::RecordingMessages messages;
    GlobalValues g;
    g.DataFolder = folder.Path();
    g.ProjectPath = folder / "job";
    g.MakeNewProject();
    g.ResizeBuffers(messages);
    const std::vector<SaveCase> cases = {
        {"project, all", folder / "job.vtm",
         [](ProjectFiles& f) { return f.SaveProject(kAllParts); }},
        {"project setup", folder / "job.vtm",
         [](ProjectFiles& f) { return f.SaveProject(kSetupPart); }},
        {"project run", folder / "job.vtm",
         [](ProjectFiles& f) { return f.SaveProject(kRunLogPart); }},
        {"layout", folder / "job.vtmp", [](ProjectFiles& f) { return f.SaveLayout(); }},
        {"settings", folder / "VELTRIM.ini", [](ProjectFiles& f) { return f.SaveSettings(); }},
    };
    for (const SaveCase& c : cases) {
        // A first save that works gives the file to protect; the next one changes its content.
        test::FailingFileSystem fs;
        ProjectFiles files(g, fs, messages, clock);
        ASSERT_TRUE(c.save(files)) << c.name;
        const int steps = fs.steps;
        const std::vector<uint8_t> previous = test::ReadBytes(c.file);
        clock.now += 1;
        g.Setup.Channels.ChannelName[1].Assign("Changed");
        g.Log.Runs[0].Speed += 1;
        g.Settings.RecentProjects[0].Assign(folder / "changed");
        g.Layout.CascadeTop += 1;

        for (int k = 1; k <= steps; ++k) {
            test::FailingFileSystem failing(k);
            ProjectFiles failingFiles(g, failing, messages, clock);
            messages.texts.clear();
            EXPECT_FALSE(c.save(failingFiles)) << c.name << ", step " << k;
            EXPECT_EQ(test::ReadBytes(c.file), previous) << c.name << ", step " << k;
            ASSERT_EQ(messages.texts.size(), 1u) << c.name << ", step " << k;
            EXPECT_NE(messages.texts[0].find(c.file), std::string::npos);
            EXPECT_NE(messages.texts[0].find("No space left on device"), std::string::npos);
            for (const std::string& name : folder.Names()) {
                EXPECT_EQ(name.find(".saving"), std::string::npos) << c.name << ", step " << k;
            }
        }
        ASSERT_TRUE(c.save(files)) << c.name;
        EXPECT_NE(test::ReadBytes(c.file), previous) << c.name;
    }
}

TEST(SaveFailure, AMissingFolderIsReportedWithTheSystemsText) {
    test::FixedClock clock;
    test::RecordingMessages messages;
    PosixFileSystem fs;
    GlobalValues g;
    g.MakeNewProject();
    g.ProjectPath = "/nonexistent-veltrim-folder/job";
    ProjectFiles files(g, fs, messages, clock);
    EXPECT_FALSE(files.SaveProject(kAllParts));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("/nonexistent-veltrim-folder/job.vtm"), std::string::npos);
    EXPECT_NE(messages.texts[0].find("No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace veltrim
