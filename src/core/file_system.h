#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrim {

// The outcome of one file-system step: empty on success, else the system's error text.
struct FsStatus {
    std::string error;
    bool Ok() const { return error.empty(); }
};

// The file-system steps the program's files need, one call per step that can fail, so that a
// test can make any single step fail.
class FileSystem {
  public:
    using Handle = int;
    virtual ~FileSystem() = default;

    virtual bool Exists(const std::string& path) const = 0;
    virtual FsStatus Size(const std::string& path, uint64_t& size) const = 0;
    // Reads up to `count` bytes from `offset`; fewer at the end of the file.
    virtual FsStatus ReadRange(const std::string& path, uint64_t offset, uint64_t count,
                               std::vector<uint8_t>& out) const = 0;

    virtual FsStatus Create(const std::string& path, Handle& handle) = 0;  // truncates
    virtual FsStatus Write(Handle handle, const uint8_t* data, std::size_t size) = 0;
    virtual FsStatus Sync(Handle handle) = 0;
    virtual FsStatus Close(Handle handle) = 0;
    virtual FsStatus Rename(const std::string& from, const std::string& to) = 0;
    virtual void Remove(const std::string& path) = 0;
};

class PosixFileSystem : public FileSystem {
  public:
    bool Exists(const std::string& path) const override;
    FsStatus Size(const std::string& path, uint64_t& size) const override;
    FsStatus ReadRange(const std::string& path, uint64_t offset, uint64_t count,
                       std::vector<uint8_t>& out) const override;
    FsStatus Create(const std::string& path, Handle& handle) override;
    FsStatus Write(Handle handle, const uint8_t* data, std::size_t size) override;
    FsStatus Sync(Handle handle) override;
    FsStatus Close(Handle handle) override;
    FsStatus Rename(const std::string& from, const std::string& to) override;
    void Remove(const std::string& path) override;
};

// Bytes to place at an offset of a file being saved.
struct FilePatch {
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
};

// Saves `target` without ever leaving a half-written file: the new content goes to a temporary
// file in the same folder, which is synced and then renamed over the target. The new content is
// the file `basePath` (the target itself to keep its other bytes, another file to copy it, or
// empty for none) with the patches laid over it; a gap before a patch is filled with zeros. On
// failure the target is as it was and the temporary file is gone.
FsStatus SaveFileAtomically(FileSystem& fs, const std::string& target, const std::string& basePath,
                            const std::vector<FilePatch>& patches);

}  // namespace veltrim
