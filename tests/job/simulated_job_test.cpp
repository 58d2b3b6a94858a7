// A whole balancing job worked on the simulated rotor reduces its vibration.

#include "job/simulated_job.h"

#include <gtest/gtest.h>

#include "core/test_support.h"

namespace veltrim {
namespace {

// Works 4 x 2 x 2 x 3 = 48 whole jobs through RunSimulatedJob: one to four planes, as many sensors
// as planes or one more, trial weights kept or removed, and three rotor seeds. Each job gets its
// own scratch folder, so the project file looked for at the end can only be its own. A job passes
// when it completes without a message, removes at least 90 % of the vibration and records planes +
// 2 runs, for example 6 for four planes.
TEST(SimulatedJob, BalancingReducesTheVibrationForEveryKindOfJob) {
    for (int planes = 1; planes <= 4; ++planes) {
        for (int extra : {0, 1}) {
            for (bool keep : {true, false}) {
                for (uint64_t seed : {7u, 23u, 101u}) {
                    SCOPED_TRACE(std::to_string(planes) + " planes, " +
                                 std::to_string(planes + extra) + " sensors, " +
                                 (keep ? "Keep" : "Remove") + ", seed " + std::to_string(seed));
                    test::ScratchFolder folder;
                    PosixFileSystem fs;
                    test::FixedClock clock;
                    SimulatedJobOptions options;
                    options.planes = planes;
                    options.responses = planes + extra;
                    options.keep = keep;
                    options.rotor = BuiltInRotor();
                    options.rotor.Seed = seed;
                    // Must follow the assignment of BuiltInRotor(), which would overwrite what
                    // this call sets in the rotor.
                    KeepUnbalanceInPlanes(options.rotor, planes);
                    options.projectPath = folder / "job";
                    const SimulatedJobResult result = RunSimulatedJob(options, fs, clock);
                    EXPECT_TRUE(result.completed);
                    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
                    EXPECT_GE(result.reduction, 0.9);
                    // Stops here on a wrong count, since the next line indexes the first run.
                    ASSERT_EQ(result.runs.size(), std::size_t(planes + 2));
                    EXPECT_EQ(result.runs[0].amp1x.size(), std::size_t(planes + extra));
                    EXPECT_TRUE(fs.Exists(folder / "job.vtm"));
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrim
