// The command-line tool and a project that the program holds: writing commands are turned away
// with the holder named and write nothing, reading commands work as before, and a holder that
// was killed turns nobody away.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli/cli_call.h"
#include "core/holder_process.h"
#include "core/project_files.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

// Checks how commands behave when another process holds the project or its file is read-only. The
// fixture makes a real project and a block file in a scratch folder. Two tests then run one shared
// table of writing commands against that project and compare exit status, message and file bytes.
// The others run a single saving command while a command-line writer holds the project, or after
// the holding program was killed. A holder must report that it holds the project before a command
// runs, or the outcome would say nothing about holding.
struct WritingCommand {
    const char* name;
    std::function<int(cli::Commands&, const std::string& project, const std::string& blocks)> run;
};

// Each entry has what it needs to reach a save, and all share one signature so that the tests can
// loop over them; only "process" uses the block file. "new" and "simulate-job" are aimed at the
// project the fixture already made, so a save by them would show as changed bytes.
const WritingCommand kWritingCommands[] = {
    {"process --write", [](cli::Commands& c, const std::string& p,
                           const std::string& b) { return c.Process(p, b, 1, true, false); }},
    {"new", [](cli::Commands& c, const std::string& p, const std::string&) { return c.New(p); }},
    {"simulate-job --project",
     [](cli::Commands& c, const std::string& p, const std::string&) {
         cli::JobRequest request;
         request.project = p;
         return c.SimulateJob(request);
     }},
    {"rotor --customer",
     [](cli::Commands& c, const std::string& p, const std::string&) {
         cli::RotorRequest request;
         request.project = p;
         request.parties[0] = "Northfield Mills";  // --customer
         return c.Rotor(request);
     }},
    {"rotor --alarm-limits",
     [](cli::Commands& c, const std::string& p, const std::string&) {
         cli::RotorRequest request;
         request.project = p;
         request.alarmLimits = "0.1";
         return c.Rotor(request);
     }},
};

class HeldProjectCommandsTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on both files
    // being there.
    void SetUp() override {
        ASSERT_EQ(test::Call([&](cli::Commands& c) { return c.New(project); }).status, 0);
        ASSERT_EQ(test::Call([&](cli::Commands& c) {
                      return c.SimulateBlocks(project, blocks, 1, "", 7);
                  }).status,
                  0);
    }
    // Declared before the two paths because members are initialized in order of declaration and
    // both paths are built from it.
    test::ScratchFolder folder;
    const std::string project = folder / "pump", blocks = folder / "b.bin";
};

