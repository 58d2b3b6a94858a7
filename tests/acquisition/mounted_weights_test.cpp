// The weights on the simulated rotor: following the job run by run, and set by hand.

#include "acquisition/mounted_weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "balance/balance_calcs.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

using Weights = std::vector<PolarVector>;

// Weights are compared pairwise, so order counts, and angles as plain numbers, so 359.9999 and 0
// would differ. A size mismatch leaves only this helper, before the loop can index past actual;
// the calling test goes on.
void ExpectWeights(const Weights& actual, const Weights& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].magnitude, expected[i].magnitude, 1e-5) << what << " #" << i;
        EXPECT_NEAR(actual[i].angle, expected[i].angle, 1e-4) << what << " #" << i;
    }
}

// A two-plane job: plane 1 has two trial weight entries, plane 2 one.
class MountedWeightsTest : public ::testing::Test {
  protected:
    // Plane 1 fills entries 0 and 3 and leaves those between alone, while trial1 lists just two
    // weights, so the tests fail if JobWeights returns unused entries or stops at the first one.
    MountedWeightsTest() {
        g.MakeNewProject();
        g.Log.PlaneCount = 2;
        g.Log.ResponseCount = 2;
        PlaneTrialWeights& p1 = g.Log.Planes[0];
        p1.WeightMag[0] = 2;
        p1.WeightAngle[0] = 0;
        p1.WeightMag[3] = 1;
        p1.WeightAngle[3] = 90;
        PlaneTrialWeights& p2 = g.Log.Planes[1];
        p2.WeightMag[0] = 3;
        p2.WeightAngle[0] = 180;
    }
    void Keep(bool plane1, bool plane2) {
        g.Log.Planes[0].KeepTrialWeights = plane1 ? kTrue : kFalse;
        g.Log.Planes[1].KeepTrialWeights = plane2 ? kTrue : kFalse;
    }

    GlobalValues g;
    test::RecordingMessages messages;
    BalanceCalcs calcs{g, messages};
    const Weights trial1{{2, 0}, {1, 90}};
    const Weights trial2{{3, 180}};
};

TEST_F(MountedWeightsTest, FollowsTheJobRunByRun) {
    calcs.TrialCorrections[0] = {1.5f, 200};
    calcs.TrialCorrections[1] = {2, 30};
    calcs.HasTrialCorrections = true;
    struct Case {
        const char* what;
        int slot;
        bool keep1, keep2, withSolution;
        Weights plane1, plane2;
    };
    // With two planes, slot 0 is the initial run, 1 and 2 are the trial runs and 3 is the trim
    // run. At slot 3 with only plane 1 kept, plane 1 carries 2 at 0, 1 at 90 and then its
    // correction, 1.5 at 200, while plane 2 carries 2 at 30 alone.
    const std::vector<Case> cases = {
        {"initial run", 0, true, true, true, {}, {}},
        {"trial run of plane 1", 1, true, true, true, trial1, {}},
        {"plane 2, plane 1 kept", 2, true, true, true, trial1, trial2},
        {"plane 2, plane 1 removed", 2, false, true, true, {}, trial2},
        {"trim, plane 1 kept", 3, true, false, true, {{2, 0}, {1, 90}, {1.5f, 200}}, {{2, 30}}},
        {"trim, both removed", 3, false, false, true, {{1.5f, 200}}, {{2, 30}}},
        {"trim without a solution", 3, true, true, false, trial1, trial2},
    };
    for (const Case& c : cases) {
        g.Log.CurrentRun = int16_t(c.slot);
        Keep(c.keep1, c.keep2);
        // With a null solution there is no correction to add, so the trim run shows the kept trial
        // weights alone.
        const BalanceCalcs* solution = c.withSolution ? &calcs : nullptr;
        ExpectWeights(JobWeights(1, g, solution), c.plane1, std::string(c.what) + ", plane 1");
        ExpectWeights(JobWeights(2, g, solution), c.plane2, std::string(c.what) + ", plane 2");
        EXPECT_TRUE(JobWeights(3, g, solution).empty()) << c.what;  // not in the job
    }
}

TEST_F(MountedWeightsTest, TrimRunSplitsTheCorrectionOfAFixedLocationPlane) {
    g.Setup.Planes.LocationMode[1] = 1;
    g.Setup.Planes.LocationCount[1] = 4;  // positions 0, 90, 180, 270
    g.Setup.Planes.StartAngle[1] = 0;
    calcs.TrialCorrections[1] = {2, 30};
    calcs.HasTrialCorrections = true;
    // A later trim solution must not change what the trim run carries.
    calcs.CorrectionWeights[1] = {9, 300};
    Keep(false, true);
    g.Log.CurrentRun = 3;
    // 2 at 30 between 0 and 90: 2 sin 60 / sin 90 at 0, 2 sin 30 / sin 90 at 90.
    ExpectWeights(JobWeights(2, g, &calcs), {{3, 180}, {float(std::sqrt(3.0)), 0}, {1, 90}},
                  "fixed plane 2");
}

TEST_F(MountedWeightsTest, HandChangesTakeAPlaneOverUntilItFollowsAgain) {
    MountedWeights mounted(g, &calcs);
    g.Log.CurrentRun = 1;
    Keep(true, true);
    ExpectWeights(mounted.On(1), trial1, "following");

    // The first hand change starts from what the job has mounted at that moment and appends to it,
    // so both trial weights stay and 5 at 45 becomes the third.
    mounted.Mount(1, {5, 45});
    EXPECT_FALSE(mounted.FollowsJob(1));
    EXPECT_TRUE(mounted.FollowsJob(2));
    ExpectWeights(mounted.On(1), {{2, 0}, {1, 90}, {5, 45}}, "mounted on top of the job's");

    EXPECT_TRUE(mounted.Remove(1, 0));
    // Indexes are zero-based into the current list: with two weights left, 2 is past the end, so
    // nothing is removed.
    EXPECT_FALSE(mounted.Remove(1, 2));
    ExpectWeights(mounted.On(1), {{1, 90}, {5, 45}}, "first removed");

    // The job moves on; the hand-set plane stays as it was, the other follows.
    g.Log.CurrentRun = 2;
    ExpectWeights(mounted.On(1), {{1, 90}, {5, 45}}, "kept by hand");
    ExpectWeights(mounted.On(2), trial2, "plane 2 follows");

    // An emptied plane counts as set by hand: it stays empty instead of falling back to the job's
    // 3 at 180.
    mounted.Clear(2);
    EXPECT_TRUE(mounted.On(2).empty());
    EXPECT_TRUE(mounted.All()[1].empty());

    mounted.FollowJob(1);
    ExpectWeights(mounted.On(1), trial1, "plane 1 follows again");
    EXPECT_TRUE(mounted.On(2).empty());
    mounted.FollowJob();
    ExpectWeights(mounted.On(2), trial2, "all follow again");

    // Plane numbers are one-based, and 0 and 9 throw, whereas JobWeights gives an empty list for
    // plane 3 of this two-plane job.
    EXPECT_THROW(mounted.Mount(9, {1, 0}), std::out_of_range);
    EXPECT_THROW(mounted.On(0), std::out_of_range);
}

}  // namespace
}  // namespace veltrim
