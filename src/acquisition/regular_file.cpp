/*
 * Tells whether a path leads to a regular file, and opens it for reading only then. The kind is
 * tested twice: by path first, so that a pipe or device found there is not opened at all, and
 * again on the open descriptor, since the path may lead elsewhere by then. An empty problem string
 * stands for success throughout.
 */
#include "acquisition/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace veltrim {
namespace {

std::string KindProblem(mode_t mode) {
    if (S_ISREG(mode)) return "";
    const char* kind = S_ISFIFO(mode)                   ? "a named pipe (FIFO)"
                       : S_ISDIR(mode)                  ? "a folder"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "no regular file";
    return std::string("is ") + kind + ", not a regular file";
}

std::string OpenProblem(int error) {
    if (error == ENOENT) return "does not exist";
    return std::string("cannot be opened: ") + std::strerror(error);
}

}  // namespace

std::string RegularFileProblem(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return OpenProblem(errno);
    return KindProblem(info.st_mode);
}

int OpenRegularFile(const std::string& path, std::string& problem) {
    problem = RegularFileProblem(path);
    if (!problem.empty()) return -1;
    // Non-blocking, so that a named pipe put in the file's place since the look is not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = OpenProblem(errno);
        return -1;
    }
    struct stat info {};
    problem = ::fstat(fd, &info) != 0 ? OpenProblem(errno) : KindProblem(info.st_mode);
    // Non-blocking mode served the open alone; setting the status flags to 0 clears it for the
    // caller's reads. Close-on-exec is a descriptor flag, which F_SETFL leaves set.
    if (problem.empty() && ::fcntl(fd, F_SETFL, 0) != 0) problem = OpenProblem(errno);
    if (!problem.empty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace veltrim
