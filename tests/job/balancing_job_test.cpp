// The balancing job connects its parts itself: acquisition updates the steps, the steps pause
// acquisition, and a project that cannot be opened leaves the open one.

#include "job/balancing_job.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/test_support.h"
#include "display/run_grid_rules.h"

namespace veltrim {
namespace {

struct RecordingView : JobView {
    void SetStatus(const std::string& text) override { status = text; }
    void HighlightStep(int row) override { highlighted = row; }
    void EnableCommand(StepCommand command, bool on) override { enabled[command] = on; }
    void SetStepLabel(int row, const std::string& label) override { labels[row] = label; }
    bool On(StepCommand command) const {
        auto it = enabled.find(command);
        return it != enabled.end() && it->second;
    }
    std::string status;
    int highlighted = -1;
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
    // Acquisition running (continued where it was paused) until a new average is complete.
    bool FreshAverage() {
        if (!g.Acq.AcqRunning) job.Cycle().PauseContinue();
        g.Acq.RestartAverage();
        return RunUntil([&] { return g.Acq.AvgCount == g.Setup.Analyzer.Averages; });
    }
    // The initial run and trial run 1 written with a trial weight of 2 on, the cursor on the
    // trial solution, acquisition paused.
    void WriteInitialAndTrialRun() {
        job.Steps().InitGrid();
        job.Cycle().SwitchClicked();
        job.Cycle().StartTimerFired();
        ASSERT_TRUE(FreshAverage());
        job.Steps().Act(StepAction::NextStep);  // writes the initial run
        g.Log.Planes[0].WeightMag[0] = 2;
        job.Simulator()->Weights().Mount(1, {2, 0});
        for (int step = 2; step <= 3; ++step) {
            ASSERT_TRUE(FreshAverage());
            job.Steps().Act(StepAction::NextStep);  // on the trial run's row, writes it
        }
        ASSERT_EQ(g.CurrentStep, 4);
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

// A project of `planes` planes with an accelerometer per plane on channels 2, 3, ... at `path`,
// whose runs 0..`complete` - 1 are taken, saved with the run slot `currentRun`.
void SaveJob(const std::string& path, int planes, int complete, int16_t currentRun) {
    GlobalValues g;
    test::RecordingMessages messages;
    g.MakeNewProject();
    g.ProjectPath = path;
    for (int channel = 2; channel <= planes + 1; ++channel)
        g.SetChannelType(channel, kAccelerometer);
    g.Log.PlaneCount = int16_t(planes);
    g.Log.ResponseCount = int16_t(planes);
    for (int slot = 0; slot < complete; ++slot) {
        g.Log.Runs[slot].Speed = 1780;
        for (int channel = 2; channel <= planes + 1; ++channel)
            g.Log.Runs[slot].Amp1x[channel - 1] = 0.5f;
    }
    g.Log.CurrentRun = currentRun;
    g.ResizeBuffers(messages);
    PosixFileSystem fs;
    test::FixedClock clock;
    ASSERT_TRUE(ProjectFiles(g, fs, messages, clock).SaveProject(kAllParts));
}

// Closed on the Trim Run row before the trim run was taken: slot 3 stored, slots 0-2 complete.
// The run resumes at slot 2, and the cursor with it; stepping on reaches the trim run's own slot.
TEST_F(BalancingJobTest, AtStartUpTheCursorStandsOnTheRunResumedAt) {
    SaveJob(folder / "two", 2, 3, 3);
    g.Settings.RecentProjects[0].Assign(folder / "two");
    ASSERT_TRUE(job.Files().SaveSettings());
    job.StartUp();
    ASSERT_EQ(g.ProjectPath, folder / "two");
    EXPECT_EQ(g.CurrentRun(), 2);
    EXPECT_EQ(g.CurrentStep, 5);  // "Trial Run  2"
    EXPECT_EQ(view.highlighted, 5);
    job.Steps().Act(StepAction::NextStep);
    job.Steps().Act(StepAction::NextStep);
    EXPECT_EQ(g.CurrentStep, job.Steps().TrimRunRow());
    EXPECT_EQ(g.CurrentRun(), 3);
}

TEST_F(BalancingJobTest, AProjectOpensOnTheStepOfItsOwnRun) {
    SaveJob(folder / "two", 2, 4, 3);
    SaveJob(folder / "one", 1, 1, 0);
    ASSERT_TRUE(job.OpenProject(folder / "two", false));
    g.CurrentStep = 7;  // the two-plane job's trim run
    ASSERT_TRUE(job.OpenProject(folder / "one", false));
    EXPECT_EQ(g.CurrentStep, 1);
    EXPECT_EQ(view.highlighted, 1);
    EXPECT_TRUE(view.On(StepCommand::NextStepButton));
}

// Acquisition goes on between runs (to watch the machine with a weight just mounted, say), but
// only a run's own step writes its slot: the weights row and the solution row read, show and
// step on without touching the run before them.
TEST_F(BalancingJobTest, OnlyARunsOwnStepWritesItsSlot) {
    g.Log.Planes[0].WeightMag[0] = 2;
    job.Steps().InitGrid();
    job.Cycle().SwitchClicked();
    job.Cycle().StartTimerFired();
    auto freshAverage = [&] {
        if (!g.Acq.AcqRunning) job.Cycle().PauseContinue();
        g.Acq.RestartAverage();
        return RunUntil([&] { return g.Acq.AvgCount == g.Setup.Analyzer.Averages; });
    };
    ASSERT_TRUE(freshAverage());
    job.Steps().Act(StepAction::NextStep);  // writes the initial run, on to "Add Trial Wts ( 1)"
    ASSERT_EQ(g.CurrentStep, 2);
    const BalanceRun initial = g.Log.Runs[0];
    const RunHeader initialHeader = g.Log.RunHeaders[0];
    ASSERT_GT(initial.Amp1x[1], 0);

    job.Simulator()->Weights().Mount(1, {5, 90});  // a reading there would differ
    ASSERT_TRUE(freshAverage());
    EXPECT_GT(g.Acq.LiveSpeed, 0);          // acquisition still reads and shows
    job.Steps().Act(StepAction::NextStep);  // on to "Trial Run  1"
    ASSERT_EQ(g.CurrentStep, 3);
    EXPECT_EQ(g.Log.Runs[0].Amp1x, initial.Amp1x);
    EXPECT_EQ(g.Log.Runs[0].Phase1x, initial.Phase1x);
    EXPECT_EQ(g.Log.RunHeaders[0].LastBlockNumber, initialHeader.LastBlockNumber);

    ASSERT_TRUE(freshAverage());
    job.Steps().Act(StepAction::NextStep);  // writes the trial run, on to the trial solution
    ASSERT_EQ(g.CurrentStep, 4);
    const BalanceRun trial = g.Log.Runs[1];
    EXPECT_NE(trial.Amp1x[1], initial.Amp1x[1]);

    job.Simulator()->Weights().Mount(1, {9, 200});
    ASSERT_TRUE(freshAverage());
    job.Steps().Act(StepAction::NextStep);  // on to the trim run
    ASSERT_EQ(g.CurrentStep, 5);
    EXPECT_EQ(g.Log.Runs[1].Amp1x, trial.Amp1x);
    EXPECT_EQ(g.Log.Runs[1].Phase1x, trial.Phase1x);
    job.StopAcquisition();
}

struct Answers : Confirmation {
    bool Confirm(const std::string& question, const std::string&) override {
        questions.push_back(question);
        return answer;
    }
    bool answer = false;
    std::vector<std::string> questions;
};

// A written run is the operator's record: choosing its column while acquisition runs asks before
// live blocks replace it, and agreeing hides the solution built on it.
TEST_F(BalancingJobTest, AWrittenRunIsAcquiredIntoAgainOnlyWhenTheOperatorAgrees) {
    Answers answers;
    job.Steps().SetConfirmation(answers);
    WriteInitialAndTrialRun();
    ASSERT_EQ(g.SolutionValid, kTrue);
    const BalanceRun initial = g.Log.Runs[0];
    const int32_t initialBlock = g.Log.RunHeaders[0].LastBlockNumber;

    job.Cycle().PauseContinue();
    job.ChooseRun(1);
    EXPECT_EQ(
        answers.questions,
        std::vector<std::string>{"Run Init Run holds written readings. Acquire into it again?"});
    ASSERT_TRUE(FreshAverage());
    EXPECT_EQ(g.CurrentRun(), 0);
    EXPECT_EQ(g.Log.Runs[0].Overall, initial.Overall);
    EXPECT_EQ(g.Log.Runs[0].Amp1x, initial.Amp1x);
    EXPECT_EQ(g.Log.Runs[0].Phase1x, initial.Phase1x);
    EXPECT_EQ(g.Log.RunHeaders[0].LastBlockNumber, initialBlock);
    EXPECT_EQ(view.labels[1], " 1*");
    EXPECT_EQ(g.SolutionValid, kTrue);
    job.Steps().SelectStep(1);  // the grid's focus selects the step again: no second question
    EXPECT_EQ(answers.questions.size(), 1u);

    answers.answer = true;
    const int32_t trialBlock = g.Log.RunHeaders[1].LastBlockNumber;
    job.ChooseRun(2);
    ASSERT_EQ(answers.questions.size(), 2u);
    EXPECT_EQ(answers.questions[1], "Run TRun 1 holds written readings. Acquire into it again?");
    EXPECT_EQ(g.SolutionValid, kFalse);
    EXPECT_EQ(view.labels[3], " 3");
    ASSERT_TRUE(FreshAverage());
    EXPECT_GT(g.Log.RunHeaders[1].LastBlockNumber, trialBlock);
    job.Steps().Act(StepAction::WriteRun);
    EXPECT_EQ(view.labels[3], " 3*");
    job.StopAcquisition();
}

// The question box is modal: while it is open the windows may select the same step again (a
// click's focus, a window's activation). The operator is asked once, and a no keeps the run.
TEST_F(BalancingJobTest, TheWrittenRunQuestionIsAskedOnceWhileItIsOpen) {
    struct Reentering : Confirmation {
        bool Confirm(const std::string& question, const std::string&) override {
            questions.push_back(question);
            if (whileOpen) whileOpen();
            return false;
        }
        std::function<void()> whileOpen;
        std::vector<std::string> questions;
    } answers;
    job.Steps().SetConfirmation(answers);
    WriteInitialAndTrialRun();
    const BalanceRun initial = g.Log.Runs[0];
    job.Cycle().PauseContinue();
    answers.whileOpen = [&] { job.Steps().SelectStep(1); };
    job.ChooseRun(1);
    EXPECT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(g.CurrentStep, 1);
    ASSERT_TRUE(FreshAverage());
    EXPECT_EQ(g.Log.Runs[0].Amp1x, initial.Amp1x);
    job.StopAcquisition();
}

// Closed while the next run was being acquired, before it was written: the file keeps the written
// runs, and the run in progress comes back empty rather than as a finished run.
TEST_F(BalancingJobTest, ReadingsNobodyWroteAreNotSavedWithTheProject) {
    WriteInitialAndTrialRun();
    ASSERT_TRUE(FreshAverage());
    job.Steps().Act(StepAction::NextStep);  // the trim run
    ASSERT_EQ(g.CurrentRun(), 2);
    ASSERT_TRUE(FreshAverage());
    ASSERT_GT(g.Log.Runs[2].Amp1x[1], 0);
    job.Steps().MarkCompletedSteps();
    EXPECT_EQ(view.labels[5], " 5");  // averaged, not written
    const BalanceRun trial = g.Log.Runs[1];
    job.ShutDown();

    RecordingView again;
    BalancingJob reopened{fs, messages, clock, again, AnalyzerSetup{}, simulationClock};
    ASSERT_TRUE(reopened.OpenProject(folder / "fan", false));
    const RunLog& log = reopened.Globals().Log;
    EXPECT_EQ(log.Runs[2].Speed, 0);
    EXPECT_EQ(log.Runs[2].Amp1x, PerChannel<float>{});
    EXPECT_EQ(log.Runs[1].Amp1x, trial.Amp1x);
    EXPECT_EQ(again.labels[3], " 3*");
    EXPECT_EQ(again.labels[5], " 5");
}

}  // namespace
}  // namespace veltrim
