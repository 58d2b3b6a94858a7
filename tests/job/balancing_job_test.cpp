// The balancing job connects its parts itself: acquisition updates the steps, the steps pause
// acquisition, and a project that cannot be opened leaves the open one.

#include "job/balancing_job.h"

#include <gtest/gtest.h>

#include <map>

#include "core/test_support.h"

namespace veltrim {
namespace {

struct RecordingView : JobView {
    void SetStatus(const std::string& text) override { status = text; }
    void EnableCommand(StepCommand command, bool on) override { enabled[command] = on; }
    void SetStepLabel(int row, const std::string& label) override { labels[row] = label; }
    bool On(StepCommand command) const {
        auto it = enabled.find(command);
        return it != enabled.end() && it->second;
    }
    std::string status;
    std::map<StepCommand, bool> enabled;
    std::map<int, std::string> labels;
};

class BalancingJobTest : public ::testing::Test {
  protected:
    BalancingJobTest() {
        g.DataFolder = folder.Path();
        g.ProjectPath = folder / "fan";
        g.MakeNewProject();
        g.Setup.Analyzer.Averages = 2;
        g.RecomputeDerived();
        g.ResizeBuffers(messages);
        job.Files().SaveProject(kAllParts);
    }
    // Switches acquisition on and lets the simulated rotor run until `done`.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            simulationClock.Advance(0.01);
            job.Cycle().Step();
        }
        return done();
    }

    test::ScratchFolder folder;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    RecordingView view;
    VirtualClock simulationClock;
    BalancingJob job{fs, messages, clock, view, AnalyzerSetup{}, simulationClock};
    GlobalValues& g = job.Globals();
};

TEST_F(BalancingJobTest, ACompleteAverageEnablesTheRunAndWritingItPausesAcquisition) {
    job.Steps().InitGrid();
    job.Cycle().SwitchClicked();
    EXPECT_TRUE(view.On(StepCommand::PauseButton));  // switching updated the steps
    EXPECT_FALSE(view.On(StepCommand::WriteRunButton));
    job.Cycle().StartTimerFired();
    // No display tick runs here: only the cycle can tell the steps the average is complete.
    ASSERT_TRUE(RunUntil([&] { return view.On(StepCommand::NextStepButton); }));
    EXPECT_EQ(view.status, "Average  2 /  2");
    EXPECT_TRUE(view.On(StepCommand::WriteRunButton));

    job.Steps().Act(StepAction::WriteRun);
    EXPECT_FALSE(g.Acq.AcqRunning);  // the steps paused the cycle
    EXPECT_EQ(view.labels[1], " 1*");
    job.StopAcquisition();
    EXPECT_FALSE(job.Cycle().Busy());
    EXPECT_EQ(view.status, "Analyzer Off");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(BalancingJobTest, AProjectThatIsRefusedLeavesTheOpenOne) {
    test::WriteBytes(folder / "broken.vtm", {1, 2, 3});
    EXPECT_FALSE(job.OpenProject(folder / "broken", false));
    EXPECT_EQ(g.ProjectPath, folder / "fan");
    EXPECT_FALSE(messages.texts.empty());  // the refusal names the file

    EXPECT_TRUE(job.OpenProject(folder / "pump", true));
    EXPECT_EQ(g.ProjectPath, folder / "pump");
    EXPECT_TRUE(fs.Exists(folder / "pump.vtm"));
}

}  // namespace
}  // namespace veltrim