TEST_F(HeldProjectCommandsTest, WritingCommandsTurnAwayFromAProjectOpenInTheProgram) {
    test::HolderProcess program(project + ".vtm", kProgramHolder);
    ASSERT_TRUE(program.Holding());
    const std::vector<uint8_t> before = test::ReadBytes(project + ".vtm");
    // Ends at "on " because what follows depends on the machine; the loop checks the end of the
    // sentence separately.
    const std::string named = "The project " + project + ".vtm is open in Veltrim (process " +
                              std::to_string(program.Pid()) + " on ";

    for (const WritingCommand& command : kWritingCommands) {
        SCOPED_TRACE(command.name);
        const test::Outcome outcome =
            test::Call([&](cli::Commands& c) { return command.run(c, project, blocks); });
        EXPECT_EQ(outcome.status, 1);
        // rfind with position 0 matches only at the very start, so any text printed ahead of the
        // refusal fails too.
        EXPECT_EQ(outcome.err.rfind(named, 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find("); it was not written.\n"), std::string::npos);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(test::ReadBytes(project + ".vtm"), before);
        // The rotor entries store their data in this file beside the project, so unchanged .vtm
        // bytes alone would not show that they wrote nothing.
        EXPECT_FALSE(std::filesystem::exists(project + ".rotor.json"));
    }

    // Reading works as before: processing without saving, and showing the project.
    EXPECT_EQ(test::Call([&](cli::Commands& c) {
                  // The first false leaves out the save, the only difference from the table's
                  // "process --write" entry.
                  return c.Process(project, blocks, 1, false, false);
              }).status,
              0);
    EXPECT_EQ(test::Call([&](cli::Commands& c) { return c.Show(project); }).status, 0);
    EXPECT_EQ(test::ReadBytes(project + ".vtm"), before);
}

// A project file its owner made read-only is never replaced by a writer (a save renames a new
// file over it, which the folder would allow): each writer refuses it and says so.
TEST_F(HeldProjectCommandsTest, WritingCommandsRefuseAProjectFileMadeReadOnly) {
    const std::string file = project + ".vtm";
    ::chmod(file.c_str(), 0444);
    const std::vector<uint8_t> before = test::ReadBytes(file);
    for (const WritingCommand& command : kWritingCommands) {
        SCOPED_TRACE(command.name);
        const test::Outcome outcome =
            test::Call([&](cli::Commands& c) { return command.run(c, project, blocks); });
        EXPECT_EQ(outcome.status, 1);
        // Nothing in this message varies by machine or process, so the whole text is compared.
        EXPECT_EQ(outcome.err, "The project file " + file + " is read-only; it was not written.\n");
        EXPECT_EQ(test::ReadBytes(file), before);
        // A file renamed over this one would bring its own mode, so a replacement with equal bytes
        // could still show here.
        EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0444));
        EXPECT_FALSE(std::filesystem::exists(file + ".lock"));
    }
    EXPECT_EQ(test::Call([&](cli::Commands& c) { return c.Show(project); }).status, 0);
    EXPECT_EQ(test::Call([&](cli::Commands& c) {
                  return c.Process(project, blocks, 1, false, false);
              }).status,
              0);
}

// A writer that must wait for another says so at once, naming it and the longest wait.
TEST_F(HeldProjectCommandsTest, AWriterWaitingForAnotherSaysForWhomAndHowLong) {
    test::HolderProcess writer(project + ".vtm", kCommandLineHolder,
                               std::chrono::milliseconds(400));
    ASSERT_TRUE(writer.Holding());
    // Taken while the holder is known to be running, for the message put together after Wait().
    const pid_t pid = writer.Pid();
    const test::Outcome outcome =
        test::Call([&](cli::Commands& c) { return c.Process(project, blocks, 1, true, false); });
    writer.Wait();
    // Another command-line writer is waited for, not refused: the save goes through once the
    // holder's 400 ms are over.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string said = "The project " + project +
                             ".vtm is being written by veltrim-cli (process " +
                             std::to_string(pid) + " on ";
    EXPECT_EQ(outcome.err.rfind(said, 0), 0u) << outcome.err;
    const std::string wait = "; waiting up to 60 seconds for it to finish.\n";
    // Without this check a shorter message would wrap the unsigned subtraction below, and substr
    // would throw instead of the test failing with the text.
    ASSERT_GE(outcome.err.size(), wait.size());
    EXPECT_EQ(outcome.err.substr(outcome.err.size() - wait.size()), wait) << outcome.err;
}

TEST_F(HeldProjectCommandsTest, AKilledProgramTurnsNobodyAway) {
    test::HolderProcess program(project + ".vtm", kProgramHolder);
    ASSERT_TRUE(program.Holding());
    // Killed while holding, so the program has no chance to let go of the project itself.
    program.Kill();
    const test::Outcome outcome =
        test::Call([&](cli::Commands& c) { return c.Process(project, blocks, 1, true, false); });
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Reads the file back into fresh values, since exit status 0 alone would not show that run 1
    // reached the project.
    GlobalValues g;
    g.ProjectPath = project;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    ASSERT_EQ(ProjectFiles(g, fs, messages, clock).ReadProject(kAllParts), ReadResult::Read);
    EXPECT_GT(g.Log.Runs[1].Speed, 0);
    // The writer let go of the project when it was done.
    EXPECT_FALSE(std::filesystem::exists(project + ".vtm.lock"));
}

}  // namespace
}  // namespace veltrim
