// The settings file in its current form and in the two older ones.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files_fixture.h"
#include "core/layout_bytes.h"
#include "core/project_files.h"
#include "core/record_codec.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

using test::Put;

// Each test plants bytes at the settings path or lets the program write them, calls ReadSettings,
// then checks three things apart: the result code, the values in g, and what is left on disk.
class SettingsTest : public test::FilesFixture {
  protected:
    // Tests plant their input here, so this has to be the path ReadSettings opens; otherwise the
    // reads would come back as Missing.
    std::string SettingsFile() const { return folder / "VELTRIM.ini"; }
};

TEST_F(SettingsTest, TheProgramReadsItsOwnSettingsBack) {
    g.Settings.RecentProjects[0].Assign("/jobs/pump");
    g.Settings.RecentProjects[3].Assign("/jobs/fan");
    ASSERT_TRUE(files.SaveSettings());
    // Copied after the save, so anything the save itself changes in g.Settings is part of the
    // comparison. The reset that follows makes sure the values can only come from the file.
    const AppSettings saved = g.Settings;
    g.Settings = AppSettings{};
    EXPECT_EQ(files.ReadSettings(), ReadResult::Read);
    EXPECT_EQ(g.Settings, saved);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SettingsTest, AMissingFileLeavesTheRecentListBlank) {
    // A leftover entry is set first because a fresh list is blank anyway. Without it the test
    // could not tell clearing from doing nothing.
    g.Settings.RecentProjects[2].Assign("/left/over");
    EXPECT_EQ(files.ReadSettings(), ReadResult::Missing);
    for (const auto& recent : g.Settings.RecentProjects) EXPECT_EQ(recent.Trimmed(), "");
}

// The generation that kept the window layout: Major 3, Minor 1 is current only from Revision 3.
std::vector<uint8_t> LayoutGenerationFile(int16_t revision, const std::string& lastProject) {
    WindowLayout layout = DefaultWindowLayout();
    // The revision is the only part of the stamp that varies: 2 makes a file of this generation, 3
    // claims the current one while the bytes stay those of a layout.
    layout.Stamp = {3, 1, revision, 40000.0};
    layout.PlotWindowCount = 2;
    // The colours, Reserved5 and ControlWidth get values the reader is expected to replace, while
    // the window count of 2 is expected to survive.
    layout.Colours = {7, 7, 7};
    layout.Reserved5.fill(5);
    layout.ControlWidth = 5;
    layout.LastProjectPath.Assign(lastProject);
    return EncodeWindowLayout(layout);
}

TEST_F(SettingsTest, Version301Revision2IsTheLayoutGeneration) {
    const std::string old = folder / "oldjob";
    test::WriteBytes(old + ".vtm", {0});  // the layout goes beside a project there is
    test::WriteBytes(SettingsFile(), LayoutGenerationFile(2, old));
    EXPECT_EQ(files.ReadSettings(), ReadResult::Read);
    EXPECT_EQ(g.ProjectPath, old);
    // The layout generation holds one last project rather than a list, so it becomes the first
    // recent entry and the others are blank.
    EXPECT_EQ(g.Settings.RecentProjects[0].Trimmed(), old);
    for (int i = 1; i < kRecentProjects; ++i) EXPECT_EQ(g.Settings.RecentProjects[i].Trimmed(), "");
    EXPECT_EQ(g.Layout.PlotWindowCount, 2);
    EXPECT_EQ(g.Layout.Colours, (std::array<int32_t, 3>{0xC0FFFF, 0xFFFF00, 0xFFFFFF}));
    EXPECT_EQ(g.Layout.Reserved5, (std::array<int32_t, 5>{}));
    EXPECT_EQ(g.Layout.ControlWidth, 0);

    // Decoded from the file beside the project, not from g, to show that the corrected layout also
    // reached the disk. The decoder returns an empty string when it succeeds.
    WindowLayout written;
    ASSERT_EQ(DecodeWindowLayout(test::ReadBytes(old + ".vtmp"), written), "");
    EXPECT_EQ(written.PlotWindowCount, 2);
    EXPECT_EQ(written.Colours[2], 0xFFFFFF);
}

TEST_F(SettingsTest, ALayoutGenerationPathThatIsNoPathGivesTheDefaultProject) {
    // A useless path does not make the file refused: the read still succeeds and only the project
    // falls back to the default.
    test::WriteBytes(SettingsFile(), LayoutGenerationFile(2, "1 garbage"));
    EXPECT_EQ(files.ReadSettings(), ReadResult::Read);
    EXPECT_EQ(g.ProjectPath, folder / "VELTRIM");
    EXPECT_FALSE(fs.Exists(folder / "VELTRIM.vtmp"));  // no default project yet to put it beside
}

