// The simulate-blocks and process commands on a new project.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_call.h"
#include "core/layout_bytes.h"
#include "core/record_codec.h"
#include "core/test_support.h"

namespace veltrim::cli {
namespace {

using json = nlohmann::ordered_json;

using test::Call;
using test::Outcome;
using test::Put;

// Takes one project through new, simulate-blocks and process, then checks the printed JSON against
// the bytes on disk. The order matters: simulating and processing both need the project that New
// made, and processing needs the blocks file.
TEST(AcquisitionCommands, SimulatedBlocksProcessIntoARunAndAreWritten) {
    test::ScratchFolder folder;
    const std::string job = folder / "job", blocks = folder / "blocks.raw";
    ASSERT_EQ(Call([&](Commands& c) { return c.New(job); }).status, 0);
    ASSERT_EQ(Call([&](Commands& c) { return c.SimulateBlocks(job, blocks, 3, "", 11); }).status,
              0);
    // Three blocks of 8 channels with 2048 four-byte floats each come to 196608 bytes, or 65536 a
    // block. All eight channels are in the file although a new project uses only two.
    EXPECT_EQ(test::ReadBytes(blocks).size(), 3u * 8 * 2048 * 4);

    // Slot 2 is asked for, with writing and JSON output both on, so that one call yields the
    // printed figures and the stored run compared below.
    const Outcome processed =
        Call([&](Commands& c) { return c.Process(job, blocks, 2, true, true); });
    ASSERT_EQ(processed.status, 0) << processed.err;
    const json j = json::parse(processed.out);
    EXPECT_EQ(j["blocks"], 3);
    EXPECT_EQ(j["slot"], 2);
    // The tolerance of 0.2 % allows about 3.6 rpm either side of 1780.
    EXPECT_NEAR(j["speed"].get<double>(), 1780, 1780 * 0.002);  // the built-in rotor
    EXPECT_LE(j["speed_min"].get<double>(), j["speed"].get<double>());
    ASSERT_EQ(j["channels"].size(), 2u);  // the tach and the accelerometer of a new project
    // Channel numbers in the JSON count from 1 while its array counts from 0, so index 1 is
    // channel 2.
    EXPECT_EQ(j["channels"][1]["number"], 2);
    EXPECT_GT(j["channels"][1]["amp1x"].get<double>(), 0);
    // The ordered JSON type keeps the keys as they were printed, so this comparison fixes their
    // order as well as their names.
    std::vector<std::string> keys;
    for (const auto& item : j["channels"][1].items()) keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"number", "overall", "amp1x", "phase1x", "mean_volts"}));

    // Written as a run: the run log and the last block as slot 2's time block.
    const std::vector<uint8_t> project = test::ReadBytes(job + ".vtm");
    RunLog log;
    // The run log starts at byte 8192 of the project. DecodeRunLog returns its complaint as text,
    // so an empty result means the log was accepted.
    ASSERT_EQ(DecodeRunLog(std::span<const uint8_t>(project).subspan(8192), log), "");
    EXPECT_EQ(log.CurrentRun, 2);
    // The log holds floats and the JSON number is parsed as a double, so it is narrowed before the
    // comparison.
    EXPECT_FLOAT_EQ(log.Runs[2].Amp1x[1], j["channels"][1]["amp1x"].get<float>());
    EXPECT_EQ(log.RunHeaders[2].LastBlockNumber, 3);
    // Time blocks start at byte 24576 and take 65536 bytes a slot. Writing slot 2 leaves a file
    // that reaches to the end of that slot, 221184 bytes, with room for slots 0 and 1 before it.
    ASSERT_EQ(project.size(), 24576u + 3 * 65536);
    const std::vector<uint8_t> raw = test::ReadBytes(blocks);
    // Two whole blocks come before the third, so it starts at byte 131072 of the blocks file.
    const std::size_t lastBlock = 2 * 65536;
    // Tach volts of the last block, kept as engineering units about their mean (1 EU per volt).
    double rawMean = 0;
    // A channel's samples lie side by side, not interleaved with the others, and channel 1 comes
    // first. Stepping 4 bytes from the block's start therefore reads just the tach.
    for (int i = 0; i < 2048; ++i) rawMean += test::At<float>(raw, lastBlock + i * 4);
    rawMean /= 2048;
    // Byte 40 is sample 10 of the tach on both sides: 24576 + 2 * 65536 + 40 in the project and
    // 131072 + 40 in the blocks file.
    EXPECT_NEAR(test::At<float>(project, 24576 + 2 * 65536 + 40),
                test::At<float>(raw, lastBlock + 40) - rawMean, 1e-4);
}

