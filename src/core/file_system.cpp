/*
 * Implements the file-system steps on POSIX calls and builds on them a save that replaces a file
 * in one rename. A save resolves links, locks the existing target, clears old temporaries, writes
 * and syncs a new file beside the target, renames it over the target and syncs the folder. The
 * lock is held until after the rename, so a waiting saver must find out that its file was replaced
 * and lock again. The patching save feeds the same sequence with a base file copied in chunks, its
 * patches laid over each chunk.
 */
#include "core/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace veltrim {
namespace {

// Reads errno, so it must run before any other call that may change it; the callers below take the
// status first and close the descriptor afterwards.
FsStatus LastError() { return {std::strerror(errno)}; }

// 1 MiB, the most WriteContent holds of a file at a time, whatever the file's size.
constexpr uint64_t kCopyChunk = 1 << 20;

}  // namespace

// Follows links, so a link to a missing file counts as absent, and so does a folder or a path that
// cannot be examined.
bool PosixFileSystem::Exists(const std::string& path) const {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FsStatus PosixFileSystem::Size(const std::string& path, uint64_t& size) const {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return LastError();
    size = static_cast<uint64_t>(info.st_size);
    return {};
}

FsStatus PosixFileSystem::ReadRange(const std::string& path, uint64_t offset, uint64_t count,
                                    std::vector<uint8_t>& out) const {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LastError();
    uint64_t size = 0;
    struct stat info {};
    if (::fstat(fd, &info) == 0) size = static_cast<uint64_t>(info.st_size);
    // Testing offset < size first keeps the unsigned subtraction from wrapping. With size 100,
    // offset 90 and count 20 the buffer gets 10 bytes; from offset 100 on it gets none, and the
    // read still succeeds.
    out.resize(offset < size ? std::min(count, size - offset) : 0);
    std::size_t done = 0;
    // pread may return fewer bytes than asked, so the loop goes on from `done`; a signal that
    // interrupts the call just repeats it.
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            FsStatus status = LastError();
            ::close(fd);
            return status;
        }
        // End of file before the expected size means the file shrank after fstat; the resize below
        // then drops the part that was not filled.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return {};
}

FsStatus PosixFileSystem::Create(const std::string& path, Handle& handle) {
    // O_EXCL makes an existing name fail instead of being opened, which is what CreateTemporary
    // relies on to try another name.
    handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return handle < 0 ? LastError() : FsStatus{};
}

FsStatus PosixFileSystem::Write(Handle handle, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(handle, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        // A write may take only part of the data; the rest goes out in the next round.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

FsStatus PosixFileSystem::Sync(Handle handle) {
    return ::fsync(handle) != 0 ? LastError() : FsStatus{};
}

FsStatus PosixFileSystem::Close(Handle handle) {
    return ::close(handle) != 0 ? LastError() : FsStatus{};
}

FsStatus PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) != 0 ? LastError() : FsStatus{};
}

void PosixFileSystem::Remove(const std::string& path) { ::unlink(path.c_str()); }

// A folder is opened read-only just to get a descriptor that fsync accepts.
FsStatus PosixFileSystem::SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    FsStatus status = ::fsync(fd) != 0 ? LastError() : FsStatus{};
    ::close(fd);
    return status;
}

FsStatus PosixFileSystem::CopyPermissions(const std::string& original, Handle handle) {
    struct stat info {};
    if (::stat(original.c_str(), &info) != 0) return LastError();
    // The mask drops the file-type bits of st_mode and keeps the permission, set-id and sticky
    // bits. fchmod is not subject to the umask, unlike the mode given to Create.
    return ::fchmod(handle, info.st_mode & 07777) != 0 ? LastError() : FsStatus{};
}

std::string PosixFileSystem::Resolve(const std::string& path) const {
    // A link to a file not made yet resolves to that file's path.
    std::string resolved = path;
    // The limit ends a circle of links; the path reached after 40 hops is then returned as it is.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        // lstat looks at the link itself. A missing entry also ends the walk, which is how a link
        // to a file not made yet yields that file's path.
        if (::lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return resolved;
        std::vector<char> target(std::size_t(PATH_MAX) + 1);
        const ssize_t n = ::readlink(resolved.c_str(), target.data(), PATH_MAX);
        if (n < 0) return resolved;
        // readlink writes no terminating zero, so the length has to come from n.
        std::string next(target.data(), std::size_t(n));
        // A relative target counts from the link's own folder: /data/job linking to ../store/job
        // becomes /data/../store/job.
        if (next.empty() || next[0] != '/') {
            const std::size_t slash = resolved.rfind('/');
            if (slash != std::string::npos) next = resolved.substr(0, slash + 1) + next;
        }
        resolved = next;
    }
    return resolved;
}

