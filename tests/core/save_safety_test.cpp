// What a save keeps of the file it replaces: its permissions, a symbolic link to it, a name as
// long as the system allows; and a project made from the template never keeps the template's
// runs, whichever step of its save fails.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/files_fixture.h"
#include "core/project_open.h"

namespace veltrim {
namespace {

struct QuietView : ProjectView {
    void SetCaption(const std::string&) override {}
    void SetStatus(const std::string&) override {}
    void Repaint() override {}
    void ReopenWindows() override {}
    void RebuildRecentMenu() override {}
    void RebuildStepGrid() override {}
};

class SaveSafetyTest : public test::FilesFixture {
  protected:
    SaveSafetyTest() {
        g.ProjectPath = folder / "job";
        g.MakeNewProject();
        g.ResizeBuffers(messages);
    }
    static unsigned Mode(const std::string& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
};

TEST_F(SaveSafetyTest, ASaveKeepsTheFilesPermissions) {
    ASSERT_TRUE(files.SaveProject(kAllParts));
    for (unsigned mode : {0600u, 0640u, 0664u}) {
        ::chmod((folder / "job.vtm").c_str(), mode);
        ASSERT_TRUE(files.SaveProject(kRunLogPart));
        EXPECT_EQ(Mode(folder / "job.vtm"), mode);
    }
}

TEST_F(SaveSafetyTest, AProjectThatIsALinkIsSavedThroughToItsFile) {
    std::filesystem::create_directory(folder / "real");
    g.ProjectPath = folder / "real/job";
    ASSERT_TRUE(files.SaveProject(kAllParts));
    std::filesystem::create_symlink("real/job.vtm", folder / "link.vtm");

    g.ProjectPath = folder / "link";
    g.Log.Runs[0].Speed = 1780;
    ASSERT_TRUE(files.SaveProject(kRunLogPart));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.vtm"));
    g.ProjectPath = folder / "real/job";
    g.Log.Runs[0].Speed = 0;
    ASSERT_EQ(files.ReadProject(kAllParts), ReadResult::Read);
    EXPECT_EQ(g.Log.Runs[0].Speed, 1780);
}

// A name of 251 characters and ".vtm" is as long as a name may be; a temporary name made by
// adding to it would not be.
TEST_F(SaveSafetyTest, TheLongestNameSaves) {
    g.ProjectPath = folder / std::string(251, 'j');
    EXPECT_TRUE(files.SaveProject(kAllParts));
    EXPECT_TRUE(fs.Exists(g.ProjectPath + ".vtm"));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SaveSafetyTest, ANewProjectNeverKeepsTheTemplatesRuns) {
    // The template: the default project with a run and a trial weight in it.
    g.ProjectPath = g.DefaultProjectPath();
    g.Log.Runs[0].Speed = 1780;
    g.Log.Runs[0].Amp1x[1] = 0.5f;
    g.Log.Planes[0].WeightMag[0] = 3;
    ASSERT_TRUE(files.SaveProject(kAllParts));

    // Count the steps of a new project made from it, then fail each in turn.
    int steps = 0;
    {
        test::FailingFileSystem counting;
        ProjectFiles countingFiles(g, counting, messages, clock);
        QuietView view;
        g.ProjectPath = folder / "counted";
        ProjectOpener(countingFiles, view).OpenProject(true);
        steps = counting.steps;
    }
    ASSERT_GT(steps, 0);
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const std::string project = folder / ("new" + std::to_string(k));
        test::FailingFileSystem failing(k);
        ProjectFiles failingFiles(g, failing, messages, clock);
        QuietView view;
        g.ProjectPath = project;
        ProjectOpener(failingFiles, view).OpenProject(true);
        if (!fs.Exists(project + ".vtm")) continue;
        GlobalValues opened;
        opened.ProjectPath = project;
        ProjectFiles reader(opened, fs, messages, clock);
        ASSERT_EQ(reader.ReadProject(kAllParts), ReadResult::Read);
        EXPECT_EQ(opened.Log.Runs[0].Speed, 0);
        EXPECT_EQ(opened.Log.Runs[0].Amp1x[1], 0);
        EXPECT_EQ(opened.Log.Planes[0].WeightMag[0], 0);
    }
}

// A saver that waited for the lock while another renamed its new file into place must lock the
// new file, not the one the name no longer names: else two savers would write at once.
TEST_F(SaveSafetyTest, ASaverThatWaitedLocksTheFileTheNameNamesNow) {
    const std::string path = folder / "job.vtm";
    std::ofstream(path) << "first";
    const int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    PosixFileSystem waiting;
    FileSystem::Handle handle = -1;
    FsStatus status;
    std::thread saver([&] { status = waiting.Lock(path, handle); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it waits on the old file
    std::ofstream(folder / "job.new") << "second";
    std::filesystem::rename(folder / "job.new", path);
    ::close(holder);  // the first saver is done
    saver.join();

    ASSERT_TRUE(status.Ok());
    struct stat held {
    }, named{};
    ASSERT_EQ(::fstat(handle, &held), 0);
    ASSERT_EQ(::stat(path.c_str(), &named), 0);
    EXPECT_EQ(held.st_ino, named.st_ino);
    waiting.Unlock(handle);
}

}  // namespace
}  // namespace veltrim
