#include "core/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace veltrim {
namespace {

FsStatus LastError() { return {std::strerror(errno)}; }

constexpr uint64_t kCopyChunk = 1 << 20;

}  // namespace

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
    out.resize(offset < size ? std::min(count, size - offset) : 0);
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            FsStatus status = LastError();
            ::close(fd);
            return status;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return {};
}

FsStatus PosixFileSystem::Create(const std::string& path, Handle& handle) {
    handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return handle < 0 ? LastError() : FsStatus{};
}

FsStatus PosixFileSystem::Write(Handle handle, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(handle, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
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

namespace {

// Lays the patches that overlap [offset, offset + chunk.size()) over the chunk.
void ApplyPatches(std::vector<uint8_t>& chunk, uint64_t offset,
                  const std::vector<FilePatch>& patches) {
    for (const FilePatch& patch : patches) {
        const uint64_t from = std::max(offset, patch.offset);
        const uint64_t to = std::min(offset + chunk.size(), patch.offset + patch.bytes.size());
        for (uint64_t i = from; i < to; ++i) chunk[i - offset] = patch.bytes[i - patch.offset];
    }
}

FsStatus WriteContent(FileSystem& fs, FileSystem::Handle handle, const std::string& basePath,
                      const std::vector<FilePatch>& patches) {
    uint64_t baseSize = 0;
    if (!basePath.empty()) {
        if (FsStatus status = fs.Size(basePath, baseSize); !status.Ok()) return status;
    }
    uint64_t end = baseSize;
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
        chunk.resize(length, 0);
        ApplyPatches(chunk, offset, patches);
        if (FsStatus status = fs.Write(handle, chunk.data(), chunk.size()); !status.Ok()) {
            return status;
        }
    }
    return fs.Sync(handle);
}

}  // namespace

FsStatus SaveFileAtomically(FileSystem& fs, const std::string& target, const std::string& basePath,
                            const std::vector<FilePatch>& patches) {
    const std::string temporary = target + ".saving";
    FileSystem::Handle handle = -1;
    if (FsStatus status = fs.Create(temporary, handle); !status.Ok()) return status;

    const std::string base = !basePath.empty() && fs.Exists(basePath) ? basePath : std::string();
    FsStatus status = WriteContent(fs, handle, base, patches);
    if (FsStatus closed = fs.Close(handle); status.Ok()) status = closed;
    if (status.Ok()) status = fs.Rename(temporary, target);
    if (!status.Ok()) fs.Remove(temporary);
    return status;
}

}  // namespace veltrim
