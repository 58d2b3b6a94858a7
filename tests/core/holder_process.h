#pragma once

// Another process holding a project, as a second program or a command-line writer would: a child
// of the test that takes the engine's hold and keeps it until it is killed, or for a while.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/dates.h"
#include "core/project_hold.h"

namespace veltrim::test {

class HolderProcess {
  public:
    // Holds `projectFile` as `program`; lets go after `holdFor`, or keeps it until killed when
    // that is zero.
    HolderProcess(const std::string& projectFile, const std::string& program,
                  std::chrono::milliseconds holdFor = std::chrono::milliseconds(0)) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            SystemClock clock;
            ProjectHold hold;
            const bool taken =
                hold.Take(projectFile, ProjectHolder::Self(program, clock),
                          std::chrono::milliseconds(0)) == ProjectHold::Outcome::Taken;
            const char answer = taken ? 'T' : 'N';
            (void)!::write(ready[1], &answer, 1);
            if (!taken) ::_exit(3);
            if (holdFor.count() == 0) {
                for (;;) ::pause();
            }
            std::this_thread::sleep_for(holdFor);
            hold.Release();
            ::_exit(0);
        }
        ::close(ready[1]);
        char answer = 0;
        holding_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'T';
        ::close(ready[0]);
    }
    ~HolderProcess() { Kill(); }
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;

    // Ends the holder as a crash would: no chance to let go of anything itself.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        Wait();
    }
    // Waits for a holder that lets go by itself to end.
    void Wait() {
        if (pid_ <= 0) return;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    bool Holding() const { return holding_; }
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

}  // namespace veltrim::test