// Exit status 1 stands for input files that cannot be used, and 2 for arguments that are out of
// range.
TEST(AcquisitionCommands, BadInputIsRefused) {
    test::ScratchFolder folder;
    const std::string job = folder / "job";
    ASSERT_EQ(Call([&](Commands& c) { return c.New(job); }).status, 0);
    test::WriteBytes(folder / "short.raw", std::vector<uint8_t>(1000, 0));
    const Outcome shortFile =
        Call([&](Commands& c) { return c.Process(job, folder / "short.raw", {}, false, false); });
    EXPECT_EQ(shortFile.status, 1);
    EXPECT_NE(shortFile.err.find("not a whole number of 65536-byte blocks"), std::string::npos);
    EXPECT_EQ(Call([&](Commands& c) {
                  return c.Process(job, folder / "none.raw", {}, false, false);
              }).status,
              1);
    // Slots run from 0 to 15. The file is the short one that gave status 1 above, so status 2 here
    // shows that the slot is checked before the file's length.
    EXPECT_EQ(Call([&](Commands& c) {
                  return c.Process(job, folder / "short.raw", 16, false, false);
              }).status,
              2);
    EXPECT_EQ(Call([&](Commands& c) {
                  return c.SimulateBlocks(job, folder / "b.raw", 0, "", {});
              }).status,
              2);
    // The bytes spell {"speed_rpm":-1}, which is well-formed JSON, so it is the value that has to
    // be refused and the message must name its key.
    test::WriteBytes(folder / "rotor.json", {'{', '"', 's', 'p', 'e', 'e', 'd', '_', 'r', 'p', 'm',
                                             '"', ':', '-', '1', '}'});
    const Outcome badRotor = Call([&](Commands& c) {
        return c.SimulateBlocks(job, folder / "b.raw", 2, folder / "rotor.json", {});
    });
    EXPECT_EQ(badRotor.status, 1);
    EXPECT_NE(badRotor.err.find("speed_rpm"), std::string::npos);
}

TEST(AcquisitionCommands, EveryFailingStepOfTheBlocksOutputKeepsThePreviousFile) {
    test::ScratchFolder folder;
    const std::string job = folder / "job", blocks = folder / "blocks.raw";
    ASSERT_EQ(Call([&](Commands& c) { return c.New(job); }).status, 0);
    // With no step number given, this file system lets everything succeed and just counts the
    // steps, which sets the range of the loop below.
    test::FailingFileSystem counting;
    const auto simulate = [&](Commands& c) { return c.SimulateBlocks(job, blocks, 3, "", 11); };
    ASSERT_EQ(Call(simulate, &counting).status, 0);
    // Create, a write per block, sync, close, rename and the folder's sync.
    ASSERT_EQ(counting.steps, 8);
    const std::vector<uint8_t> previous = test::ReadBytes(blocks);

    // Another seed gives other samples. With the same seed, a replaced file would equal the
    // previous one and the comparison in the loop could not tell them apart.
    const auto other = [&](Commands& c) { return c.SimulateBlocks(job, blocks, 3, "", 12); };
    // Each round fails one step, from the first to the last. Step 8 has to come last because it
    // leaves the new blocks in place, and earlier rounds compare against the previous ones.
    for (int k = 1; k <= counting.steps; ++k) {
        test::FailingFileSystem failing(k);
        const Outcome o = Call(other, &failing);
        EXPECT_EQ(o.status, 1) << "step " << k;
        EXPECT_EQ(o.err, "Unable to save " + blocks + ".\nNo space left on device\n") << k;
        // Only the folder's sync comes after the rename.
        EXPECT_EQ(test::ReadBytes(blocks) == previous, k < counting.steps) << "step " << k;
        // The listing shows that no temporary file stays behind, whichever step failed.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"blocks.raw", "job.vtm"})) << k;
    }
    ASSERT_EQ(Call(other).status, 0);
    EXPECT_EQ(test::ReadBytes(blocks).size(), previous.size());
    EXPECT_NE(test::ReadBytes(blocks), previous);  // other noise
}

