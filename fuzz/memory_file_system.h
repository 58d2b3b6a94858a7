/*
 * Implements the file system interface on a map from path to bytes, with the path text taken
 * literally as the key. Create adds an empty file and gives a handle, Write appends through that
 * handle, and reads see the bytes at once, so Sync and Close have nothing to do. Locks are always
 * granted, and permissions are not kept.
 */
#pragma once

#include <map>

#include "core/file_system.h"

namespace veltrim::fuzz {

// Files held in memory, so a reader can be run many thousand times without touching the disk.
class MemoryFileSystem : public FileSystem {
  public:
    std::map<std::string, std::vector<uint8_t>> files;

    bool Exists(const std::string& path) const override { return files.count(path) != 0; }
    FsStatus Size(const std::string& path, uint64_t& size) const override {
        auto it = files.find(path);
        if (it == files.end()) return {"No such file or directory"};
        size = it->second.size();
        return {};
    }
    FsStatus ReadRange(const std::string& path, uint64_t offset, uint64_t count,
                       std::vector<uint8_t>& out) const override {
        auto it = files.find(path);
        if (it == files.end()) return {"No such file or directory"};
        const auto& bytes = it->second;
        out.clear();
        // An offset at or past the end succeeds with no bytes, and a range running over it is cut:
        // of 10 bytes, 5 asked from offset 8 give 2.
        if (offset < bytes.size()) {
            out.assign(bytes.begin() + offset,
                       bytes.begin() + offset + std::min<uint64_t>(count, bytes.size() - offset));
        }
        return {};
    }
    FsStatus Create(const std::string& path, Handle& handle) override {
        if (files.count(path) != 0) return {"File exists"};
        open_.push_back(path);
        files[path].clear();
        // The handle is the path's index in open_, which never shrinks, so later calls do not
        // renumber earlier handles.
        handle = int(open_.size()) - 1;
        return {};
    }
    FsStatus Write(Handle handle, const uint8_t* data, std::size_t size) override {
        auto& bytes = files[open_.at(handle)];
        bytes.insert(bytes.end(), data, data + size);
        return {};
    }
    FsStatus Sync(Handle) override { return {}; }
    FsStatus Close(Handle) override { return {}; }
    FsStatus Rename(const std::string& from, const std::string& to) override {
        files[to] = std::move(files[from]);
        files.erase(from);
        return {};
    }
    void Remove(const std::string& path) override { files.erase(path); }
    FsStatus SyncFolder(const std::string&) override { return {}; }
    FsStatus CopyPermissions(const std::string&, Handle) override { return {}; }
    std::string Resolve(const std::string& path) const override { return path; }
    FsStatus Lock(const std::string&, Handle& handle) override {
        // Minus one is no index into open_, so Write would throw on it.
        handle = -1;
        return {};
    }
    void Unlock(Handle) override {}

  private:
    std::vector<std::string> open_;
};

}  // namespace veltrim::fuzz