FsStatus PosixFileSystem::Lock(const std::string& path, Handle& handle) {
    handle = -1;
    // The lock is on the file the path names when it is taken: a saver that was waiting while
    // another renamed a new file into place locks the new file instead.
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A missing file is success with `handle` still -1, which Unlock ignores. This can also
        // happen on a later round, if the file vanished during the wait.
        if (fd < 0) return errno == ENOENT ? FsStatus{} : LastError();
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            FsStatus status = LastError();
            ::close(fd);
            return status;
        }
        struct stat held {
        }, named{};
        // Device and inode together identify a file. If the path now names another inode, the lock
        // just taken is on the replaced file, so it is dropped and the loop opens the path again.
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            handle = fd;
            return {};
        }
        ::close(fd);
    }
}

void PosixFileSystem::Unlock(Handle handle) {
    // Closing the descriptor releases the flock, as Lock keeps no duplicate of it.
    if (handle >= 0) ::close(handle);
}

std::vector<FolderFile> PosixFileSystem::FilesIn(const std::string& folder) const {
    std::vector<FolderFile> files;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return files;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        // An entry that disappears between readdir and this call is skipped like a link or a
        // folder.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        // Negative when the file's time lies ahead of the clock; such a file never passes the
        // staleness test.
        const double age = double(now.tv_sec - info.st_mtim.tv_sec) +
                           double(now.tv_nsec - info.st_mtim.tv_nsec) * 1e-9;
        files.push_back({entry->d_name, age});
    }
    ::closedir(dir);
    return files;
}

namespace {

// Lays the patches that overlap [offset, offset + chunk.size()) over the chunk.
void ApplyPatches(std::vector<uint8_t>& chunk, uint64_t offset,
                  const std::vector<FilePatch>& patches) {
    // Patches are applied in list order, so where two overlap the later one wins.
    for (const FilePatch& patch : patches) {
        const uint64_t from = std::max(offset, patch.offset);
        const uint64_t to = std::min(offset + chunk.size(), patch.offset + patch.bytes.size());
        if (from >= to) continue;
        // For a chunk at 1048576 and a 10-byte patch at 1048570, `from` is 1048576 and `to`
        // 1048580: patch bytes 6 to 9 land on chunk bytes 0 to 3. The chunk before it received
        // bytes 0 to 5.
        std::copy(patch.bytes.begin() + std::ptrdiff_t(from - patch.offset),
                  patch.bytes.begin() + std::ptrdiff_t(to - patch.offset),
                  chunk.begin() + std::ptrdiff_t(from - offset));
    }
}

FsStatus WriteContent(FileSystem& fs, FileSystem::Handle handle, const std::string& basePath,
                      const std::vector<FilePatch>& patches) {
    uint64_t baseSize = 0;
    if (!basePath.empty()) {
        if (FsStatus status = fs.Size(basePath, baseSize); !status.Ok()) return status;
    }
    uint64_t end = baseSize;
    // A patch can lengthen the file but never shorten it: a 10-byte base with 2 bytes patched at
    // 15 ends at 17, bytes 10 to 14 being zero.
    for (const FilePatch& patch : patches) end = std::max(end, patch.offset + patch.bytes.size());

    std::vector<uint8_t> chunk;
    for (uint64_t offset = 0; offset < end; offset += chunk.size()) {
        const uint64_t length = std::min(kCopyChunk, end - offset);
        chunk.clear();
        if (offset < baseSize) {
            if (FsStatus status = fs.ReadRange(basePath, offset, length, chunk); !status.Ok()) {
                return status;
            }
        }
        // Fills what the base did not supply, and gives the chunk the full length by which the
        // loop advances.
        chunk.resize(length, 0);
        ApplyPatches(chunk, offset, patches);
        if (FsStatus status = fs.Write(handle, chunk.data(), chunk.size()); !status.Ok()) {
            return status;
        }
    }
    return {};
}

}  // namespace