TEST(AcquisitionCommands, AFaultWhileSimulatingIsReportedAndKeepsThePreviousFile) {
    test::ScratchFolder folder;
    const std::string job = folder / "job", blocks = folder / "blocks.raw";
    ASSERT_EQ(Call([&](Commands& c) { return c.New(job); }).status, 0);
    ASSERT_EQ(Call([&](Commands& c) { return c.SimulateBlocks(job, blocks, 2, "", 1); }).status, 0);
    const std::vector<uint8_t> previous = test::ReadBytes(blocks);
    // The trial run is current and plane 1's trial weight is not a number: the rotor cannot
    // carry it.
    std::vector<uint8_t> project = test::ReadBytes(job + ".vtm");
    // The current run is the int16 at byte 6 of the run log.
    Put<int16_t>(project, 8192 + 6, 1);
    // Trial weights start at byte 9996 of the run log. Each plane's record opens with a two-byte
    // keep flag, so the first magnitude of plane 1 is 2 bytes in.
    Put<float>(project, 8192 + 9996 + 2, NAN);
    test::WriteBytes(job + ".vtm", project);

    const Outcome o = Call([&](Commands& c) { return c.SimulateBlocks(job, blocks, 2, "", 1); });
    EXPECT_EQ(o.status, 1);
    // The fault is reported as a message with exit status 1 rather than escaping the command, and
    // it names the first block, where simulation stopped.
    EXPECT_EQ(o.err, "Unable to simulate block 1 for " + job + ".vtm.\n 6 Overflow\n");
    EXPECT_EQ(test::ReadBytes(blocks), previous);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"blocks.raw", "job.vtm"}));
}

TEST(AcquisitionCommands, ABlockWithASampleThatIsNotAFiniteNumberIsRefusedByName) {
    test::ScratchFolder folder;
    const std::string job = folder / "job", blocks = folder / "blocks.raw";
    ASSERT_EQ(Call([&](Commands& c) { return c.New(job); }).status, 0);
    ASSERT_EQ(Call([&](Commands& c) { return c.SimulateBlocks(job, blocks, 3, "", 1); }).status, 0);
    const std::vector<uint8_t> valid = test::ReadBytes(blocks);
    const std::vector<uint8_t> project = test::ReadBytes(job + ".vtm");
    // These come to 65536 bytes a block and 8192 bytes a channel within it.
    constexpr std::size_t kBlock = 8 * 2048 * 4, kChannel = 2048 * 4;
    // Blocks and channels count from 1, as the error message prints them, while samples count from
    // 0.
    struct Case {
        int block, channel, sample;
        float value;
    };
    // Channels 1 (tach) and 2 are in use; an unused channel is never read, so it is not checked.
    for (const Case& c :
         {Case{2, 2, 100, NAN}, Case{1, 1, 0, INFINITY}, Case{3, 2, 2047, -INFINITY}}) {
        // Starting from the valid bytes each time leaves one bad sample per case, so the message
        // can be traced to it.
        std::vector<uint8_t> bytes = valid;
        // For block 2, channel 2, sample 100 this is 65536 + 8192 + 400 = 74128. The other two
        // cases land on the very first sample of the file and on the last sample of channel 2 in
        // the last block.
        Put<float>(bytes, (c.block - 1) * kBlock + (c.channel - 1) * kChannel + c.sample * 4,
                   c.value);
        test::WriteBytes(blocks, bytes);
        // Writing is on, so an unchanged project afterwards shows that the refusal came before any
        // run was stored.
        const Outcome o =
            Call([&](Commands& cmd) { return cmd.Process(job, blocks, {}, true, false); });
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "Block " + std::to_string(c.block) + " of " + blocks +
                             " is refused: channel " + std::to_string(c.channel) +
                             " holds a sample that is not a finite number.\n");
        EXPECT_EQ(test::ReadBytes(job + ".vtm"), project);  // no run written
    }
    // A file of nothing but infinities, as a broken recorder might leave.
    std::vector<uint8_t> infinite(kBlock);
    for (std::size_t i = 0; i < infinite.size(); i += 4) Put<float>(infinite, i, INFINITY);
    test::WriteBytes(blocks, infinite);
    // JSON is asked for here as well, and nothing may be printed for a refused file.
    const Outcome o = Call([&](Commands& c) { return c.Process(job, blocks, {}, true, true); });
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.out.empty());
    EXPECT_EQ(test::ReadBytes(job + ".vtm"), project);
}

}  // namespace
}  // namespace veltrim::cli

