// Start-up and opening a project: the recent list, the template, the defaults and refused files.

#include "core/project_open.h"

#include <gtest/gtest.h>

#include "core/files_fixture.h"
#include "core/layout_bytes.h"
#include "core/record_codec.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

// Runs ProjectOpener against prepared folders and checks which project ends up in g and what
// reaches the disk. StartUp takes the first recent path from VELTRIM.ini and falls back on the
// project VELTRIM when there is none or when that project is missing or refused; OpenProject works
// on the path already in g.ProjectPath. The helpers write projects through a GlobalValues of their
// own, so the values found in g show what the opener loaded. The host records captions, statuses
// and rebuilds.
struct RecordingHost : ProjectView {
    void SetCaption(const std::string& text) override { captions.push_back(text); }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void Repaint() override {}
    void ReopenWindows() override { ++reopened; }
    void RebuildRecentMenu() override { ++menusRebuilt; }
    void RebuildStepGrid() override {}
    std::vector<std::string> captions, statuses;
    int reopened = 0, menusRebuilt = 0;
};

class ProjectOpenTest : public test::FilesFixture {
  protected:
    // Writes a project with a recognisable channel name and one stored run.
    void WriteProject(const std::string& path, const std::string& name) {
        GlobalValues other;
        other.MakeNewProject();
        other.ProjectPath = path;
        other.Setup.Channels.ChannelName[1].Assign(name);
        // A run and a weight that a new project must not inherit from its template.
        other.Log.Runs[0].Speed = 1780.0f;
        other.Log.Planes[0].WeightMag[0] = 3.0f;
        other.ResizeBuffers(messages);
        ProjectFiles writer(other, fs, messages, clock);
        ASSERT_TRUE(writer.SaveProject(kAllParts));
    }
    void WriteRecent(const std::string& path) {
        g.Settings.RecentProjects[0].Assign(path);
        ASSERT_TRUE(files.SaveSettings());
        // Emptied again, so that StartUp has to learn the path from VELTRIM.ini.
        g.Settings = AppSettings{};
    }
    void Damage(const std::string& file) {
        std::vector<uint8_t> bytes = test::ReadBytes(file);
        // Offset 10 of the run log is its plane count. The setup record ahead of 8192 stays
        // readable, so the tests also show that a refusal in the second part keeps the first out
        // of g.
        test::Put<int16_t>(bytes, 8192 + 10, 7);  // plane count beyond the response count
        test::WriteBytes(file, bytes);
    }

    RecordingHost host;
    ProjectOpener opener{files, host};
};

TEST_F(ProjectOpenTest, AnEmptyFolderGetsTheDefaultProjectAndSettings) {
    opener.StartUp();
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(g.ProjectPath, folder / "VELTRIM");
    EXPECT_TRUE(fs.Exists(folder / "VELTRIM.vtm"));
    AppSettings settings;
    ASSERT_EQ(DecodeAppSettings(test::ReadBytes(folder / "VELTRIM.ini"), settings), "");
    EXPECT_EQ(settings.RecentProjects[0].Trimmed(), folder / "VELTRIM");
    ASSERT_EQ(host.captions.size(), 2u);
    // Set before a project is known: no path, and two spaces after the name, unlike the caption
    // set on opening.
    EXPECT_EQ(host.captions[0], "Veltrim  v.4.0.0   ");
    EXPECT_EQ(host.captions[1], "Veltrim v.4.0.0   " + folder / "VELTRIM");
    EXPECT_EQ(host.statuses.front(), "Loading " + folder / "VELTRIM" + " ...");
    EXPECT_EQ(host.statuses.back(), "");
    EXPECT_EQ(host.reopened, 1);
    EXPECT_EQ(host.menusRebuilt, 1);
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Acceleration 2");
    // Response channels are numbered from 1, so 2 means the channel at index 1, named above.
    EXPECT_EQ(g.ResponseChannels, std::vector<int16_t>{2});
    EXPECT_EQ(g.TimeBlock.size(), 2048u * 8);
    EXPECT_EQ(g.Log.Stamp.Major, 4);
}

TEST_F(ProjectOpenTest, TheMostRecentProjectIsReopened) {
    WriteProject(folder / "pump", "Pump inboard");
    WriteRecent(folder / "pump");
    opener.StartUp();
    EXPECT_EQ(g.ProjectPath, folder / "pump");
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Pump inboard");
    EXPECT_EQ(g.Log.Runs[0].Speed, 1780.0f);
}

TEST_F(ProjectOpenTest, AMissingRecentProjectIsReportedAndTheDefaultOpened) {
    WriteRecent(folder / "gone");
    opener.StartUp();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "VELTRIM file " + folder / "gone" + " Not Found.");
    EXPECT_EQ(g.ProjectPath, folder / "VELTRIM");
}

