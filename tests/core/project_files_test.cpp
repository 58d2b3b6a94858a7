// Saving and reading a project: positions of the parts, bytes kept, stamps, the recent list.

#include "core/project_files.h"

#include <gtest/gtest.h>

#include "core/files_fixture.h"
#include "core/layout_bytes.h"
#include "core/record_codec.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

using test::At;

// Saves a project into a scratch folder and checks the result from both sides: raw bytes read at
// fixed offsets of the file, and the values that come back through the readers. The fixture starts
// each test with a new project at the path "job", which the saves extend to job.vtm for the
// project and job.vtmp for the window layout. Tests change the shared values, save or read one
// part, and compare. Because memory and file are altered separately, a part that was written or
// read without being asked for shows up as a difference.
class ProjectFilesTest : public test::FilesFixture {
  protected:
    ProjectFilesTest() {
        g.ProjectPath = folder / "job";
        g.MakeNewProject();
        g.ResizeBuffers(messages);
    }
};

// Time blocks start at byte 24576 and take 65536 bytes a slot, so slot 3 starts at 24576 + 3 *
// 65536 = 221184. The header stores that position counted from 1, hence 221185.
TEST_F(ProjectFilesTest, ARunInSlotThreeStoresItsTimeBlockAfterTheOthers) {
    g.Log.CurrentRun = 3;
    // Each sample holds its own index, so a value read from the file tells which element landed
    // there.
    for (std::size_t i = 0; i < g.TimeBlock.size(); ++i) g.TimeBlock[i] = float(i);
    ASSERT_TRUE(files.SaveProject(kAllParts));

    EXPECT_EQ(g.Log.RunHeaders[3].TimeBlockLen, 65536);
    EXPECT_EQ(g.Log.RunHeaders[3].TimeBlockPos, 221185);
    const std::vector<uint8_t> b = test::ReadBytes(folder / "job.vtm");
    ASSERT_EQ(b.size(), 286720u);  // the block ends at byte 286719
    EXPECT_EQ(At<float>(b, 221184), 0.0f);
    EXPECT_EQ(At<float>(b, 221184 + 2048 * 4), 2048.0f);  // channel 2 follows channel 1
    EXPECT_EQ(At<float>(b, 286716), 16383.0f);
    // The run log starts at 8192 with 12 bytes before its 76-byte run headers; the position sits
    // 28 bytes into header 3.
    EXPECT_EQ(At<int32_t>(b, 8192 + 12 + 3 * 76 + 28), 221185);
    EXPECT_EQ(At<int16_t>(b, 0), 4);
    EXPECT_EQ(At<double>(b, 6), clock.now);
}

TEST_F(ProjectFilesTest, SavingOnePartKeepsEveryOtherByte) {
    g.Log.CurrentRun = 1;
    ASSERT_TRUE(files.SaveProject(kAllParts));
    std::vector<uint8_t> before = test::ReadBytes(folder / "job.vtm");
    before[7000] = 0x5A;  // a byte in the gap before the run log
    test::WriteBytes(folder / "job.vtm", before);

    // Slot 0 lies before slot 1, so this save rewrites earlier bytes and the file keeps its
    // length. The new channel name stays in memory only until the setup part is saved below.
    g.Log.CurrentRun = 0;
    g.Log.Runs[0].Amp1x[1] = 0.25f;
    g.Setup.Channels.ChannelName[1].Assign("Outboard");
    ASSERT_TRUE(files.SaveProject(kRunLogPart));
    std::vector<uint8_t> after = test::ReadBytes(folder / "job.vtm");
    ASSERT_EQ(after.size(), before.size());
    const std::size_t setupEnd = std::size_t(ProjectSetupSize(g.Setup));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + setupEnd, after.begin()))
        << "the first record must not change";
    EXPECT_EQ(after[7000], 0x5A);
    // Run 0 follows the 16 headers: 12 + 16 * 76 = 1228 bytes into the run log.
    EXPECT_EQ(At<float>(after, 8192 + 1228 + 8), 0.25f);
    // The time block of slot 1 survives a save of slot 0.
    EXPECT_TRUE(
        std::equal(before.begin() + 24576 + 65536, before.end(), after.begin() + 24576 + 65536));

    ASSERT_TRUE(files.SaveProject(kSetupPart));
    const std::vector<uint8_t> last = test::ReadBytes(folder / "job.vtm");
    EXPECT_TRUE(std::equal(last.begin() + 7000, last.end(), after.begin() + 7000));
    EXPECT_EQ(test::TextAt(last, 46, 8), "Outboard");
}