// An old file's last project may name any folder; without a project there nothing is written.
TEST_F(SettingsTest, TheLayoutGenerationWritesNoLayoutWhereThereIsNoProject) {
    const std::string elsewhere = folder / "elsewhere/job";
    // The folder has to exist, so that a layout could be written into it and is_empty has
    // something to inspect; it throws for a missing path.
    std::filesystem::create_directory(folder / "elsewhere");
    test::WriteBytes(SettingsFile(), LayoutGenerationFile(2, elsewhere));
    EXPECT_EQ(files.ReadSettings(), ReadResult::Read);
    EXPECT_EQ(g.ProjectPath, elsewhere);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "elsewhere"));
}

TEST_F(SettingsTest, Version301Revision3IsTheCurrentGeneration) {
    AppSettings settings;
    settings.Stamp = {3, 1, 3, 40000.0};
    settings.RecentProjects[1].Assign("/jobs/second");
    test::WriteBytes(SettingsFile(), EncodeAppSettings(settings));
    EXPECT_EQ(files.ReadSettings(), ReadResult::Read);
    EXPECT_EQ(g.Settings.RecentProjects[1].Trimmed(), "/jobs/second");
    // A current-generation stamp on a file of the layout's length is refused, not misread.
    test::WriteBytes(SettingsFile(), LayoutGenerationFile(3, "/jobs/x"));
    // The entry from the read before is still there: a refused file leaves the list as it was,
    // whereas a missing file blanks it.
    EXPECT_EQ(files.ReadSettings(), ReadResult::Refused);
    EXPECT_EQ(g.Settings.RecentProjects[1].Trimmed(), "/jobs/second");
}

// Builds a header of four 16-bit numbers, 8 bytes, then each path as a 16-bit length and its
// characters with no terminator. "/a/one" takes 2 + 6 = 8 bytes and an empty path 2. Readable
// files here list five paths; passing fewer makes a truncated one.
std::vector<uint8_t> OldestGenerationFile(const std::vector<std::string>& paths) {
    std::vector<uint8_t> bytes;
    Put<int16_t>(bytes, 0, 10);  // 10 * 100 + 1 is above 1000
    Put<int16_t>(bytes, 2, 1);
    Put<int16_t>(bytes, 4, 0);
    Put<int16_t>(bytes, 6, 0);
    for (const std::string& path : paths) {
        // The offset is the current end of the vector, so each length is appended. The cast holds
        // lengths up to 65535; a longer path would get a wrong length.
        Put<uint16_t>(bytes, bytes.size(), uint16_t(path.size()));
        bytes.insert(bytes.end(), path.begin(), path.end());
    }
    return bytes;
}

TEST_F(SettingsTest, TheOldestGenerationIsConvertedToTheCurrentOne) {
    test::WriteBytes(SettingsFile(), OldestGenerationFile({"/a/one", "/a/two", "", "/a/four", ""}));
    EXPECT_EQ(files.ReadSettings(), ReadResult::Read);
    EXPECT_EQ(g.Settings.RecentProjects[0].Trimmed(), "/a/one");
    EXPECT_EQ(g.Settings.RecentProjects[3].Trimmed(), "/a/four");
    // Reading also rewrites the file, so the same path now has to decode as current settings.
    // "/a/four" staying at index 3 shows that the blank before it kept its place.
    AppSettings rewritten;
    ASSERT_EQ(DecodeAppSettings(test::ReadBytes(SettingsFile()), rewritten), "");
    EXPECT_EQ(rewritten.RecentProjects[1].Trimmed(), "/a/two");
}

// A file written by programs that listed a project at every start: each project once, in the
// order of its first entry, blanks kept where they stood and the freed entries blank at the end.
TEST_F(SettingsTest, RepeatedRecentProjectsAreDroppedWhenRead) {
    // Both lists need kRecentProjects entries, since the loops below index them up to that count
    // without checking.
    struct Case {
        std::vector<std::string> stored, read;
    };
    // In the second case the later "/a/x" and "/a/y" go and "/a/z" moves from index 3 to 2. In the
    // third, the two blanks do not count as repeats of each other.
    const std::vector<Case> cases = {
        {{"/a/x", "/a/x", "/a/x", "/a/x", "/a/x"}, {"/a/x", "", "", "", ""}},
        {{"/a/x", "/a/y", "/a/x", "/a/z", "/a/y"}, {"/a/x", "/a/y", "/a/z", "", ""}},
        {{"/a/x", "", "/a/y", "", "/a/x"}, {"/a/x", "", "/a/y", "", ""}},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        // Version 4.0 is read as the current generation too, not just 3.1 from revision 3.
        settings.Stamp = {4, 0, 0, 45000.0};
        for (int i = 0; i < kRecentProjects; ++i) settings.RecentProjects[i].Assign(c.stored[i]);
        test::WriteBytes(SettingsFile(), EncodeAppSettings(settings));
        ASSERT_EQ(files.ReadSettings(), ReadResult::Read);
        for (int i = 0; i < kRecentProjects; ++i) {
            EXPECT_EQ(g.Settings.RecentProjects[i].Trimmed(), c.read[i]) << c.stored[1] << i;
        }
    }
    // Conversion from the oldest form drops repeats as well: "/a/two" moves up from index 2 to 1.
    test::WriteBytes(SettingsFile(), OldestGenerationFile({"/a/one", "/a/one", "/a/two", "", ""}));
    ASSERT_EQ(files.ReadSettings(), ReadResult::Read);
    EXPECT_EQ(g.Settings.RecentProjects[1].Trimmed(), "/a/two");
    EXPECT_EQ(g.Settings.RecentProjects[2].Trimmed(), "");
}

