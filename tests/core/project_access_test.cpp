// Opening a project that another program holds: the operator chooses read-only or not at all, a
// read-only project refuses every save, and the program holds the project it has open.

#include "core/project_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/files_fixture.h"
#include "core/project_open.h"

namespace veltrim {
namespace {

using std::chrono::milliseconds;

// Drives ProjectOpener against real files in the fixture's folder while a second ProjectHold plays
// the other program. A test writes a project to disk, lets that hold take its .vtm path or leaves
// it free, then opens it through g.ProjectPath. The outcome is checked from several sides: the
// recorded questions, the caption, the read-only state, the messages and the bytes on disk.
// Questions and messages pile up within a test, so the order of its steps matters.
struct CaptionView : ProjectView {
    void SetCaption(const std::string& text) override { caption = text; }
    void SetStatus(const std::string&) override {}
    void Repaint() override {}
    void ReopenWindows() override {}
    void RebuildRecentMenu() override {}
    void RebuildStepGrid() override {}
    std::string caption;
};

class ProjectAccessTest : public test::FilesFixture {
  protected:
    // The body runs after the members below are built, so confirmation already exists when the
    // opener is given it; its starting answer is yes.
    ProjectAccessTest() { opener.Access().SetConfirmation(confirmation); }

    // A project on disk with a recognisable channel name.
    void WriteProject(const std::string& path, const std::string& name) {
        GlobalValues other;
        other.MakeNewProject();
        other.ProjectPath = path;
        other.Setup.Channels.ChannelName[1].Assign(name);
        other.ResizeBuffers(messages);
        ProjectFiles writer(other, fs, messages, clock);
        ASSERT_TRUE(writer.SaveProject(kAllParts));
    }
    // Carries this test process's own id: the refusals below show that two ProjectHold objects
    // exclude each other even inside one process.
    ProjectHolder Elsewhere() { return ProjectHolder::Self("Veltrim", clock); }
    bool Open(const std::string& path) {
        g.ProjectPath = path;
        return opener.OpenProject(false);
    }

