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

// A save killed before its rename leaves its temporary file behind. The next save in that folder
// removes those over an hour old, and only the program's own: named as it names them, plain
// files, in the folder of the file saved.
TEST_F(SaveSafetyTest, ASaveRemovesTemporaryFilesOfKilledSavesOlderThanAnHour) {
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;
    fs::create_directory(folder / "other");
    fs::create_directory(folder / ".veltrim-cccccccccccc.saving");
    const struct {
        std::string name;
        std::chrono::minutes age;
        bool removed;
    } files_[] = {
        {".veltrim-0123456789ab.saving", 120min, true},
        {".veltrim-ffffffffffff.saving", 61min, true},
        {".veltrim-000000000000.saving", 59min, false},   // a save may still be writing it
        {".veltrim-0123456789AB.saving", 120min, false},  // not a name the program makes
        {".veltrim-0123456789a.saving", 120min, false},
        {".veltrim-0123456789abc.saving", 120min, false},
        {".veltrim-0123456789ab.saving~", 120min, false},
        {"veltrim-0123456789ab.saving", 120min, false},
        {"notes.saving", 120min, false},
        {"other/.veltrim-0123456789ab.saving", 120min, false},  // another folder's
    };
    const auto now = fs::file_time_type::clock::now();
    for (const auto& f : files_) {
        test::WriteBytes(folder / f.name, {1, 2, 3});
        fs::last_write_time(folder / f.name, now - f.age);
    }
    // A link named as a temporary file, to an old file of the operator's: neither goes.
    test::WriteBytes(folder / "kept.dat", {4});
    fs::last_write_time(folder / "kept.dat", now - 120min);
    fs::create_symlink("kept.dat", folder / ".veltrim-dddddddddddd.saving");
    fs::last_write_time(folder / ".veltrim-cccccccccccc.saving", now - 120min);

    ASSERT_TRUE(files.SaveProject(kAllParts));
    for (const auto& f : files_) {
        EXPECT_EQ(fs::exists(folder / f.name), !f.removed) << f.name;
    }
    EXPECT_TRUE(fs::is_symlink(folder / ".veltrim-dddddddddddd.saving"));
    EXPECT_TRUE(fs::exists(folder / "kept.dat"));
    EXPECT_TRUE(fs::is_directory(folder / ".veltrim-cccccccccccc.saving"));
    EXPECT_TRUE(fs::exists(folder / "job.vtm"));
    EXPECT_TRUE(messages.texts.empty());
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
