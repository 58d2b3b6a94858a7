// A whole balancing job worked on the simulated rotor reduces its vibration, with trial weights
// that the program's own trial-weight rule passes.

#include "job/simulated_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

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

// One plane and one sensor that reads a unit weight at 0 degrees as 1 at 0 degrees, no runout.
// Unbalance 10 @ 90: a weight k at 0 turns the reading 10i into k + 10i; 30 degrees are reached
// at k = 10 tan 30 = 5.774, 30 % in amplitude only at k = 8.31, so the default is 1.5 x 5.774 =
// 8.660 (a change of 40.9 degrees). Unbalance 10 @ 0: 30 % at k = 3, no phase change, so 4.5.
// A weight that moves the reading by three times its size (30) is risky: the default stays
// below 0.8 of it even when the rule asks for much.
TEST(SimulatedJob, TheDefaultTrialWeightPassesTheTrialWeightRule) {
    struct Case {
        PolarVector unbalance;
        double expected;
    };
    for (const Case& c : {Case{{10, 90}, 8.660}, Case{{10, 0}, 4.5}, Case{{10, 180}, 4.5}}) {
        SimulatedJobOptions options;
        options.rotor.Unbalance[0] = c.unbalance;
        options.rotor.Channels[1].Response[0] = {1, 0};
        EXPECT_NEAR(DefaultTrialWeight(options, 1), c.expected, 5e-4) << c.unbalance.angle;
        EXPECT_EQ(DefaultTrialWeight(options, 2), 0);
    }
}

// Degrees between two phases, 0..180.
double PhaseChange(double from, double to) {
    const double d = std::fmod(std::abs(to - from), 360.0);
    return d > 180 ? 360 - d : d;
}

// Every default job's trial runs change the 1x by 30 % or 30 degrees on some sensor against the
// run they are judged by (the trial run before when the weights stay on, else the initial run),
// and by less than three times the 1x before on every sensor.
TEST(SimulatedJob, EveryDefaultTrialRunPassesTheTrialWeightRule) {
    for (int planes = 1; planes <= 4; ++planes) {
        for (bool keep : {true, false}) {
            for (uint64_t seed : {7u, 101u}) {
                SCOPED_TRACE(std::to_string(planes) + " planes, " + (keep ? "Keep" : "Remove") +
                             ", seed " + std::to_string(seed));
                test::ScratchFolder folder;
                PosixFileSystem fs;
                test::FixedClock clock;
                SimulatedJobOptions options;
                options.planes = options.responses = planes;
                options.keep = keep;
                options.rotor = BuiltInRotor();
                options.rotor.Seed = seed;
                KeepUnbalanceInPlanes(options.rotor, planes);
                options.projectPath = folder / "job";
                const SimulatedJobResult result = RunSimulatedJob(options, fs, clock);
                ASSERT_TRUE(result.completed);
                for (int p = 1; p <= planes; ++p) {
                    const JobRun& before = result.runs[std::size_t(keep ? p - 1 : 0)];
                    const JobRun& after = result.runs[std::size_t(p)];
                    bool adequate = false, risky = false;
                    for (std::size_t c = 0; c < after.amp1x.size(); ++c) {
                        const double a0 = before.amp1x[c], a1 = after.amp1x[c];
                        const double percent = 100 * std::abs(a1 - a0) / a0;
                        const double degrees = PhaseChange(before.phase1x[c], after.phase1x[c]);
                        adequate = adequate || percent >= 30 || degrees >= 30;
                        const std::complex<double> v0 =
                            std::polar(a0, before.phase1x[c] * kPi / 180);
                        const std::complex<double> v1 =
                            std::polar(a1, after.phase1x[c] * kPi / 180);
                        risky = risky || std::abs(v1 - v0) > 3 * a0;
                    }
                    EXPECT_TRUE(adequate) << "plane " << p;
                    EXPECT_FALSE(risky) << "plane " << p;
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrim
