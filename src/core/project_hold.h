#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/dates.h"

namespace veltrim {

// The command-line tool's name in a hold: it writes and lets go within moments, so others wait
// for it rather than turn away.
inline constexpr const char* kCommandLineHolder = "veltrim-cli";
// The program's name in a hold.
inline constexpr const char* kProgramHolder = "Veltrim";

// Who holds a project: the program, its process, its computer and since when.
struct ProjectHolder {
    std::string program;
    long pid = 0;
    std::string host;
    std::string since;  // local time, "yyyy-mm-ddThh:mm:ss"

    // This process, named `program`, from now on.
    static ProjectHolder Self(const std::string& program, const Clock& clock);

    // "Veltrim (process 4242 on bench, since 01-May-2024 10:22:33)"; "another program" when the
    // holder has not named itself yet.
    std::string Describe() const;
    bool Named() const { return !program.empty(); }

    // The lock file's text, and back; a text cut short or damaged gives an unnamed holder.
    std::string Encode() const;
    static ProjectHolder Decode(const std::string& text);
};

// The advisory lock that says a project is open for writing in one place. It is a lock of the
// operating system on a small file beside the project file ("job.vtm.lock"), which also names the
// holder. The system lets go of it when the holder's process ends by any route, so a holder that
// crashed or was killed leaves a file that no longer holds anyone, and the next comer takes it
// over; a process id in the file is only said, never trusted.
class ProjectHold {
  public:
    enum class Outcome { Taken, HeldElsewhere, Failed };

    ProjectHold() = default;
    ~ProjectHold() { Release(); }
    ProjectHold(ProjectHold&& other) noexcept;
    ProjectHold& operator=(ProjectHold&& other) noexcept;
    ProjectHold(const ProjectHold&) = delete;
    ProjectHold& operator=(const ProjectHold&) = delete;

    // Told once, as soon as Take starts to wait: for whom, and for how long at most.
    using WaitNotice =
        std::function<void(const ProjectHolder& holder, std::chrono::milliseconds longest)>;

    // Holds the project file `projectFile` for `self`, letting go of any project held before
    // only once the new one is held. While the command-line tool holds it (or a holder has not
    // named itself yet) this waits up to `waitForTool` for it to let go, telling `waiting` first;
    // a program holding it turns this away at once. Failed when the lock file cannot be made or
    // locked.
    Outcome Take(const std::string& projectFile, const ProjectHolder& self,
                 std::chrono::milliseconds waitForTool, const WaitNotice& waiting = {});
    // Lets go of the project, removing its lock file.
    void Release();

    bool Held() const { return fd_ >= 0; }
    // Whether this holds the project file `projectFile`.
    bool Holds(const std::string& projectFile) const;
    // After HeldElsewhere: who holds it.
    const ProjectHolder& Holder() const { return other_; }
    // After Failed: what is wrong, naming the lock file, with the system's first error text.
    const std::string& Error() const { return error_; }

    // The lock file of a project file: beside the file it names, through symbolic links, so that
    // every path to one project shares one lock.
    static std::string LockFileOf(const std::string& projectFile);

  private:
    enum class Attempt { Taken, Held, Failed, Again };
    Attempt TryOnce(const std::string& lockFile, const ProjectHolder& self, int& fd);

    int fd_ = -1;
    std::string lockFile_;
    ProjectHolder other_;
    std::string error_;
};

// Whether the owner of the file `projectFile` (through links) made it read-only: its owner may
// not write it (mode 444, say). The mode decides, not whether this process could write it: the
// superuser may write any file, and a save replaces the file by renaming anyway, so only the
// mode says what the owner wants.
bool WriteProtected(const std::string& projectFile);

}  // namespace veltrim