// A program that opened its project read-only lists it in its own menu but leaves the settings
// file to the program that holds the project.
TEST_F(SettingsTest, AReadOnlyProgramSavesNoSettings) {
    g.ProjectPath = "/jobs/first";
    files.PushRecentProject();
    // Taken after the writable push and before SetReadOnly, so equal bytes at the end show that
    // the second push left the file alone.
    const std::vector<uint8_t> before = test::ReadBytes(SettingsFile());
    files.SetReadOnly("Veltrim (process 4242) has it open.");
    g.ProjectPath = "/jobs/second";
    files.PushRecentProject();
    EXPECT_EQ(g.Settings.RecentProjects[0].Trimmed(), "/jobs/second");
    EXPECT_EQ(g.Settings.RecentProjects[1].Trimmed(), "/jobs/first");
    EXPECT_EQ(test::ReadBytes(SettingsFile()), before);
}

// An empty first entry stops the conversion although "/a/two" follows it. The result is still
// Read, but neither the list in memory nor the file changes.
TEST_F(SettingsTest, TheOldestGenerationWithAnEmptyFirstEntryChangesNothing) {
    const std::vector<uint8_t> bytes = OldestGenerationFile({"", "/a/two", "", "", ""});
    test::WriteBytes(SettingsFile(), bytes);
    g.Settings.RecentProjects[0].Assign("/kept");
    EXPECT_EQ(files.ReadSettings(), ReadResult::Read);
    EXPECT_EQ(g.Settings.RecentProjects[0].Trimmed(), "/kept");
    EXPECT_EQ(test::ReadBytes(SettingsFile()), bytes);
}

TEST_F(SettingsTest, DamagedFilesAreRefusedAndLeftAlone) {
    // Two paths where five are expected: 8 bytes of header and 8 for each path, so the data ends
    // after 24 bytes, where the third length should begin.
    std::vector<uint8_t> truncatedOldest = OldestGenerationFile({"/a/one", "/a/two"});
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        {4, 0, 0},
        truncatedOldest,
        std::vector<uint8_t>(1416, 0) /* version 0.0: layout generation, wrong length */};
    for (const auto& bytes : damaged) {
        test::WriteBytes(SettingsFile(), bytes);
        // Messages and the kept entry are set afresh for each file, so that exactly one message,
        // naming the settings file, can be expected every time.
        messages.texts.clear();
        g.Settings.RecentProjects[0].Assign("/kept");
        EXPECT_EQ(files.ReadSettings(), ReadResult::Refused) << bytes.size();
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_NE(messages.texts[0].find(SettingsFile()), std::string::npos);
        EXPECT_EQ(g.Settings.RecentProjects[0].Trimmed(), "/kept");
        EXPECT_EQ(test::ReadBytes(SettingsFile()), bytes);
    }
}

}  // namespace
}  // namespace veltrim

namespace veltrim {
namespace {

// Only the start of a file larger than any record is read; the refusal still names its size.
TEST_F(SettingsTest, AnOversizedFileIsRefusedWithItsOwnSize) {
    AppSettings current;
    current.Stamp = {3, 1, 3, 40000.0};
    std::vector<uint8_t> settings = EncodeAppSettings(current);
    // The record at the start is valid and current, so the length alone is the reason for refusal.
    // The same goes for the layout below.
    settings.resize(400000, 0);
    test::WriteBytes(SettingsFile(), settings);
    EXPECT_EQ(files.ReadSettings(), ReadResult::Refused);
    std::vector<uint8_t> layout = EncodeWindowLayout(DefaultWindowLayout());
    layout.resize(5000, 0);
    test::WriteBytes(files.LayoutFile(), layout);
    EXPECT_EQ(files.ReadLayout(), ReadResult::Refused);
    // One message per refused read, in the order of the reads: settings first, then layout.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_NE(messages.texts[0].find("The file has 400000 bytes; a settings file has " +
                                     std::to_string(kAppSettingsBytes) + "."),
              std::string::npos);
    // The layout size is written out here, while the settings size comes from its constant, so a
    // change to the layout record's length has to be made here too.
    EXPECT_NE(messages.texts[1].find("The file has 5000 bytes; a window layout file has 807."),
              std::string::npos);
}

}  // namespace
}  // namespace veltrim
