// A command whose save was incomplete does not pass as success: the project file saved but the
// rotor data file beside it not (a folder in its place, or a file that was refused and is kept as
// it was), or a simulated job one of whose saves failed, exits with 1 and says why.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_call.h"
#include "core/record_codec.h"
#include "core/test_support.h"

namespace veltrim::cli {
namespace {

using test::Call;
using test::Outcome;

// The speed of run `slot` as the project file holds it.
float WrittenSpeed(const std::string& project, int slot) {
    const std::vector<uint8_t> bytes = test::ReadBytes(project + ".vtm");
    RunLog log;
    if (bytes.size() < 8192 ||
        !DecodeRunLog(std::span<const uint8_t>(bytes).subspan(8192), log).empty()) {
        return -1;
    }
    return log.Runs[std::size_t(slot)].Speed;
}

TEST(IncompleteSave, ARunSavedWithoutItsRotorDataFileExitsWithOne) {
    const std::vector<uint8_t> damaged = {'{', '"', 'r'};
    struct Case {
        const char* what;
        bool folderInPlace;  // else a damaged file, refused when read
        const char* says;
    };
    const Case cases[] = {
        {"a folder", true, "Is a directory"},
        {"a refused file", false, "was refused"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"acquire", "process"}) {
            SCOPED_TRACE(std::string(command) + " with " + c.what);
            test::ScratchFolder folder;
            const std::string job = folder / "job", blocks = folder / "blocks.raw";
            ASSERT_EQ(Call([&](Commands& cmd) { return cmd.New(job); }).status, 0);
            ASSERT_EQ(Call([&](Commands& cmd) {
                          return cmd.SimulateBlocks(job, blocks, 2, "", 3);
                      }).status,
                      0);
            if (c.folderInPlace) {
                std::filesystem::create_directory(job + ".rotor.json");
            } else {
                test::WriteBytes(job + ".rotor.json", damaged);
            }
            const Outcome outcome = Call([&](Commands& cmd) {
                if (std::string(command) == "process")
                    return cmd.Process(job, blocks, 1, true, true);
                AcquireRequest request;
                request.project = job;
                request.analyzer = "simulated";
                request.slot = 1;
                request.write = true;
                request.json = true;
                return cmd.Acquire(request);
            });
            EXPECT_EQ(outcome.status, 1) << outcome.err;
            EXPECT_NE(outcome.err.find("job.rotor.json"), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
            // The run itself is saved, and what stood in the rotor data file's place is left.
            EXPECT_GT(WrittenSpeed(job, 1), 1700);
            if (c.folderInPlace) {
                EXPECT_TRUE(std::filesystem::is_directory(job + ".rotor.json"));
            } else {
                EXPECT_EQ(test::ReadBytes(job + ".rotor.json"), damaged);
            }
        }
    }
}

TEST(IncompleteSave, ASimulatedJobWhoseSaveFailedExitsWithOne) {
    test::ScratchFolder folder;
    JobRequest request;
    request.planes = 1;
    request.project = folder / "job";
    // The disk fills at the 12th step that writes: a run's save, the job goes on in memory.
    test::FailingFileSystem full(12);
    const Outcome outcome = Call([&](Commands& c) { return c.SimulateJob(request); }, &full);
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    EXPECT_NE(outcome.err.find("No space left on device"), std::string::npos) << outcome.err;

    // Without the failure the same job exits with 0.
    test::ScratchFolder clean;
    request.project = clean / "job";
    EXPECT_EQ(Call([&](Commands& c) { return c.SimulateJob(request); }).status, 0);
}

}  // namespace
}  // namespace veltrim::cli
