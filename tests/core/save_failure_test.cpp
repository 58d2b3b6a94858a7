// A save that fails at any step before its rename keeps the previous file byte for byte and
// leaves no temporary; the steps come in the order that makes the new file survive a power loss.

#include <gtest/gtest.h>

#include <stdexcept>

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

        // The last step syncs the folder after the rename: the new content is in place then,
        // and the failure is reported without claiming the previous file was kept.
        for (int k = 1; k <= steps; ++k) {
            for (bool partialWrite : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(k) +
                             (partialWrite ? ", half written" : ""));
                test::FailingFileSystem failing(k, partialWrite);
                ProjectFiles failingFiles(g, failing, messages, clock);
                messages.texts.clear();
                EXPECT_FALSE(c.save(failingFiles));
                const bool renamed = k == steps;
                if (renamed) {
                    EXPECT_NE(test::ReadBytes(c.file), previous);
                } else {
                    EXPECT_EQ(test::ReadBytes(c.file), previous);
                }
                ASSERT_EQ(messages.texts.size(), 1u);
                EXPECT_NE(messages.texts[0].find(c.file), std::string::npos);
                EXPECT_NE(messages.texts[0].find("No space left on device"), std::string::npos);
                EXPECT_EQ(messages.texts[0].find("The previous file is kept.") != std::string::npos,
                          !renamed);
                for (const std::string& name : folder.Names()) {
                    EXPECT_EQ(name.find(".saving"), std::string::npos);
                }
            }
        }
        ASSERT_TRUE(c.save(files)) << c.name;
        EXPECT_NE(test::ReadBytes(c.file), previous) << c.name;
    }
}

// A new project "job" in a scratch folder, not yet saved.
class SaveStepsTest : public ::testing::Test {
  protected:
    SaveStepsTest() {
        g.ProjectPath = folder / "job";
        g.MakeNewProject();
        g.ResizeBuffers(messages);
    }
    test::ScratchFolder folder;
    test::FixedClock clock;
    test::RecordingMessages messages;
    GlobalValues g;
};

// Create, write (in pieces), sync, close, rename, then the folder: a file that is not synced
// before its rename, or a rename whose folder is not synced, can be lost with the power.
TEST_F(SaveStepsTest, TheStepsComeInTheOrderThatSurvivesAPowerLoss) {
    for (bool again : {false, true}) {  // a new file, then one that replaces it
        test::FailingFileSystem fs;
        ProjectFiles files(g, fs, messages, clock);
        ASSERT_TRUE(files.SaveProject(kAllParts));
        std::vector<std::string> steps;
        for (const std::string& call : fs.calls) {
            if (steps.empty() || call != "write" || steps.back() != "write") steps.push_back(call);
        }
        EXPECT_EQ(steps, (std::vector<std::string>{"create", "write", "sync", "close", "rename",
                                                   "sync folder"}))
            << again;
    }
}

// A failed read of the file being saved over keeps it; so does a failure with no file before,
// which says nothing of a previous file.
TEST_F(SaveStepsTest, AnUnreadableOldFileOrNoOldFileIsReportedTruly) {
    PosixFileSystem plain;
    ProjectFiles first(g, plain, messages, clock);
    ASSERT_TRUE(first.SaveProject(kAllParts));
    const std::vector<uint8_t> previous = test::ReadBytes(folder / "job.vtm");

    test::FailingFileSystem unreadable;
    unreadable.unreadable = folder / "job.vtm";
    ProjectFiles files(g, unreadable, messages, clock);
    g.Log.Runs[0].Speed = 1234;
    EXPECT_FALSE(files.SaveProject(kRunLogPart));
    EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), previous);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Input/output error\nThe previous file is kept."),
              std::string::npos);

    messages.texts.clear();
    test::FailingFileSystem full(1);
    g.ProjectPath = folder / "new";
    ProjectFiles fresh(g, full, messages, clock);
    EXPECT_FALSE(fresh.SaveProject(kAllParts));
    EXPECT_FALSE(plain.Exists(folder / "new.vtm"));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].find("previous"), std::string::npos);
}

// Content that fails to be made part-way leaves neither a temporary file nor a held lock: the
// next save of the same file goes through.
TEST_F(SaveStepsTest, ContentThatThrowsLeavesTheFileAndNoTemporary) {
    PosixFileSystem fs;
    const std::string file = folder / "out.bin";
    ASSERT_TRUE(SaveFileAtomically(fs, file, "", {{0, {1, 2, 3}}}).Ok());
    auto halfThenFault = [&](FileSystem::Handle handle) -> FsStatus {
        const uint8_t half[] = {9, 9};
        fs.Write(handle, half, sizeof half);
        throw std::runtime_error("no more blocks");
    };
    EXPECT_THROW(SaveAtomically(fs, file, halfThenFault), std::runtime_error);
    EXPECT_EQ(test::ReadBytes(file), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
    EXPECT_TRUE(SaveFileAtomically(fs, file, "", {{0, {4}}}).Ok());
    EXPECT_EQ(test::ReadBytes(file), std::vector<uint8_t>{4});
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
