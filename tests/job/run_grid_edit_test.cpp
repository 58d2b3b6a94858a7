// An edit in a plot window's run data grid followed by what the window asks of the step sequence:
// the completion marks and CurrentRun follow the edited records.

#include <gtest/gtest.h>

#include "display/run_grid_rules.h"
#include "job/step_sequence.h"
#include "job/two_plane_job.h"

namespace veltrim {
namespace {

struct QuietHost : StepView, AcquisitionPause {
    explicit QuietHost(GlobalValues&) {}
    void EnableCommand(StepCommand, bool) override {}
    void SetStepLabel(int, const std::string&) override {}
    void HighlightStep(int) override {}
    void ClearStatus() override {}
    void RunsReplaced() override {}
    void TrialWeightsReplaced() override {}
    void SolutionSetAside(bool) override {}
    void SolutionComputed() override {}
    void PauseContinue() override {}
};

// Two planes, pickups on channels 2 and 3. Rows: 1 initial run, 3 trial run 1, 5 trial run 2.
class RunGridEditTest : public ::testing::Test, public test::TwoPlaneStepRig<QuietHost> {
  protected:
    RunGridEditTest() {
        g.RecomputeDerived();
        Complete(0);
        Complete(1);
        g.CurrentRun() = 1;
        steps.MarkCompletedSteps();
    }
    void Complete(int slot) {
        BalanceRun& run = g.Log.Runs[slot];
        run.Speed = 1800;
        for (int channel : {1, 2}) {
            run.Overall[channel] = 3;
            run.Amp1x[channel] = 2;
        }
    }
    // The window's part after a stored or refused edit.
    void Edit(int channel, GridCell cell, const char* typed) {
        if (StoreRunGridEdit(g, channel, cell, typed).FollowUpRuns()) {
            steps.MarkCompletedSteps();
            ResumeCurrentRun(g);
        }
    }
};

TEST_F(RunGridEditTest, ZeroingA1xAmplitudeInSlotZeroRemovesTheInitialRunsMark) {
    ASSERT_EQ(steps.StepLabel(1), " 1*");
    Edit(2, {kAmp1xRow, 1}, "0");
    EXPECT_EQ(steps.StepLabel(1), " 1");
    EXPECT_EQ(steps.StepLabel(3), " 3*");  // trial run 1 is still complete
    EXPECT_EQ(g.CurrentRun(), 1);          // slot 0 fails: CurrentRun stays where it was
}

TEST_F(RunGridEditTest, CompletingTheNextSlotMovesCurrentRunOn) {
    g.CurrentRun() = 0;
    Complete(2);
    g.Log.Runs[2].Amp1x[1] = 0;  // slot 2 lacks the 1x amplitude of channel 2
    Edit(2, {kAmp1xRow, 3}, "1.5");
    // Slots 0, 1 and 2 now have a 1x amplitude on both pickups: the unbroken run ends at slot 2.
    EXPECT_EQ(g.CurrentRun(), 2);
    EXPECT_EQ(steps.StepLabel(5), " 5*");
}

TEST_F(RunGridEditTest, RefusedValueLeavesTheMarks) {
    Edit(2, {kAmp1xRow, 1}, "-1");
    EXPECT_EQ(steps.StepLabel(1), " 1*");
    EXPECT_EQ(g.CurrentRun(), 1);
}

}  // namespace
}  // namespace veltrim
