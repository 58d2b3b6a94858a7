// The hold of a project: one holder at a time, named to the others; a holder that ended by any
// route holds nothing; every path to one project shares its hold.

#include "core/project_hold.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "core/holder_process.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Outcome = ProjectHold::Outcome;

// Exercises ProjectHold, which takes a project by way of a .lock file beside it, and
// ProjectHolder, the text in that file telling who took it. The tests set two holds in one
// process, or a hold here and a HolderProcess, against each other, then look at the outcome, the
// holder named and the lock file. Neither the presence of that file nor its text decides who holds
// the project: a killed holder's file and a hand-written one are both taken over.
std::string Text(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

ProjectHolder Bench() {
    ProjectHolder holder;
    holder.program = "Veltrim";
    holder.pid = 4242;
    holder.host = "bench";
    holder.since = "2024-05-01T10:22:33";
    return holder;
}

TEST(ProjectHolder, NamesProgramProcessHostAndTime) {
    const ProjectHolder holder = Bench();
    const std::string text = holder.Encode();
    EXPECT_EQ(text, "program=Veltrim\npid=4242\nhost=bench\nsince=2024-05-01T10:22:33\n");
    EXPECT_EQ(ProjectHolder::Decode(text).Describe(),
              "Veltrim (process 4242 on bench, since 01-May-2024 10:22:33)");

    // A text cut short while its holder writes it, or empty, names nobody yet.
    for (const std::string& partial : {std::string(), text.substr(0, 20), text.substr(0, 40)}) {
        // The cuts fall right after "pid=" and inside "since" (20 and 40 characters), so even
        // three complete lines are not enough to name the holder.
        EXPECT_EQ(ProjectHolder::Decode(partial).Describe(), "another program") << partial;
    }
    // What another process wrote reaches messages and terminals without its control characters.
    const ProjectHolder odd =
        ProjectHolder::Decode("program=Vel\x1b[2Jtrim\npid=7\nhost=a\tb\nsince=later\n");
    // The escape byte and the tab are dropped while the printable [2J stays; a time not in the
    // stored form is shown as it came.
    EXPECT_EQ(odd.Describe(), "Vel[2Jtrim (process 7 on ab, since later)");
}

TEST(ProjectHolder, SelfIsThisProcessNow) {
    // 0.4322 of a day is 37342.08 seconds, or 10 h 22 min 22 s; the fraction of a second is not
    // stored.
    const test::FixedClock clock(45413.4322);  // 2024-05-01 10:22:22
    const ProjectHolder self = ProjectHolder::Self("veltrim-cli", clock);
    EXPECT_EQ(self.pid, long(::getpid()));
    EXPECT_EQ(self.since, "2024-05-01T10:22:22");
    EXPECT_FALSE(self.host.empty());
}

class ProjectHoldTest : public ::testing::Test {
  protected:
    // Repeated calls give equal holders because the clock stands still; comparing the lock file
    // with a fresh Self() relies on that.
    ProjectHolder Self(const std::string& program = "Veltrim") {
        return ProjectHolder::Self(program, clock);
    }
    test::ScratchFolder folder;
    test::FixedClock clock{45413.4322};
    const std::string project = folder / "pump.vtm", lockFile = folder / "pump.vtm.lock";
};

TEST_F(ProjectHoldTest, ASecondHolderIsTurnedAwayUntilTheFirstLetsGo) {
    ProjectHold first, second;
    ASSERT_EQ(first.Take(project, Self(), milliseconds(0)), Outcome::Taken);
    EXPECT_TRUE(first.Holds(project));
    EXPECT_EQ(Text(lockFile), Self().Encode());

    // Turned away without waiting, second still learns from the lock file who is in the way.
    EXPECT_EQ(second.Take(project, Self("Other"), milliseconds(0)), Outcome::HeldElsewhere);
    EXPECT_EQ(second.Holder().Describe(), "Veltrim (process " + std::to_string(::getpid()) +
                                              " on " + Self().host +
                                              ", since 01-May-2024 10:22:22)");
    EXPECT_FALSE(second.Held());

    first.Release();
    EXPECT_FALSE(std::filesystem::exists(lockFile));  // nothing left behind
    EXPECT_EQ(second.Take(project, Self("Other"), milliseconds(0)), Outcome::Taken);
    EXPECT_EQ(ProjectHolder::Decode(Text(lockFile)).program, "Other");
}

TEST_F(ProjectHoldTest, HoldingAnotherProjectLetsGoOfTheFirstOnlyOnceHeld) {
    const std::string other = folder / "fan.vtm";
    ProjectHold hold, elsewhere;
    ASSERT_EQ(hold.Take(project, Self(), milliseconds(0)), Outcome::Taken);
    ASSERT_EQ(elsewhere.Take(other, Self("Other"), milliseconds(0)), Outcome::Taken);
    // The new project is tried before the old one is given up; the other order would leave the
    // open project without a hold after a refusal.
    EXPECT_EQ(hold.Take(other, Self(), milliseconds(0)), Outcome::HeldElsewhere);
    EXPECT_TRUE(hold.Holds(project));  // turned away: the first is still held

    elsewhere.Release();
    EXPECT_EQ(hold.Take(other, Self(), milliseconds(0)), Outcome::Taken);
    EXPECT_TRUE(hold.Holds(other));
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    EXPECT_EQ(elsewhere.Take(project, Self("Other"), milliseconds(0)), Outcome::Taken);
}

// Eight threads take and let go of one project's hold 3,000 times each. A holder letting go
// removes the lock file while it still holds it, so a taker that opened the file just before may
// lock a file that no path names any more, while the next taker locks the new one: it must see
// that and try again, or two hold the project at once.
TEST_F(ProjectHoldTest, TakersRacingForOneProjectNeverHoldItTogether) {
    constexpr int kThreads = 8, kRounds = 3000;
    const ProjectHolder self = Self(kCommandLineHolder);
    std::atomic<int> holding{0}, most{0}, done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // A hold that cannot be taken at all ends the thread short of its rounds.
            int round = 0;
            for (int failed = 0; round < kRounds && failed < 1000;) {
                ProjectHold hold;
                const Outcome outcome = hold.Take(project, self, milliseconds(0));
                if (outcome != Outcome::Taken) {
                    failed += outcome == Outcome::Failed;
                    std::this_thread::yield();
                    continue;
                }
                const int now = ++holding;
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::yield();  // a moment held, as a writer holds it
                --holding;
                hold.Release();
                ++round;
            }
            if (round == kRounds) ++done;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(done, kThreads);
    EXPECT_EQ(most, 1);
    EXPECT_FALSE(std::filesystem::exists(lockFile));
}

TEST_F(ProjectHoldTest, AHolderThatWasKilledIsTakenOver) {
    test::HolderProcess holder(project, "Veltrim");
    ASSERT_TRUE(holder.Holding());
    ProjectHold hold;
    ASSERT_EQ(hold.Take(project, Self(), milliseconds(0)), Outcome::HeldElsewhere);
    EXPECT_EQ(hold.Holder().pid, long(holder.Pid()));

    // A killed process cannot run its own Release, so the hold has to end with the process itself.
    holder.Kill();
    ASSERT_TRUE(std::filesystem::exists(lockFile));  // a crash leaves its file behind
    EXPECT_EQ(hold.Take(project, Self(), milliseconds(0)), Outcome::Taken);
    // Taking over replaces the old text, or others would be pointed to a process that has ended.
    EXPECT_EQ(ProjectHolder::Decode(Text(lockFile)).pid, long(::getpid()));
}

// A process id can be given to another process after its holder ended: the file's text alone,
// naming a process that runs, holds nothing.
TEST_F(ProjectHoldTest, ALockFileNamingARunningProcessHoldsNothingByItself) {
    ProjectHolder stale = Bench();
    stale.pid = long(::getppid());
    const std::string text = stale.Encode();
    test::WriteBytes(lockFile, {text.begin(), text.end()});
    ProjectHold hold;
    EXPECT_EQ(hold.Take(project, Self(), milliseconds(0)), Outcome::Taken);
    EXPECT_EQ(ProjectHolder::Decode(Text(lockFile)).pid, long(::getpid()));
}

TEST_F(ProjectHoldTest, ACommandLineWriterIsWaitedForAndAProgramIsNot) {
    {
        // The writer lets go by itself well within the 30 seconds given to Take, so a single call
        // has to wait and then succeed.
        test::HolderProcess writer(project, kCommandLineHolder, milliseconds(300));
        ASSERT_TRUE(writer.Holding());
        ProjectHold hold;
        EXPECT_EQ(hold.Take(project, Self(), seconds(30)), Outcome::Taken);
        writer.Wait();
    }
    test::HolderProcess program(folder / "fan.vtm", kProgramHolder);
    ASSERT_TRUE(program.Holding());
    ProjectHold hold;
    const auto start = std::chrono::steady_clock::now();
    // A long wait is offered and must go unused: the kind of holder decides whether Take waits at
    // all.
    EXPECT_EQ(hold.Take(folder / "fan.vtm", Self(), seconds(60)), Outcome::HeldElsewhere);
    // Half the limit leaves room for a slow machine and still tells a prompt refusal from a full
    // wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(30));
    EXPECT_EQ(hold.Holder().program, "Veltrim");
}

TEST_F(ProjectHoldTest, EveryPathToOneProjectSharesItsHold) {
    test::WriteBytes(project, {1, 2, 3});
    const std::string link = folder / "link.vtm";
    std::filesystem::create_symlink(project, link);
    ProjectHold direct, throughLink;
    ASSERT_EQ(direct.Take(project, Self(), milliseconds(0)), Outcome::Taken);
    EXPECT_TRUE(direct.Holds(link));
    EXPECT_EQ(throughLink.Take(link, Self("Other"), milliseconds(0)), Outcome::HeldElsewhere);
    // The lock belongs beside the file the link leads to; a second one beside the link would let
    // both holds succeed.
    EXPECT_FALSE(std::filesystem::exists(link + ".lock"));
}

TEST_F(ProjectHoldTest, ALockFileThatIsALinkIsNeitherFollowedNorWritten) {
    const std::string victim = folder / "victim.txt";
    test::WriteBytes(victim, {'k', 'e', 'e', 'p'});
    std::filesystem::create_symlink(victim, lockFile);
    ProjectHold hold;
    EXPECT_EQ(hold.Take(project, Self(), milliseconds(0)), Outcome::Failed);
    EXPECT_EQ(hold.Error(),
              "The lock file " + lockFile + " is a symbolic link, which is never followed.");
    EXPECT_EQ(Text(victim), "keep");
}

// What `answer` returns in a process that may not write where the superuser could: the tests run
// as root, who may write into any folder, so the child gives up root for "nobody" (65534) first.
std::string AsUnprivileged(const std::function<std::string()>& answer) {
    if (::geteuid() != 0) return answer();
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        const std::string text =
            ::setgid(65534) == 0 && ::setuid(65534) == 0 ? answer() : "still root";
        (void)!::write(pipe[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, std::size_t(n));
    ::close(pipe[0]);
    ::waitpid(pid, nullptr, 0);
    return text;
}

// In a folder that cannot be written the first refusal is the cause: the lock file cannot be
// made (the second try, read-only, only finds that there is none). A link or a folder in the
// lock file's place is said to be one. Each names the lock file.
TEST_F(ProjectHoldTest, ALockThatCannotBeTakenNamesTheLockFileAndTheCause) {
    const std::string readOnly = folder / "ro";
    std::filesystem::create_directory(readOnly);
    test::WriteBytes(readOnly + "/p.vtm", {1, 2, 3});
    ::chmod(readOnly.c_str(), 0555);
    const std::string said = AsUnprivileged([&] {
        ProjectHold hold;
        const Outcome outcome = hold.Take(readOnly + "/p.vtm", Self(), milliseconds(0));
        return outcome == Outcome::Failed ? hold.Error() : std::string("not refused");
    });
    ::chmod(readOnly.c_str(), 0755);
    EXPECT_EQ(said, "The lock file " + readOnly + "/p.vtm.lock cannot be made: Permission denied.");
    EXPECT_FALSE(std::filesystem::exists(readOnly + "/p.vtm.lock"));

    std::filesystem::create_directory(lockFile);
    ProjectHold hold;
    EXPECT_EQ(hold.Take(project, Self(), milliseconds(0)), Outcome::Failed);
    EXPECT_EQ(hold.Error(), "The lock file " + lockFile + " is a folder.");
    std::filesystem::remove(lockFile);
    std::filesystem::create_symlink(folder / "nowhere", lockFile);  // a link to nothing
    EXPECT_EQ(hold.Take(project, Self(), milliseconds(0)), Outcome::Failed);
    EXPECT_EQ(hold.Error(),
              "The lock file " + lockFile + " is a symbolic link, which is never followed.");
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
}

TEST_F(ProjectHoldTest, AWaitForACommandLineWriterIsToldOnceAtOnceAndAProgramIsNotWaitedFor) {
    std::vector<std::pair<std::string, milliseconds>> told;
    const ProjectHold::WaitNotice notice = [&](const ProjectHolder& holder, milliseconds longest) {
        told.emplace_back(holder.program, longest);
    };
    {
        test::HolderProcess writer(project, kCommandLineHolder, milliseconds(300));
        ASSERT_TRUE(writer.Holding());
        ProjectHold hold;
        EXPECT_EQ(hold.Take(project, Self(), seconds(30), notice), Outcome::Taken);
        writer.Wait();
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, "veltrim-cli");
    EXPECT_EQ(told[0].second, seconds(30));

    test::HolderProcess program(folder / "fan.vtm", kProgramHolder);
    ASSERT_TRUE(program.Holding());
    ProjectHold hold;
    EXPECT_EQ(hold.Take(folder / "fan.vtm", Self(), seconds(60), notice), Outcome::HeldElsewhere);
    EXPECT_EQ(told.size(), 1u);
    // Free, a project is taken without a word.
    EXPECT_EQ(hold.Take(folder / "free.vtm", Self(), seconds(60), notice), Outcome::Taken);
    EXPECT_EQ(told.size(), 1u);
}

// Only the owner's write permission counts: a file of mode 444, 400 or 464 is write-protected
// even though the superuser running the tests could write it.
TEST_F(ProjectHoldTest, AProjectFileItsOwnerMayNotWriteIsWriteProtected) {
    test::WriteBytes(project, {1, 2, 3});
    for (const auto& [mode, protectedFile] : std::vector<std::pair<int, bool>>{
             {0444, true}, {0400, true}, {0464, true}, {0644, false}, {0200, false}}) {
        ::chmod(project.c_str(), mode_t(mode));
        EXPECT_EQ(WriteProtected(project), protectedFile) << std::oct << mode;
    }
    const std::string link = folder / "link.vtm";
    std::filesystem::create_symlink(project, link);
    ::chmod(project.c_str(), 0444);
    EXPECT_TRUE(WriteProtected(link));  // what counts is the file the link names
    EXPECT_FALSE(WriteProtected(folder / "none.vtm"));
    EXPECT_FALSE(WriteProtected(folder.Path()));
}

}  // namespace
}  // namespace veltrim
