// The configuration's working copy: sensitivities in mV/EU while editing, Save's checks, the counts
// it settles and which changes mark the stored runs as no longer fitting.

#include "config/config_working_copy.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/files_fixture.h"
#include "core/record_codec.h"

namespace veltrim {
namespace {

// A new project: channel 1 the tach, channel 2 an accelerometer, one plane.
class WorkingCopyTest : public test::FilesFixture {
  protected:
    // The order matters: the derived channel lists come from the finished setup, the project is
    // stored before any Save is tested, and the copy is taken last so that it starts equal to g.
    WorkingCopyTest() {
        g.MakeNewProject();
        g.RecomputeDerived();
        files.SaveProject(kAllParts);
        copy = MakeWorkingCopy(g);
    }
    // Writes the copy back into g and on to the project files, so later steps in a test see the
    // changed project.
    ConfigSaveResult Save() { return SaveConfiguration(g, copy, files); }
    ConfigWorkingCopy copy;
};

TEST_F(WorkingCopyTest, SensitivitiesAreEditedInMillivoltsPerUnit) {
    // The conversion is 1000 divided by the value, which is its own inverse: 100 becomes 10 on
    // opening, and an edited 50 becomes 20 on saving.
    EXPECT_EQ(SensitivityConverted(100), 10);  // 100 EU per volt is 10 mV per EU
    EXPECT_EQ(SensitivityConverted(-4), -250);
    EXPECT_EQ(SensitivityConverted(0), 0);  // shown as a value the table refuses, never infinite
    g.Setup.Channels.EuPerVolt[1] = 100;
    g.Setup.Channels.EuPerVolt[2] = 0;
    copy = MakeWorkingCopy(g);
    EXPECT_EQ(copy.Channels.EuPerVolt[1], 10);
    EXPECT_EQ(copy.Channels.EuPerVolt[2], 0);
    copy.Channels.EuPerVolt[1] = 50;
    ASSERT_TRUE(Save().saved);
    EXPECT_EQ(g.Setup.Channels.EuPerVolt[1], 20);
}

TEST_F(WorkingCopyTest, TachAndResponseCountsAreChecked) {
    const std::string tachMessage =
        "Invalid Number of Tach Channels\n(No. of Tach Channels must = 1)";
    const std::string responseMessage =
        "Invalid Number of Response Channels\n0 < Response Channels < 7";
    struct Case {
        std::vector<int16_t> types;  // channels 1..8
        std::string message;
    };
    const Case cases[] = {
        {{kTach, kAccelerometer, kTach, kUnused, kUnused, kUnused, kUnused, kUnused}, tachMessage},
        {{kVelocity, kAccelerometer, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused},
         tachMessage},
        {{kTach, kAccelerometer, kVelocity, kXProbe, kYProbe, kZProbe, kAccelerometer, kVelocity},
         responseMessage},
        {{kTach, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused}, responseMessage},
    };
    const GlobalValues before = g;
    // Covers too many tachs, none, seven response channels and none. Six responses are the most
    // allowed, although there are eight channels.
    for (const Case& c : cases) {
        // A refused Save leaves the edits in the copy, so each case overwrites all eight types and
        // nothing remains from the one before.
        for (std::size_t ch = 0; ch < kChannels; ++ch) copy.Channels.ChannelType[ch] = c.types[ch];
        const ConfigSaveResult result = Save();
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(g.Setup, before.Setup);  // nothing reached the project
    }
}

TEST_F(WorkingCopyTest, FewerResponseChannelsClipThePlaneCount) {
    g.SetChannelType(3, kAccelerometer);
    g.Log.PlaneCount = 2;
    g.Log.ResponseCount = 2;
    copy = MakeWorkingCopy(g);
    // Dropping channel 3 leaves one response channel, and Save cuts the two planes down to match
    // it.
    copy.Channels.ChannelType[2] = kUnused;
    ASSERT_TRUE(Save().saved);
    EXPECT_EQ(g.Log.ResponseCount, 1);
    EXPECT_EQ(g.Log.PlaneCount, 1);
    EXPECT_EQ(g.ConfigChanged, kTrue);
    // The list holds channel numbers, not indexes, so the accelerometer at index 1 appears as 2.
    EXPECT_EQ(g.ResponseChannels, std::vector<int16_t>{2});  // the derived lists follow

    copy = MakeWorkingCopy(g);
    copy.Log.PlaneCount = 0;  // a project of no planes could not be opened again
    ASSERT_TRUE(Save().saved);
    EXPECT_EQ(g.Log.PlaneCount, 1);
}

TEST_F(WorkingCopyTest, OnlyChangesThatInvalidateRunsSetConfigChanged) {
    struct Case {
        const char* what;
        std::function<void(ConfigWorkingCopy&)> edit;
        bool changed;
    };
    const Case cases[] = {
        {"name", [](ConfigWorkingCopy& c) { c.Channels.ChannelName[1].Assign("Fan DE"); }, false},
        {"units", [](ConfigWorkingCopy& c) { c.Channels.Units[1] = "mm/s"; }, false},
        {"full scale", [](ConfigWorkingCopy& c) { c.Channels.FullScaleVolts[1] = 5; }, false},
        {"response angle", [](ConfigWorkingCopy& c) { c.Channels.MountAngle[1] += 90; }, true},
        {"tach angle", [](ConfigWorkingCopy& c) { c.Channels.MountAngle[0] += 45; }, true},
        {"tach rotation", [](ConfigWorkingCopy& c) { c.Channels.Rotation[0] ^= 1; }, true},
        {"no planes", [](ConfigWorkingCopy& c) { c.Log.PlaneCount = 0; }, false},  // back to 1
    };
    // The same project runs through all cases, so Save has to settle the flag afresh each time:
    // the last case follows three that set it and still expects kFalse.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        copy = MakeWorkingCopy(g);
        c.edit(copy);
        ASSERT_TRUE(Save().saved);
        EXPECT_EQ(g.ConfigChanged, c.changed ? kTrue : kFalse);
    }
}

TEST_F(WorkingCopyTest, RunsTakenWhileTheDialogWasOpenStay) {
    // The copy has a log of its own, taken before this value was written. Save must therefore not
    // put that whole log back, or the new run would be lost.
    g.Log.Runs[0].Amp1x[1] = 4.5f;  // written by acquisition after the copy was made
    copy.Channels.ChannelName[1].Assign("Motor NDE");
    ASSERT_TRUE(Save().saved);
    EXPECT_EQ(g.Log.Runs[0].Amp1x[1], 4.5f);
    ProjectSetup stored;
    // Decoding the file from disk shows that the edit was stored and not just placed in memory. An
    // empty text from the decoder means success.
    ASSERT_EQ(DecodeProjectSetup(test::ReadBytes(g.ProjectPath + ".vtm"), stored), "");
    EXPECT_EQ(stored.Channels.ChannelName[1].Trimmed(), "Motor NDE");
}

}  // namespace
}  // namespace veltrim
