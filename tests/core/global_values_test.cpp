// A new project's records and the tach check.

#include "core/global_values.h"

#include <gtest/gtest.h>

#include "core/test_support.h"

namespace veltrim {
namespace {

TEST(GlobalValues, ANewProjectHasTheDefaultChannelsAndPlanes) {
    GlobalValues g;
    g.MakeNewProject();
    const ChannelConfig& c = g.Setup.Channels;
    EXPECT_EQ(c.ChannelName[0].Trimmed(), "Tach");
    EXPECT_EQ(c.ChannelName[1].Trimmed(), "Acceleration 2");
    // Channel numbers count from 1 and the arrays from 0, hence ch - 1.
    for (int ch = 3; ch <= 8; ++ch) {
        EXPECT_EQ(c.ChannelName[ch - 1].Trimmed(), "Unused " + std::to_string(ch));
        EXPECT_EQ(c.Units[ch - 1], "none");
        EXPECT_EQ(c.MaxValue[ch - 1], 1.0);
        EXPECT_EQ(c.FullScaleVolts[ch - 1], 0.0);  // left as a fresh record has it
    }
    // The stored name keeps its padding to 16 characters; Trimmed() above hides it.
    EXPECT_EQ(c.ChannelName[1].Utf8().size(), 16u);
    // EuPerVolt is engineering units per volt, so 10 g/V reads as 1000 / 10 = 100 mV/g.
    EXPECT_EQ(1000.0 / c.EuPerVolt[1], 100.0);  // 100 mV/g
    EXPECT_EQ(c.TriggerVolts[0], -1.0);
    EXPECT_EQ(c.MaxValue[0], 5000.0);
    EXPECT_EQ(c.Integration[1], 2);
    EXPECT_EQ(g.Log.PlaneCount, 1);
    EXPECT_EQ(g.Log.ResponseCount, 1);
    // Goes past PlaneCount, which is 1 here: the planes not yet in use have their defaults too.
    for (int p = 0; p < kMaxPlanes; ++p) {
        EXPECT_EQ(g.Log.Planes[p].KeepTrialWeights, kTrue);
        EXPECT_EQ(g.Setup.Planes.LocationCount[p], 10);
    }
    EXPECT_EQ(g.Setup.Analyzer.BlockSize, 2048);
    EXPECT_EQ(g.Layout.BalanceLeft[0], 6400);
    EXPECT_EQ(g.CurrentStep, 1);
}

TEST(GlobalValues, TheTachCheckWantsExactlyOneTach) {
    const std::string message =
        "Veltrim requires ONE Tach Channel.\nUse the Edit - Tavrix menu pulldown to define ONE "
        "Tach.";
    GlobalValues g;
    g.MakeNewProject();
    test::RecordingMessages messages;
    EXPECT_TRUE(g.CheckTachChannel(messages));
    EXPECT_EQ(g.TachChannel, 1);
    EXPECT_TRUE(messages.texts.empty());

    // Index 4 is channel 5, which joins the default tach on channel 1 to make two.
    g.Setup.Channels.ChannelType[4] = kTach;
    // Kept to show that a refused check leaves the channel settings alone.
    const ChannelConfig before = g.Setup.Channels;
    EXPECT_FALSE(g.CheckTachChannel(messages));
    EXPECT_EQ(g.TachCount, 2);
    // Exactly one message: the successful check before it added none.
    EXPECT_EQ(messages.texts, std::vector<std::string>{message});
    EXPECT_EQ(g.Setup.Channels, before);

    // No tach at all is refused just as two are.
    g.Setup.Channels.ChannelType.fill(kUnused);
    EXPECT_FALSE(g.CheckTachChannel(messages));
    EXPECT_EQ(g.TachCount, 0);
}

TEST(GlobalValues, BuffersFollowTheBlockSize) {
    GlobalValues g;
    g.MakeNewProject();
    test::RecordingMessages messages;
    // Lines are BlockSize / 2.56 rounded half to even: 512 / 2.56 = 200 exactly.
    for (auto [blockSize, lines] :
         std::vector<std::pair<int, int>>{{512, 200}, {2048, 800}, {8192, 3200}}) {
        g.Setup.Analyzer.BlockSize = blockSize;
        g.ResizeBuffers(messages);
        // Both buffers have room for eight channels, though a new project uses only two. A block
        // of 512 gives 512 * 8 = 4096 samples and 200 * 8 = 1600 spectrum values.
        EXPECT_EQ(g.TimeBlock.size(), std::size_t(blockSize) * 8);
        EXPECT_EQ(g.Spectrum.size(), std::size_t(lines) * 8);
    }
}

TEST(GlobalValues, ResponseChannelsAreTheChannelsThatAreNeitherTachNorUnused) {
    GlobalValues g;
    g.MakeNewProject();
    g.Setup.Channels.ChannelType = {kXProbe,   kTach,   kUnused, kYProbe,
                                    kVelocity, kUnused, kZProbe, kAccelerometer};
    // The types were assigned directly, so the derived list has to be rebuilt before it is read.
    // It holds channel numbers from 1 in ascending order: indexes 0, 3, 4, 6 and 7 become 1, 4, 5,
    // 7 and 8.
    g.RecomputeDerived();
    EXPECT_EQ(g.ResponseChannels, (std::vector<int16_t>{1, 4, 5, 7, 8}));
}

TEST(GlobalValues, ClearingAllRunsKeepsEachPlanesKeepChoice) {
    GlobalValues g;
    g.MakeNewProject();
    // A new project has kTrue here, so a clear that merely restored the defaults would be caught.
    g.Log.Planes[2].KeepTrialWeights = kFalse;
    g.Log.Planes[2].WeightMag[0] = 5.0f;
    // Run 4 gets both a reading and a header, because the two are stored apart and must be cleared
    // together.
    g.Log.Runs[4].Amp1x[1] = 1.0f;
    g.Log.RunHeaders[4].AcquiredAt = 45000.0;
    g.Log.CurrentRun = 4;
    g.CurrentStep = 7;
    g.ClearAllRuns();
    EXPECT_EQ(g.Log.Planes[2].KeepTrialWeights, kFalse);
    EXPECT_EQ(g.Log.Planes[2].WeightMag[0], 0.0f);
    EXPECT_EQ(g.Log.Runs[4], BalanceRun{});
    EXPECT_EQ(g.Log.RunHeaders[4], RunHeader{});
    EXPECT_EQ(g.Log.CurrentRun, 0);
    // Steps count from 1, so the start is 1 while CurrentRun goes back to 0.
    EXPECT_EQ(g.CurrentStep, 1);
}

}  // namespace
}  // namespace veltrim
