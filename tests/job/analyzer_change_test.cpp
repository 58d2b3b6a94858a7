// The job's analyzer from the program's side: a recording that fails turns acquisition Off with
// a message naming it; Record to File keeps every block acquired, and the recording analyzer put
// in the simulator's place plays them back to the same readings.

#include <gtest/gtest.h>

#include <cmath>

#include "core/test_support.h"
#include "job/balancing_job.h"

namespace veltrim {
namespace {

struct StatusView : JobView {
    void SetStatus(const std::string& text) override { status = text; }
    std::string status;
};

class AnalyzerChangeTest : public ::testing::Test {
  protected:
    AnalyzerChangeTest() {
        g.DataFolder = folder.Path();
        g.ProjectPath = folder / "fan";
        g.MakeNewProject();
        g.Setup.Channels.Integration[1] = 0;  // the accelerometer reads g's RMS, as recorded
        g.Setup.Analyzer.Averages = 3;
        g.Setup.Analyzer.AnalysisFrequency = 500;  // blocks of 1280 samples a second
        g.RecomputeDerived();
        g.ResizeBuffers(messages);
        job.Files().SaveProject(kAllParts);
    }
    // Switches acquisition on and runs the cycle on the virtual clock until `blocks` blocks were
    // processed or the cycle stopped; then switches off. The blocks processed.
    int Acquire(int blocks) {
        job.Cycle().SwitchClicked();
        job.Cycle().StartTimerFired();
        int processed = 0;
        for (int i = 0; i < 20000 && job.Cycle().Busy(); ++i) {
            simulationClock.Advance(0.01);
            job.Cycle().Step();
            if (g.Acq.NewData) {
                g.Acq.NewData = false;
                if (++processed == blocks) job.StopAcquisition();
            }
        }
        return processed;
    }

    test::ScratchFolder folder;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    StatusView view;
    VirtualClock simulationClock;
    BalancingJob job{fs, messages, clock, view, AnalyzerSetup{}, simulationClock};
    GlobalValues& g = job.Globals();
};

TEST_F(AnalyzerChangeTest, ARecordingThatCannotBePlayedTurnsAcquisitionOffWithItsName) {
    const std::vector<uint8_t> before = test::ReadBytes(folder / "fan.vtm");
    ASSERT_TRUE(job.ChangeAnalyzer({AnalyzerKind::Recording, {folder / "gone.flac"}}));
    EXPECT_EQ(job.Simulator(), nullptr);
    EXPECT_NE(job.Stream(), nullptr);
    EXPECT_EQ(Acquire(1), 0);
    EXPECT_FALSE(job.Cycle().Busy());
    EXPECT_FALSE(g.Acq.AcqOn);
    EXPECT_EQ(view.status, "Analyzer Off");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "The recording \"" + folder / "gone.flac" + "\" does not exist.");
    EXPECT_EQ(test::ReadBytes(folder / "fan.vtm"), before);
}

TEST_F(AnalyzerChangeTest, RecordedBlocksPlayBackToTheSameReadings) {
    for (const char* name : {"session.flac", "session.w64"}) {
        ASSERT_TRUE(job.ChangeAnalyzer({AnalyzerKind::Simulated, {}}));
        ASSERT_TRUE(job.StartRecording(folder / name));
        EXPECT_EQ(job.RecordingPath(), folder / name);
        ASSERT_EQ(Acquire(3), 3);
        const BalanceRun live = g.Log.Runs[0];
        job.StopRecording();
        EXPECT_EQ(job.RecordingPath(), "");

        // The recording holds at least the three blocks processed; played back, the last three
        // average to what the simulated rotor gave.
        ASSERT_TRUE(job.ChangeAnalyzer({AnalyzerKind::Recording, {folder / name}}));
        EXPECT_GE(Acquire(3), 3);
        const BalanceRun& played = g.Log.Runs[0];
        EXPECT_NEAR(played.Speed, live.Speed, live.Speed * 0.005) << name;
        EXPECT_NEAR(played.Amp1x[1], live.Amp1x[1], live.Amp1x[1] * 0.005) << name;
        EXPECT_LT(std::abs(std::remainder(played.Phase1x[1] - live.Phase1x[1], 360.0)), 0.5)
            << name;
        EXPECT_TRUE(messages.texts.empty()) << (messages.texts.empty() ? "" : messages.texts[0]);
    }
    // A name the recorder does not know is refused with a message.
    EXPECT_FALSE(job.StartRecording(folder / "session.mp3"));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("must end in .flac or .w64"), std::string::npos);
}

}  // namespace
}  // namespace veltrim
