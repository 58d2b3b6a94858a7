// Saving a data snapshot, taking the runout reference and switching runout correction.

#include "job/runout_snapshot.h"

#include <gtest/gtest.h>

#include "core/files_fixture.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

class RunoutSnapshotTest : public test::FilesFixture {
  protected:
    RunoutSnapshotTest() {
        g.ProjectPath = folder / "job";
        g.MakeNewProject();
        ChannelConfig& c = g.Setup.Channels;
        c.ChannelType = {kTach,     kAccelerometer, kUnused, kXProbe,
                         kVelocity, kUnused,        kUnused, kUnused};
        c.RunoutAmplitude = {7, 0, 8, 0, 0, 9, 9, 9};
        c.RunoutPhase = {70, 0, 80, 0, 0, 90, 90, 90};
        g.RecomputeDerived();
        g.ResizeBuffers(messages);
        files.SaveProject(kAllParts);

        g.Log.CurrentRun = 2;
        BalanceRun& run = g.Log.Runs[2];
        run.Amp1xMeasured = {1, 0.35f, 2, 4.5f, 0.125f, 3, 3, 3};
        run.Phase1xMeasured = {10, 271.5f, 20, 45, 359.75f, 30, 30, 30};
        // Runout correction is on: the run's 1x is the measured reading less the old reference.
        g.Acq.RunoutOn = true;
        run.Amp1x = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        run.Phase1x = {5, 5, 5, 5, 5, 5, 5, 5};
        g.Log.Runs[1].Amp1x[1] = 99;  // another slot, never to be taken
    }

    // What a fresh start of the program reads from the project file.
    GlobalValues Reread() {
        GlobalValues fresh;
        fresh.ProjectPath = g.ProjectPath;
        ProjectFiles reader(fresh, fs, messages, clock);
        EXPECT_EQ(reader.ReadProject(kAllParts), ReadResult::Read);
        return fresh;
    }
};

// The new reference is the current run as measured, not as corrected by the old reference.
TEST_F(RunoutSnapshotTest, ReferenceTakesTheCurrentRunOfResponseChannelsOnly) {
    ASSERT_TRUE(SaveRunoutReference(g, files));

    // Channel by channel: tach 1 and unused 3, 6, 7, 8 keep their values.
    const PerChannel<double> amplitude = {7, 0.35f, 8, 4.5, 0.125, 9, 9, 9};
    const PerChannel<double> phase = {70, 271.5, 80, 45, 359.75, 90, 90, 90};
    const GlobalValues stored = Reread();
    for (int i = 0; i < kChannels; ++i) {
        EXPECT_EQ(g.Setup.Channels.RunoutAmplitude[i], amplitude[i]) << "channel " << i + 1;
        EXPECT_EQ(g.Setup.Channels.RunoutPhase[i], phase[i]) << "channel " << i + 1;
        EXPECT_EQ(stored.Setup.Channels.RunoutAmplitude[i], amplitude[i]) << "channel " << i + 1;
        EXPECT_EQ(stored.Setup.Channels.RunoutPhase[i], phase[i]) << "channel " << i + 1;
    }
    // Only the setup was written: the run log on disk is still the one saved before.
    EXPECT_EQ(stored.Log.CurrentRun, 0);
    EXPECT_EQ(stored.Log.Runs[2].Amp1x[1], 0.0f);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(RunoutSnapshotTest, SnapshotWritesTheRunLogButNotTheSetup) {
    g.Setup.Channels.ChannelName[1].Assign("Not saved");
    ASSERT_TRUE(SaveSnapshot(files));

    const GlobalValues stored = Reread();
    EXPECT_EQ(stored.Log.CurrentRun, 2);
    EXPECT_EQ(stored.Log.Runs[2].Amp1x[1], 0.5f);
    EXPECT_EQ(stored.Log.Runs[2].Amp1xMeasured[1], 0.35f);
    EXPECT_EQ(stored.Log.Runs[2].Phase1xMeasured[4], 359.75f);
    EXPECT_EQ(stored.Setup.Channels.ChannelName[1].Trimmed(), "Acceleration 2");
}

TEST_F(RunoutSnapshotTest, NothingIsWrittenWhileShuttingDown) {
    const std::vector<uint8_t> before = test::ReadBytes(folder / "job.vtm");
    g.ShuttingDown = kTrue;

    SaveSnapshot(files);
    SaveRunoutReference(g, files);

    EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"job.vtm"});
}

TEST_F(RunoutSnapshotTest, ACurrentRunOutsideTheSlotsChangesNothing) {
    const std::vector<uint8_t> before = test::ReadBytes(folder / "job.vtm");
    const ChannelConfig channels = g.Setup.Channels;
    for (int16_t slot : {int16_t(-1), int16_t(kRunSlots)}) {
        g.Log.CurrentRun = slot;
        EXPECT_FALSE(SaveRunoutReference(g, files));
        EXPECT_FALSE(SaveSnapshot(files));
    }
    EXPECT_EQ(g.Setup.Channels, channels);
    EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), before);
}

TEST(Runout, EachToggleSwitchesCorrectionOverAndReportsTheNewState) {
    GlobalValues g;
    ASSERT_FALSE(g.Acq.RunoutOn);
    EXPECT_TRUE(ToggleRunout(g));
    EXPECT_TRUE(g.Acq.RunoutOn);
    EXPECT_FALSE(ToggleRunout(g));
    EXPECT_FALSE(g.Acq.RunoutOn);
}

}  // namespace
}  // namespace veltrim