TEST_F(ProjectOpenTest, ANewProjectIsMadeFromTheTemplateWithoutItsRuns) {
    WriteProject(folder / "VELTRIM", "Template name");
    WindowLayout templateLayout = DefaultWindowLayout();
    templateLayout.PlotWindowCount = 4;
    // The layout is a template too, kept in its own file beside VELTRIM.vtm.
    test::WriteBytes(folder / "VELTRIM.vtmp", EncodeWindowLayout(templateLayout));

    g.ProjectPath = folder / "fan";
    ASSERT_TRUE(opener.OpenProject(true));
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Template name");
    // The template holds 1780 here and a weight of 3: its setup is taken over, its runs and
    // weights are not.
    EXPECT_EQ(g.Log.Runs[0].Speed, 0.0f);
    EXPECT_EQ(g.Log.Planes[0].WeightMag[0], 0.0f);
    EXPECT_EQ(g.Log.Planes[0].KeepTrialWeights, kTrue);
    EXPECT_EQ(g.CurrentStep, 1);
    EXPECT_EQ(g.Layout.PlotWindowCount, 4);
    RunLog stored;
    const std::vector<uint8_t> bytes = test::ReadBytes(folder / "fan.vtm");
    // Checks the stored copy as well: runs cleared in memory alone would come back the next time
    // the project is opened.
    ASSERT_EQ(DecodeRunLog(std::span<const uint8_t>(bytes).subspan(8192), stored), "");
    EXPECT_EQ(stored.Runs[0].Speed, 0.0f);
    EXPECT_TRUE(fs.Exists(folder / "fan.vtmp"));
}

TEST_F(ProjectOpenTest, AnOutOfRangeInputModuleBecomesTheEightChannelModule) {
    WriteProject(folder / "pump", "Pump");
    std::vector<uint8_t> bytes = test::ReadBytes(folder / "pump.vtm");
    // 1775 bytes of other fields and 46 for the default unit labels (eight 2-byte lengths and 30
    // characters) put the module at 1821.
    test::Put<int32_t>(bytes, 1775 + 46, 7);
    test::WriteBytes(folder / "pump.vtm", bytes);
    g.ProjectPath = folder / "pump";
    ASSERT_TRUE(opener.OpenProject(false));
    // An unknown module is replaced on opening and does not make the project refused.
    EXPECT_EQ(g.Setup.Analyzer.InputModule, 0);
}

TEST_F(ProjectOpenTest, ARefusedRecentProjectGivesWayToTheDefaultAndIsLeftAlone) {
    WriteProject(folder / "pump", "Pump");
    WriteProject(folder / "VELTRIM", "Default");
    Damage(folder / "pump.vtm");
    const std::vector<uint8_t> damaged = test::ReadBytes(folder / "pump.vtm");
    WriteRecent(folder / "pump");
    opener.StartUp();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(folder / "pump.vtm"), std::string::npos);
    EXPECT_EQ(g.ProjectPath, folder / "VELTRIM");
    // The setup in pump.vtm was intact, so this name also shows that nothing of the refused
    // project stays in g.
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Default");
    EXPECT_EQ(test::ReadBytes(folder / "pump.vtm"), damaged);
}

TEST_F(ProjectOpenTest, WhenTheDefaultProjectIsRefusedTooTheDefaultsAreUsed) {
    WriteProject(folder / "VELTRIM", "Default");
    Damage(folder / "VELTRIM.vtm");
    const std::vector<uint8_t> damaged = test::ReadBytes(folder / "VELTRIM.vtm");
    // Without a settings file there is no recent path, so the damaged default project is tried
    // straight away.
    opener.StartUp();
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Acceleration 2");
    EXPECT_EQ(g.Log.PlaneCount, 1);
    // The defaults stay in memory; saving them here would overwrite the project that could not be
    // read.
    EXPECT_EQ(test::ReadBytes(folder / "VELTRIM.vtm"), damaged);
    EXPECT_EQ(host.captions.back(), "Veltrim v.4.0.0   " + folder / "VELTRIM");
}

TEST_F(ProjectOpenTest, ARefusedTemplateIsNotCopied) {
    WriteProject(folder / "VELTRIM", "Default");
    Damage(folder / "VELTRIM.vtm");
    g.ProjectPath = folder / "fan";
    ASSERT_TRUE(opener.OpenProject(true));
    EXPECT_EQ(g.Setup.Channels.ChannelName[1].Trimmed(), "Acceleration 2");
    ProjectSetup stored;
    // The whole file is passed: the decoder reads the record at its start and accepts the bytes
    // that follow.
    ASSERT_EQ(DecodeProjectSetup(test::ReadBytes(folder / "fan.vtm"), stored), "");
}

// Each project comes with its own rotor data: read from beside it, and none for a project without.
TEST_F(ProjectOpenTest, RotorDataFollowTheProjectOpened) {
    WriteProject(folder / "fan", "Fan");
    WriteProject(folder / "pump", "Pump");
    RotorData rotor;
    rotor.mass = 120;
    rotor.grade = 2.5;
    rotor.planes = {{150, CorrectionWeightUnit::Gram}};
    RotorDataFile data;
    data.rotor = rotor;
    const std::string text = RotorDataFileText(data);
    test::WriteBytes(folder / "fan.rotor.json", std::vector<uint8_t>(text.begin(), text.end()));

    // The project with rotor data comes first, so that data left over from it would show once pump
    // is open.
    g.ProjectPath = folder / "fan";
    ASSERT_TRUE(opener.OpenProject(false));
    EXPECT_EQ(g.Rotor, data.rotor);
    g.ProjectPath = folder / "pump";
    ASSERT_TRUE(opener.OpenProject(false));
    EXPECT_FALSE(g.Rotor);
    EXPECT_FALSE(fs.Exists(folder / "pump.rotor.json"));
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
}  // namespace veltrim