TEST_F(ProjectFilesTest, ReadProjectTakesOnlyThePartAskedFor) {
    g.Setup.Channels.ChannelName[1].Assign("Saved");
    g.Log.Runs[2].Speed = 1500.0f;
    ASSERT_TRUE(files.SaveProject(kAllParts));
    g.Setup.Channels.ChannelName[1].Assign("Unsaved");
    g.Log.Runs[2].Speed = 0.0f;

    EXPECT_EQ(files.ReadProject(kRunLogPart), ReadResult::Read);
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Unsaved");
    EXPECT_EQ(g.Log.Runs[2].Speed, 1500.0f);
    EXPECT_EQ(files.ReadProject(kSetupPart), ReadResult::Read);
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Saved");
    g.ProjectPath = folder / "none";
    EXPECT_EQ(files.ReadProject(kAllParts), ReadResult::Missing);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ProjectFilesTest, NothingIsWrittenWhileShuttingDown) {
    g.ShuttingDown = kTrue;
    // Saves report success while shutting down although they write nothing, so callers see no
    // failure.
    EXPECT_TRUE(files.SaveProject(kAllParts));
    EXPECT_TRUE(files.SaveSettings());
    files.PushRecentProject();
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(ProjectFilesTest, UnitLabelsTooLongForTheFileAreNotSaved) {
    ASSERT_TRUE(files.SaveProject(kAllParts));
    const std::vector<uint8_t> before = test::ReadBytes(folder / "job.vtm");
    // The setup record must end by byte 8192, where the run log starts; a label of 3000 bytes
    // would push it past that.
    g.Setup.Channels.Units[3] = std::string(3000, 'u');
    EXPECT_FALSE(files.SaveProject(kAllParts));
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), before);
}

// A project opened again moves to the front instead of being listed twice; the entries that
// stood before it move down one, those after it stay.
TEST_F(ProjectFilesTest, PushRecentProjectShiftsTheListAndListsEachProjectOnce) {
    // After "/p/e" the list is e d c b a. The next "/p/c" makes it c e d b a, and the last one,
    // already in front, changes nothing.
    const char* paths[] = {"/p/a", "/p/b", "/p/c", "/p/d", "/p/e", "/p/c", "/p/c"};
    for (const char* path : paths) {
        g.ProjectPath = path;
        files.PushRecentProject();
    }
    AppSettings stored;
    ASSERT_EQ(DecodeAppSettings(test::ReadBytes(folder / "VELTRIM.ini"), stored), "");
    const std::vector<std::string> expected = {"/p/c", "/p/e", "/p/d", "/p/b", "/p/a"};
    for (int i = 0; i < kRecentProjects; ++i) {
        EXPECT_EQ(stored.RecentProjects[i].Trimmed(), expected[i]);
    }
    EXPECT_EQ(stored.Stamp.Major, 4);
    EXPECT_EQ(stored.Stamp.SavedAt, clock.now);
}

TEST_F(ProjectFilesTest, LayoutReadsBackAndAMissingOneGivesTheDefaults) {
    g.Layout.PlotWindowCount = 3;
    g.Layout.PlotTop[2] = 1234;
    ASSERT_TRUE(files.SaveLayout());
    g.Layout = WindowLayout{};
    EXPECT_EQ(files.ReadLayout(), ReadResult::Read);
    EXPECT_EQ(g.Layout.PlotWindowCount, 3);
    EXPECT_EQ(g.Layout.PlotTop[2], 1234);
    g.ProjectPath = folder / "other";
    EXPECT_EQ(files.ReadLayout(), ReadResult::Missing);
    EXPECT_EQ(g.Layout, DefaultWindowLayout());

    // One byte short is enough for a refusal, which reports the file by name and leaves it
    // unchanged.
    std::vector<uint8_t> cut = test::ReadBytes(folder / "job.vtmp");
    cut.pop_back();
    test::WriteBytes(folder / "other.vtmp", cut);
    EXPECT_EQ(files.ReadLayout(), ReadResult::Refused);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(folder / "other.vtmp"), std::string::npos);
    EXPECT_EQ(g.Layout, DefaultWindowLayout());
    EXPECT_EQ(test::ReadBytes(folder / "other.vtmp"), cut);
}

}  // namespace
}  // namespace veltrim