namespace {

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".", so the result is never empty.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr char kTemporaryPrefix[] = ".veltrim-";
constexpr char kTemporarySuffix[] = ".saving";
constexpr std::size_t kTemporaryDigits = 12;

// Named as CreateTemporary names a save's temporary file: ".veltrim-" 12 hex digits ".saving".
bool IsTemporaryName(const std::string& name) {
    const std::size_t prefix = sizeof kTemporaryPrefix - 1, suffix = sizeof kTemporarySuffix - 1;
    // The exact length, 9 + 12 + 7 = 28, is checked first, so the iterators below enclose just the
    // 12 digits.
    if (name.size() != prefix + kTemporaryDigits + suffix || !name.starts_with(kTemporaryPrefix) ||
        !name.ends_with(kTemporarySuffix)) {
        return false;
    }
    return std::all_of(name.begin() + std::ptrdiff_t(prefix), name.end() - std::ptrdiff_t(suffix),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes what killed saves left in `folder`; a save that is still writing keeps changing its
// file, so none an hour old is still in use.
void RemoveStaleTemporaries(FileSystem& fs, const std::string& folder) {
    for (const FolderFile& file : fs.FilesIn(folder)) {
        if (IsTemporaryName(file.name) && file.ageSeconds > kStaleTemporarySeconds) {
            fs.Remove(folder + "/" + file.name);
        }
    }
}

// A temporary file of this save's own, named independently of the target so that a long name
// cannot push it past the system's limit.
SaveStatus CreateTemporary(FileSystem& fs, const std::string& folder, std::string& temporary,
                           FileSystem::Handle& handle) {
    // Seeded once per process; the process id helps keep two programs from drawing the same names.
    static std::mt19937_64 random{std::random_device{}() ^ uint64_t(::getpid())};
    SaveStatus status;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        // The mask keeps 48 bits, which is 12 hex digits with leading zeros, the form
        // IsTemporaryName recognises. Changing one without the other would leave stale files
        // behind.
        std::snprintf(name, sizeof name, "%s%012llx%s", kTemporaryPrefix,
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull),
                      kTemporarySuffix);
        temporary = folder + "/" + name;
        status.error = fs.Create(temporary, handle).error;
        // Another name is tried only when this one is taken; any other failure, such as a folder
        // that cannot be written, would recur and is returned at once.
        if (status.Ok() || !fs.Exists(temporary)) return status;
    }
    return status;
}

}  // namespace

SaveStatus SaveAtomically(FileSystem& fs, const std::string& target,
                          const ContentWriter& writeContent) {
    const std::string file = fs.Resolve(target);
    const std::string folder = FolderOf(file);
    SaveStatus status;
    FileSystem::Handle lock = -1;
    if (status.error = fs.Lock(file, lock).error; !status.Ok()) {
        status.previousKept = fs.Exists(file);
        return status;
    }
    // Whether there was a file before is only known for certain once this saver holds it.
    const bool hadPrevious = fs.Exists(file);
    // First, so that the space they take is there for this save.
    RemoveStaleTemporaries(fs, folder);

    std::string temporary;
    FileSystem::Handle handle = -1;
    status = CreateTemporary(fs, folder, temporary, handle);
    if (status.Ok()) {
        // Done before the content is written, so the data is never in a file with other
        // permissions than the target's once writing starts.
        if (hadPrevious) status.error = fs.CopyPermissions(file, handle).error;
        try {
            if (status.Ok()) status.error = writeContent(handle).error;
        } catch (...) {
            fs.Close(handle);
            fs.Remove(temporary);
            fs.Unlock(lock);
            throw;
        }
        // The data must be on disk before the rename, or a power loss could leave the target's
        // name on an incomplete file.
        if (status.Ok()) status.error = fs.Sync(handle).error;
        // Closes whatever happened before, but its error counts only if no earlier step failed, so
        // the first cause is reported.
        if (FsStatus closed = fs.Close(handle); status.Ok()) status.error = closed.error;
        if (status.Ok()) status.error = fs.Rename(temporary, file).error;
        if (!status.Ok()) {
            fs.Remove(temporary);
            status.previousKept = hadPrevious;
        } else {
            // The target is already the new file here, so a failure is reported with previousKept
            // left false.
            status.error = fs.SyncFolder(folder).error;
        }
    } else {
        status.previousKept = hadPrevious;
    }
    fs.Unlock(lock);
    return status;
}

SaveStatus SaveFileAtomically(FileSystem& fs, const std::string& target,
                              const std::string& basePath, const std::vector<FilePatch>& patches) {
    // Keeping the target's own bytes reads the file a link names, the one being replaced.
    const std::string base = basePath == target ? fs.Resolve(target) : basePath;
    return SaveAtomically(fs, target, [&](FileSystem::Handle handle) {
        // Runs inside the save, once the lock is held, so it sees the file the previous saver
        // left. A missing base counts as none, and the content is then the patches over zeros.
        const bool hasBase = !base.empty() && fs.Exists(base);
        return WriteContent(fs, handle, hasBase ? base : std::string(), patches);
    });
}

}  // namespace veltrim
