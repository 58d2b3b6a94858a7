// Saves from several processes at once, and a saving process killed at any moment: the project
// always opens, holds one save or another in whole, and two writers of runs keep both runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "cli/cli_call.h"
#include "core/project_files.h"
#include "core/record_layout.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

// Runs `work` in a child process and returns the child's id; its exit status is what it returns.
template <typename F>
pid_t InChild(F work) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(work());
    return child;
}

int ExitStatus(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ReadResult ReadInto(GlobalValues& g, const std::string& project) {
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    g.ProjectPath = project;
    return ProjectFiles(g, fs, messages, clock).ReadProject(kAllParts);
}

// A new project and one block of the simulated analyzer for it.
void MakeProjectAndBlock(const std::string& project, const std::string& blocks) {
    ASSERT_EQ(test::Call([&](cli::Commands& c) { return c.New(project); }).status, 0);
    ASSERT_EQ(test::Call([&](cli::Commands& c) {
                  return c.SimulateBlocks(project, blocks, 1, "", 7);
              }).status,
              0);
}

// What two writers of runs 1 and 2 leave: each that said it wrote its run has it in the project,
// and each that was turned away wrote nothing; the first record is never touched.
void ExpectBothRunsOrARefusal(const std::string& project, const std::vector<uint8_t>& pristine,
                              int first, int second) {
    const std::vector<uint8_t> bytes = test::ReadBytes(project + ".vtm");
    ASSERT_GE(bytes.size(), std::size_t(kRunLogOffset));
    EXPECT_TRUE(std::equal(pristine.begin(), pristine.begin() + kRunLogOffset, bytes.begin()));
    GlobalValues g;
    ASSERT_EQ(ReadInto(g, project), ReadResult::Read);
    const std::pair<int, int> writers[] = {{1, first}, {2, second}};
    for (const auto& [slot, status] : writers) {
        SCOPED_TRACE("run " + std::to_string(slot));
        ASSERT_TRUE(status == 0 || status == 1) << status;
        EXPECT_EQ(g.Log.Runs[slot].Speed > 0, status == 0);
    }
}

TEST(ConcurrentSaves, TwoProcessesWritingRunsKeepBothRuns) {
    test::ScratchFolder folder;
    const std::string project = folder / "r", blocks = folder / "b.bin";
    MakeProjectAndBlock(project, blocks);
    const std::vector<uint8_t> pristine = test::ReadBytes(project + ".vtm");

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::WriteBytes(project + ".vtm", pristine);
        auto writeRun = [&](int slot) {
            return InChild([&, slot] {
                return test::Call([&](cli::Commands& c) {
                           return c.Process(project, blocks, slot, true, false);
                       })
                    .status;
            });
        };
        const pid_t first = writeRun(1), second = writeRun(2);
        ExpectBothRunsOrARefusal(project, pristine, ExitStatus(first), ExitStatus(second));
    }
}

// As an operator types it: "veltrim-cli process p b.bin --run 1 --write & veltrim-cli process p
// b.bin --run 2 --write & wait".
TEST(ConcurrentSaves, TwoCommandLineWritersKeepBothRuns) {
    test::ScratchFolder folder;
    const std::string project = folder / "p", blocks = folder / "b.bin";
    MakeProjectAndBlock(project, blocks);
    const std::vector<uint8_t> pristine = test::ReadBytes(project + ".vtm");

    auto writeRun = [&](const char* slot) {
        std::vector<std::string> words = {VELTRIM_CLI, "process", project,  blocks,
                                          "--run",     slot,      "--write"};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        pid_t child = -1;
        EXPECT_EQ(::posix_spawn(&child, VELTRIM_CLI, &quiet, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&quiet);
        return child;
    };
    for (int pair = 0; pair < 30; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        test::WriteBytes(project + ".vtm", pristine);
        const pid_t first = writeRun("1"), second = writeRun("2");
        ExpectBothRunsOrARefusal(project, pristine, ExitStatus(first), ExitStatus(second));
    }
}

TEST(ConcurrentSaves, AKilledSaveLeavesAWholeProject) {
    test::ScratchFolder folder;
    const std::string project = folder / "k";
    {
        GlobalValues g;
        g.ProjectPath = project;
        g.MakeNewProject();
        test::RecordingMessages messages;
        g.ResizeBuffers(messages);
        PosixFileSystem fs;
        test::FixedClock clock;
        ASSERT_TRUE(ProjectFiles(g, fs, messages, clock).SaveProject(kAllParts));
    }
    std::mt19937 random(11);
    for (int kill = 0; kill < 40; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // The child saves over and over, each save with its own speed in run 0 and slot 0.
        const pid_t child = InChild([&] {
            GlobalValues g;
            test::RecordingMessages messages;
            PosixFileSystem fs;
            test::FixedClock clock;
            ProjectFiles files(g, fs, messages, clock);
            g.ProjectPath = project;
            if (files.ReadProject(kAllParts) != ReadResult::Read) return 3;
            g.ResizeBuffers(messages);
            for (int save = 1;; ++save) {
                g.Log.Runs[0].Speed = float(save);
                g.Setup.Analyzer.Averages = int16_t(1 + save % 50);
                if (!files.SaveProject(save % 2 == 0 ? kAllParts : kRunLogPart)) return 4;
            }
        });
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        GlobalValues g;
        ASSERT_EQ(ReadInto(g, project), ReadResult::Read);
        const float speed = g.Log.Runs[0].Speed;
        EXPECT_EQ(speed, std::floor(speed));  // a whole number some save wrote
    }
}

}  // namespace
}  // namespace veltrim