namespace veltrim::cli {
namespace {

TEST(JobCommand, SimulateJobPrintsTheWholeJob) {
    test::ScratchFolder folder;
    JobRequest request;
    request.planes = 2;
    request.keep = false;
    request.project = folder / "job.vtm";
    request.json = true;
    const test::Outcome outcome = test::Call([&](Commands& c) { return c.SimulateJob(request); });
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto j = nlohmann::ordered_json::parse(outcome.out);
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"planes", "responses", "runs", "trial_solution",
                                              "trim_solution", "reduction"}));
    EXPECT_EQ(j["responses"], 2);
    // Two planes take P + 2 = 4 runs: the initial run in slot 0, a trial run for each plane and
    // the trim run in slot 3.
    ASSERT_EQ(j["runs"].size(), 4u);
    EXPECT_EQ(j["runs"][3]["slot"], 3);
    EXPECT_EQ(j["runs"][3]["amp1x"].size(), 2u);
    EXPECT_EQ(j["trial_solution"][1]["plane"], 2);
    EXPECT_EQ(j["trim_solution"][0]["split"], nullptr);
    // The reduction is a fraction, so 0.9 means that at least 90 % of the vibration is gone.
    EXPECT_GE(j["reduction"].get<double>(), 0.9);
    EXPECT_TRUE(std::filesystem::exists(folder / "job.vtm"));
    // The project is kept, so a second job there is refused rather than overwriting it.
    EXPECT_EQ(test::Call([&](Commands& c) { return c.SimulateJob(request); }).status, 1);
    // One response cannot serve two planes. The project still exists, yet the status is now 2 and
    // not 1, so the request is checked before the folder.
    request.responses = 1;
    EXPECT_EQ(test::Call([&](Commands& c) { return c.SimulateJob(request); }).status, 2);
}

// The same rotor balanced again from the first job's stored coefficients: one run instead of
// P + 2, and the same reduction within 5 points.
TEST(JobCommand, AOneShotJobFromStoredCoefficientsReducesAsTheFullJobDid) {
    test::ScratchFolder folder;
    JobRequest full;
    full.planes = 2;
    full.project = folder / "full";
    full.json = true;
    const test::Outcome first = test::Call([&](Commands& c) { return c.SimulateJob(full); });
    ASSERT_EQ(first.status, 0) << first.err;
    const double fullReduction =
        nlohmann::ordered_json::parse(first.out)["reduction"].get<double>();
    ASSERT_EQ(test::Call([&](Commands& c) {
                  return c.Coefficients(folder / "full", folder / "ic.json");
              }).status,
              0);

    JobRequest oneShot;
    oneShot.oneShotFile = folder / "ic.json";  // the planes and channels come from the file
    oneShot.project = folder / "again";
    oneShot.json = true;
    const test::Outcome again = test::Call([&](Commands& c) { return c.SimulateJob(oneShot); });
    ASSERT_EQ(again.status, 0) << again.err;
    const auto j = nlohmann::ordered_json::parse(again.out);
    EXPECT_EQ(j["planes"], 2);
    ASSERT_EQ(j["runs"].size(), 2u);  // the initial run and the trim run
    // The trim run keeps slot P + 1 = 3 as in a full job, although no trial runs fill slots 1 and
    // 2.
    EXPECT_EQ(j["runs"][1]["slot"], 3);
    EXPECT_EQ(j["one_shot_solution"].size(), 2u);
    EXPECT_FALSE(j.contains("trial_solution"));
    EXPECT_NEAR(j["reduction"].get<double>(), fullReduction, 0.05);

    // A file that is not a coefficient file is refused with its reason.
    oneShot.oneShotFile = folder / "full.vtm";
    // A fresh project name makes sure the refusal is about the coefficient file and not about a
    // project that already exists.
    oneShot.project = folder / "third";
    const test::Outcome refused = test::Call([&](Commands& c) { return c.SimulateJob(oneShot); });
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("full.vtm"), std::string::npos) << refused.err;
}

TEST(JobCommand, ATrialWeightThatIsNoWeightIsAUsageError) {
    test::ScratchFolder folder;
    JobRequest request;
    request.project = folder / "job";
    // A float32 holds at most about 3.4e38; 0 or less used to stand for the suggested weight.
    for (double weight : {std::nan(""), -1.0, 0.0, -0.0, double(INFINITY), 1e39}) {
        request.trialWeight = weight;
        const test::Outcome o = test::Call([&](Commands& c) { return c.SimulateJob(request); });
        EXPECT_EQ(o.status, 2) << weight;
        EXPECT_NE(o.err.find("is not a number above 0 that a project can store"), std::string::npos)
            << o.err;
    }
    // No project may be left behind, so the weight has to be refused before anything is saved.
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace veltrim::cli
