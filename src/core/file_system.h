#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace veltrim {

// The outcome of one file-system step: empty on success, else the system's error text.
struct FsStatus {
    std::string error;
    bool Ok() const { return error.empty(); }
};

// A regular file of a folder, and how long ago it last changed, in seconds.
struct FolderFile {
    std::string name;
    double ageSeconds = 0;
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

    // Makes a new file; an existing one is an error, so two savers never share a file.
    virtual FsStatus Create(const std::string& path, Handle& handle) = 0;
    virtual FsStatus Write(Handle handle, const uint8_t* data, std::size_t size) = 0;
    virtual FsStatus Sync(Handle handle) = 0;
    virtual FsStatus Close(Handle handle) = 0;
    virtual FsStatus Rename(const std::string& from, const std::string& to) = 0;
    virtual void Remove(const std::string& path) = 0;

    // Makes a renamed or new entry of `folder` survive a power loss.
    virtual FsStatus SyncFolder(const std::string& folder) = 0;
    // Gives the open file the access permissions of the file `original`.
    virtual FsStatus CopyPermissions(const std::string& original, Handle handle) = 0;
    // The file a path names, through any symbolic links; the path itself when it names none.
    virtual std::string Resolve(const std::string& path) const = 0;
    // Waits until no other saver holds the file at `path`, then holds it until Unlock; a file
    // that does not exist needs no lock (`handle` is then -1).
    virtual FsStatus Lock(const std::string& path, Handle& handle) = 0;
    virtual void Unlock(Handle handle) = 0;
    // The regular files of `folder` (no links, no folders), aged by the system's clock. A file
    // system that cannot list its folders lists none.
    virtual std::vector<FolderFile> FilesIn(const std::string& /*folder*/) const { return {}; }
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
    FsStatus SyncFolder(const std::string& folder) override;
    FsStatus CopyPermissions(const std::string& original, Handle handle) override;
    std::string Resolve(const std::string& path) const override;
    FsStatus Lock(const std::string& path, Handle& handle) override;
    void Unlock(Handle handle) override;
    std::vector<FolderFile> FilesIn(const std::string& folder) const override;
};

// The outcome of a save: the system's error text on failure, and whether the file that was
// there before is still there as it was.
struct SaveStatus : FsStatus {
    bool previousKept = false;
};

// Bytes to place at an offset of a file being saved.
struct FilePatch {
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
};

// Writes the whole content of a file being saved to `handle`; the save syncs it afterwards.
using ContentWriter = std::function<FsStatus(FileSystem::Handle handle)>;

// A save's temporary file that has not changed for this long belongs to a save that never
// finished (its program was killed): the next save in that folder removes it.
inline constexpr double kStaleTemporarySeconds = 3600;

// Saves `target` without ever leaving a half-written file: the content `writeContent` writes
// goes to a temporary file of its own in the target's folder, which is synced and renamed over
// the target, and then the folder is synced. Temporary files of earlier saves in that folder
// that are older than kStaleTemporarySeconds are removed first. A target that is a symbolic link is
// saved through to the file it names, which keeps its permissions. Savers of one existing target
// take turns. On failure the temporary file is gone and, unless the rename was done and only the
// folder's sync failed, the target is as it was; so too when `writeContent` throws, and the fault
// goes on to the caller.
SaveStatus SaveAtomically(FileSystem& fs, const std::string& target,
                          const ContentWriter& writeContent);

// SaveAtomically with the file `basePath` (the target itself to keep its other bytes, another
// file to copy it, or empty for none) with the patches laid over it; a gap before a patch is
// filled with zeros. Savers of one target take turns, so each reads what the one before wrote.
SaveStatus SaveFileAtomically(FileSystem& fs, const std::string& target,
                              const std::string& basePath, const std::vector<FilePatch>& patches);

}  // namespace veltrim
