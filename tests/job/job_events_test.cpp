// The job tells its listeners what changed, whichever operation changed it, and every listener
// hears it: two views of one plane or run never disagree.

#include "job/job_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/test_support.h"
#include "job/balancing_job.h"

namespace veltrim {
namespace {

// Writes down every event as a line of text.
struct RecordingListener : JobListener {
    void PlaneWeightsChanged(int plane) override {
        heard.push_back("plane " + std::to_string(plane));
    }
    void RunChanged(int slot, RunChange how) override {
        heard.push_back("run " + std::to_string(slot) + " " + std::to_string(int(how)));
    }
    void SolutionChanged(const SolutionChange& change) override {
        heard.push_back(change.shown ? "solution shown" : "solution set aside");
    }
    void ConfigurationSaved() override { heard.push_back("configuration"); }
    void StepChanged(int row) override { heard.push_back("step " + std::to_string(row)); }
    void AcquisitionStateChanged(bool on) override { heard.push_back(on ? "on" : "off"); }
    void CommentsChanged() override { heard.push_back("comments"); }
    bool Heard(const std::string& event) const {
        return std::find(heard.begin(), heard.end(), event) != heard.end();
    }
    std::vector<std::string> heard;
};

class JobEventsTest : public ::testing::Test {
  protected:
    JobEventsTest() {
        g.DataFolder = folder.Path();
        g.ProjectPath = folder / "fan";
        g.MakeNewProject();
        g.RecomputeDerived();
        g.ResizeBuffers(messages);
        job.Files().SaveProject(kAllParts);
        job.Listen(first);
        job.Listen(second);
    }

    test::ScratchFolder folder;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    JobView view;
    VirtualClock simulationClock;
    BalancingJob job{fs, messages, clock, view, AnalyzerSetup{}, simulationClock};
    GlobalValues& g = job.Globals();
    RecordingListener first, second;
};

// A weight typed into one row keeps the entries of the other rows, whatever a window shows.
TEST_F(JobEventsTest, ATrialWeightTypedIsTakenBesideTheOthersAndToldToEveryListener) {
    ASSERT_TRUE(job.EnterTrialWeight(1, 0, 1, "2.5"));
    ASSERT_TRUE(job.EnterTrialWeight(1, 0, 2, "40"));
    ASSERT_TRUE(job.EnterTrialWeight(1, 1, 1, "1"));
    ASSERT_TRUE(job.EnterTrialWeight(1, 1, 2, "-160"));  // 200 degrees
    EXPECT_EQ(g.Log.Planes[0].WeightMag[0], 2.5f);
    EXPECT_EQ(g.Log.Planes[0].WeightAngle[0], 40.0f);
    EXPECT_EQ(g.Log.Planes[0].WeightMag[1], 1.0f);
    EXPECT_EQ(g.Log.Planes[0].WeightAngle[1], 200.0f);
    EXPECT_TRUE(first.Heard("plane 1"));
    EXPECT_EQ(first.heard, second.heard);

    // A text that is no number changes nothing and tells nothing.
    first.heard.clear();
    EXPECT_FALSE(job.EnterTrialWeight(1, 0, 1, "abc"));
    EXPECT_EQ(g.Log.Planes[0].WeightMag[0], 2.5f);
    EXPECT_TRUE(first.heard.empty());

    job.ClearTrialWeights(1);
    EXPECT_EQ(g.Log.Planes[0].WeightMag[0], 0.0f);
    EXPECT_EQ(g.Log.Planes[0].WeightMag[1], 0.0f);
    EXPECT_TRUE(second.Heard("plane 1"));
}

TEST_F(JobEventsTest, EachOperationTellsWhatItChanged) {
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string event;
    };
    const std::vector<Case> cases = {
        {"location mode", [&] { job.SetLocationMode(1, 1); }, "plane 1"},
        {"keep", [&] { job.KeepTrialWeights(1, true); }, "plane 1"},
        {"comment", [&] { job.AddComment("AB", "bearing warm"); }, "comments"},
        {"runout", [&] { job.ToggleRunout(); }, "run -1 3"},  // every run, replaced
        {"configuration", [&] { job.ConfigurationSaved(); }, "configuration"},
        {"step", [&] { job.SelectStep(2); }, "step 2"},
    };
    for (const Case& c : cases) {
        first.heard.clear();
        c.operation();
        EXPECT_TRUE(first.Heard(c.event)) << c.what;
    }
    EXPECT_EQ(g.Setup.Planes.LocationMode[0], 1);
    EXPECT_EQ(g.Log.Planes[0].KeepTrialWeights, kTrue);
    EXPECT_TRUE(g.Acq.RunoutOn);
}

// One plane, two sensors: effects (1, 2) of a removed trial weight 1 @ 0 on an initial run (2, 2).
// Least squares: w = -(1*2 + 2*2) / (1 + 4) = -1.2, leaving (0.8, -0.4). Min-max: |2 + w| and
// |2 + 2w| meet at w = -4/3, leaving 2/3 on both.
TEST_F(JobEventsTest, ChoosingMinMaxSolvesTheShownSolutionAgainForEveryListener) {
    g.Setup.Channels.ChannelType[2] = kVelocity;
    g.Log.ResponseCount = 2;
    g.RecomputeDerived();
    g.ResizeBuffers(messages);
    const std::pair<float, float> readings[] = {{2, 2}, {3, 4}};
    for (int slot = 0; slot < 2; ++slot) {
        g.Log.Runs[std::size_t(slot)].Amp1x[1] = readings[slot].first;
        g.Log.Runs[std::size_t(slot)].Amp1x[2] = readings[slot].second;
    }
    g.Log.Planes[0].WeightMag[0] = 1;
    g.Log.Planes[0].KeepTrialWeights = kFalse;

    // Nothing on show: the choice is only kept.
    job.ChooseSolutionMethod(SolutionMethod::MinMax);
    EXPECT_TRUE(first.heard.empty());
    EXPECT_EQ(g.SolutionValid, kFalse);
    job.ChooseSolutionMethod(SolutionMethod::LeastSquares);

    ASSERT_TRUE(job.Solve(false));
    EXPECT_NEAR(job.Calcs().CorrectionWeights[0].magnitude, 1.2, 1e-4);
    EXPECT_EQ(job.Assurance().peakLine, "Largest predicted 1x: .8000");
    first.heard.clear();
    second.heard.clear();
    job.ChooseSolutionMethod(SolutionMethod::MinMax);
    EXPECT_EQ(job.Calcs().Method, SolutionMethod::MinMax);
    EXPECT_NEAR(job.Calcs().CorrectionWeights[0].magnitude, 4.0 / 3, 1e-4);
    EXPECT_NEAR(job.Calcs().CorrectionWeights[0].angle, 180, 0.01);
    EXPECT_TRUE(first.Heard("solution shown"));
    EXPECT_EQ(first.heard, second.heard);
    EXPECT_EQ(job.Assurance().peakLine, "Largest predicted 1x: .6667");  // of the new solution

    // The same choice again solves nothing.
    first.heard.clear();
    job.ChooseSolutionMethod(SolutionMethod::MinMax);
    EXPECT_TRUE(first.heard.empty());
}

// A listener that stops listening hears nothing more; the others still do.
TEST_F(JobEventsTest, AListenerThatStoppedHearsNothing) {
    job.Forget(first);
    job.DeleteAllComments();
    EXPECT_TRUE(first.heard.empty());
    EXPECT_TRUE(second.Heard("comments"));
}

}  // namespace
}  // namespace veltrim