    test::RecordingConfirmation confirmation{true};
    CaptionView view;
    ProjectOpener opener{files, view};
    const std::string pump = folder / "pump";
};

TEST_F(ProjectAccessTest, AProjectHeldElsewhereOpensReadOnlyAndRefusesEverySave) {
    WriteProject(pump, "Held");
    ProjectHold elsewhere;
    ASSERT_EQ(elsewhere.Take(pump + ".vtm", Elsewhere(), milliseconds(0)),
              ProjectHold::Outcome::Taken);
    const std::vector<uint8_t> before = test::ReadBytes(pump + ".vtm");
    const std::string who = Elsewhere().Describe();

    ASSERT_TRUE(Open(pump));
    ASSERT_EQ(confirmation.questions.size(), 1u);
    EXPECT_EQ(confirmation.questions[0],
              "The project " + pump + ".vtm is open in " + who +
                  ".\n\nOpen it read-only? Acquisition, solutions and reports work, but nothing "
                  "can be saved to the project.\nNo: the project is not opened.");
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Held");
    EXPECT_TRUE(files.ReadOnly());
    EXPECT_EQ(view.caption, "Veltrim v.4.0.0   " + pump + " (read-only)");

    // Drops whatever opening reported, so that the count of three below belongs to the saves.
    messages.texts.clear();
    // An edit in memory that a save would write to the run log; equal bytes at the end show that
    // it did not reach the file.
    g.Log.Runs[1].Speed = 1780;
    for (int part : {kAllParts, kSetupPart, kRunLogPart}) EXPECT_FALSE(files.SaveProject(part));
    EXPECT_FALSE(files.SaveLayout());
    ASSERT_EQ(messages.texts.size(), 3u);  // one per project save; the layout stays the holder's
    EXPECT_EQ(messages.texts[0], "Unable to save " + pump +
                                     ".vtm.\nThe project was opened read-only: " + who +
                                     " has it open. To save changes, open it again once that "
                                     "program has closed it.");
    EXPECT_EQ(test::ReadBytes(pump + ".vtm"), before);
    EXPECT_FALSE(fs.Exists(pump + ".vtmp"));
    EXPECT_TRUE(elsewhere.Held());
}

TEST_F(ProjectAccessTest, NotOpeningAHeldProjectKeepsTheOpenOneAndItsHold) {
    WriteProject(pump, "Held");
    const std::string fan = folder / "fan";
    WriteProject(fan, "Mine");
    ASSERT_TRUE(Open(fan));
    ProjectHold elsewhere;
    ASSERT_EQ(elsewhere.Take(pump + ".vtm", Elsewhere(), milliseconds(0)),
              ProjectHold::Outcome::Taken);
    const std::vector<uint8_t> before = test::ReadBytes(pump + ".vtm");

    // From here the operator's answer is no. Opening fan asked nothing, so the one question
    // counted below is about pump.
    confirmation.answer = false;
    EXPECT_FALSE(Open(pump));
    EXPECT_EQ(confirmation.questions.size(), 1u);
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Mine");
    EXPECT_FALSE(files.ReadOnly());
    EXPECT_EQ(test::ReadBytes(pump + ".vtm"), before);
    ProjectHold other;
    // The refusal shows that the opener still holds fan: the open project must not be let go
    // before the next one is accepted.
    EXPECT_EQ(other.Take(fan + ".vtm", Elsewhere(), milliseconds(0)),
              ProjectHold::Outcome::HeldElsewhere);
}

TEST_F(ProjectAccessTest, TheOpenProjectIsHeldUntilAnotherIsOpened) {
    WriteProject(pump, "Pump");
    ASSERT_TRUE(Open(pump));
    EXPECT_TRUE(confirmation.questions.empty());
    EXPECT_EQ(view.caption, "Veltrim v.4.0.0   " + pump);
    ProjectHold other;
    EXPECT_EQ(other.Take(pump + ".vtm", Elsewhere(), milliseconds(0)),
              ProjectHold::Outcome::HeldElsewhere);
    EXPECT_EQ(other.Holder().program, "Veltrim");

    // Opening the same project again keeps its hold, and nothing is asked.
    ASSERT_TRUE(Open(pump));
    EXPECT_TRUE(confirmation.questions.empty());

    ASSERT_TRUE(Open(folder / "fan"));  // a new one, made from the defaults
    // Opening fan has let go of pump, so the hold that was turned away before succeeds now.
    EXPECT_EQ(other.Take(pump + ".vtm", Elsewhere(), milliseconds(0)), ProjectHold::Outcome::Taken);
    opener.Access().Release();
    EXPECT_FALSE(std::filesystem::exists(folder / "fan.vtm.lock"));
}

// Leaving a project for one that opens read-only lets go of the first: the program no longer has
// it open, so another may take it.
TEST_F(ProjectAccessTest, OpeningAnotherProjectReadOnlyLetsGoOfTheOneBefore) {
    WriteProject(pump, "Pump");
    const std::string fan = folder / "fan";
    WriteProject(fan, "Fan");
    ASSERT_TRUE(Open(fan));
    EXPECT_FALSE(files.ReadOnly());
    ProjectHold elsewhere;
    ASSERT_EQ(elsewhere.Take(pump + ".vtm", Elsewhere(), milliseconds(0)),
              ProjectHold::Outcome::Taken);

    ASSERT_TRUE(Open(pump));  // held elsewhere: read-only, as the operator answers
    EXPECT_TRUE(files.ReadOnly());
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Pump");
    ProjectHold other;
    EXPECT_EQ(other.Take(fan + ".vtm", Elsewhere(), milliseconds(0)), ProjectHold::Outcome::Taken);
    EXPECT_TRUE(elsewhere.Held());
}

// Where no lock can be made, nothing could be saved either: the project opens read-only and says
// why.
TEST_F(ProjectAccessTest, AProjectThatCannotBeLockedOpensReadOnly) {
    WriteProject(pump, "Pump");
    std::filesystem::create_directory(pump + ".vtm.lock");
    ASSERT_TRUE(Open(pump));
    EXPECT_TRUE(files.ReadOnly());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("Unable to lock " + pump + ".vtm for writing.\n", 0), 0u);
    EXPECT_NE(messages.texts[0].find("The project opens read-only."), std::string::npos);
    EXPECT_FALSE(files.SaveProject(kAllParts));
    // Both say why: the lock file, named, is a folder.
    const std::string why = "The lock file " + pump + ".vtm.lock is a folder.";
    EXPECT_EQ(messages.texts[0], "Unable to lock " + pump + ".vtm for writing.\n" + why +
                                     "\nThe project opens read-only.");
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[1], "Unable to save " + pump +
                                     ".vtm.\nThe project was opened read-only: it could not be "
                                     "locked for writing. " +
                                     why);
}

// A project file its owner made read-only opens read-only and holds nobody; its saves are refused
// with the reason, and the file stays as it was.
TEST_F(ProjectAccessTest, AProjectFileMadeReadOnlyOpensReadOnly) {
    WriteProject(pump, "Pump");
    ::chmod((pump + ".vtm").c_str(), 0444);
    const std::vector<uint8_t> before = test::ReadBytes(pump + ".vtm");
    ASSERT_TRUE(Open(pump));
    EXPECT_TRUE(files.ReadOnly());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(std::filesystem::exists(pump + ".vtm.lock"));
    EXPECT_FALSE(files.SaveProject(kAllParts));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Unable to save " + pump +
                                     ".vtm.\nThe project was opened read-only: its file is "
                                     "read-only. To save changes, make the file writable and open "
                                     "it again.");
    EXPECT_EQ(test::ReadBytes(pump + ".vtm"), before);

    // Made writable again, it opens for writing.
    ::chmod((pump + ".vtm").c_str(), 0644);
    ASSERT_TRUE(Open(pump));
    EXPECT_FALSE(files.ReadOnly());
    EXPECT_TRUE(std::filesystem::exists(pump + ".vtm.lock"));
}

}  // namespace
}  // namespace veltrim
