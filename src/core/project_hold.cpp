#include "core/project_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>

#include "core/file_system.h"

namespace veltrim {
namespace {

constexpr std::size_t kLongestField = 100;
constexpr std::size_t kLongestText = 1024;
constexpr auto kPollInterval = std::chrono::milliseconds(25);

// What keeps the lock file from being opened, in the operator's words, naming it; `error` is the
// first refusal, which says why (a second try in a folder that cannot be written finds no file).
std::string OpenProblem(const std::string& lockFile, int error) {
    struct stat info {};
    const bool exists = ::lstat(lockFile.c_str(), &info) == 0;
    if (exists && S_ISLNK(info.st_mode)) {
        return "The lock file " + lockFile + " is a symbolic link, which is never followed.";
    }
    if (exists && S_ISDIR(info.st_mode)) return "The lock file " + lockFile + " is a folder.";
    return "The lock file " + lockFile + (exists ? " cannot be opened: " : " cannot be made: ") +
           std::strerror(error) + ".";
}

std::string StepProblem(const std::string& lockFile, const char* step) {
    return "The lock file " + lockFile + " cannot be " + step + ": " + std::strerror(errno) + ".";
}

// A field from the lock file goes into messages and onto terminals: printable characters only,
// and not without end.
std::string Cleaned(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
        if (out.size() == kLongestField) break;
    }
    return out;
}

// Whether the open file `fd` is still the one the path names: a holder letting go removes the
// file, and a lock on a removed file holds nothing.
bool SameFile(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string ReadText(int fd) {
    std::string text(kLongestText, '\0');
    ssize_t n;
    do {
        n = ::pread(fd, text.data(), text.size(), 0);
    } while (n < 0 && errno == EINTR);
    text.resize(n > 0 ? std::size_t(n) : 0);
    return text;
}

bool WriteText(int fd, const std::string& text) {
    if (::ftruncate(fd, 0) != 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

int LockNow(int fd) {
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

ProjectHolder ProjectHolder::Self(const std::string& program, const Clock& clock) {
    ProjectHolder self;
    self.program = program;
    self.pid = long(::getpid());
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) self.host = Cleaned(host);
    self.since = FormatIsoDate(clock.Now());
    return self;
}

std::string ProjectHolder::Describe() const {
    if (!Named()) return "another program";
    std::string text = program + " (process " + std::to_string(pid);
    if (!host.empty()) text += " on " + host;
    if (!since.empty()) {
        const std::optional<DayCount> date = ParseIsoDate(since);
        text += ", since " + (date ? FormatReportDate(*date) : since);
    }
    return text + ")";
}

std::string ProjectHolder::Encode() const {
    return "program=" + program + "\npid=" + std::to_string(pid) + "\nhost=" + host +
           "\nsince=" + since + "\n";
}

ProjectHolder ProjectHolder::Decode(const std::string& text) {
    ProjectHolder holder;
    // The text is written in one piece after the lock is taken; until it ends in its last line,
    // the holder has not named itself.
    if (text.empty() || text.back() != '\n' || text.find("\nsince=") == std::string::npos) {
        return holder;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = Cleaned(line.substr(equals + 1));
        if (key == "program") holder.program = value;
        if (key == "host") holder.host = value;
        if (key == "since") holder.since = value;
        if (key == "pid") holder.pid = std::strtol(value.c_str(), nullptr, 10);
    }
    return holder;
}

ProjectHold::ProjectHold(ProjectHold&& other) noexcept { *this = std::move(other); }

ProjectHold& ProjectHold::operator=(ProjectHold&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        lockFile_ = std::move(other.lockFile_);
        other_ = std::move(other.other_);
        error_ = std::move(other.error_);
        other.fd_ = -1;
    }
    return *this;
}

std::string ProjectHold::LockFileOf(const std::string& projectFile) {
    return PosixFileSystem().Resolve(projectFile) + ".lock";
}

bool ProjectHold::Holds(const std::string& projectFile) const {
    return Held() && lockFile_ == LockFileOf(projectFile);
}

ProjectHold::Attempt ProjectHold::TryOnce(const std::string& lockFile, const ProjectHolder& self,
                                          int& fd) {
    // A link in place of the lock file is never followed: the file is written.
    bool writable = true;
    fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    const int firstError = errno;
    if (fd < 0 && firstError == EACCES) {
        writable = false;  // left by a holder of another user; it can still be locked and read
        fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        error_ = OpenProblem(lockFile, firstError);
        return Attempt::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error_ = "The lock file " + lockFile + " is not a plain file.";
        return Attempt::Failed;
    }
    if (LockNow(fd) != 0) {
        if (errno != EWOULDBLOCK) {
            error_ = StepProblem(lockFile, "locked");
            return Attempt::Failed;
        }
        if (!SameFile(fd, lockFile)) return Attempt::Again;
        other_ = ProjectHolder::Decode(ReadText(fd));
        return Attempt::Held;
    }
    if (!SameFile(fd, lockFile)) return Attempt::Again;
    if (!writable) {
        // Nobody holds it, but its text cannot be replaced: the file goes, and a new one is made.
        if (::unlink(lockFile.c_str()) != 0) {
            error_ = StepProblem(lockFile, "replaced");
            return Attempt::Failed;
        }
        return Attempt::Again;
    }
    if (!WriteText(fd, self.Encode())) {
        error_ = StepProblem(lockFile, "written");
        ::unlink(lockFile.c_str());
        return Attempt::Failed;
    }
    return Attempt::Taken;
}

ProjectHold::Outcome ProjectHold::Take(const std::string& projectFile, const ProjectHolder& self,
                                       std::chrono::milliseconds waitForTool,
                                       const WaitNotice& waiting) {
    const std::string lockFile = LockFileOf(projectFile);
    if (Held() && lockFile == lockFile_) return Outcome::Taken;
    const auto deadline = std::chrono::steady_clock::now() + waitForTool;
    other_ = {};
    error_.clear();
    bool told = false;
    for (int changes = 0; changes < 100;) {
        int fd = -1;
        const Attempt attempt = TryOnce(lockFile, self, fd);
        if (attempt == Attempt::Taken) {
            Release();
            fd_ = fd;
            lockFile_ = lockFile;
            return Outcome::Taken;
        }
        if (fd >= 0) ::close(fd);
        if (attempt == Attempt::Failed) return Outcome::Failed;
        if (attempt == Attempt::Again) ++changes;
        if (attempt == Attempt::Held) {
            const bool shortLived = !other_.Named() || other_.program == kCommandLineHolder;
            if (!shortLived || std::chrono::steady_clock::now() >= deadline) {
                return Outcome::HeldElsewhere;
            }
            if (!told && waiting) waiting(other_, waitForTool);
            told = true;
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    error_ = "The lock file " + lockFile + " keeps changing.";
    return Outcome::Failed;
}

void ProjectHold::Release() {
    if (fd_ < 0) return;
    // Removed while still locked, so that nobody takes a file that is about to go.
    if (SameFile(fd_, lockFile_)) ::unlink(lockFile_.c_str());
    ::close(fd_);
    fd_ = -1;
    lockFile_.clear();
}

bool WriteProtected(const std::string& projectFile) {
    struct stat info {};
    return ::stat(projectFile.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & S_IWUSR) == 0;
}

}  // namespace veltrim
