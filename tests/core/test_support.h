#pragma once

// Small stand-ins for the engine's outside world: recorded messages and answers, a fixed clock, a
// scratch folder and a file system that fails at a chosen step.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/confirmation.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "core/messages.h"

namespace veltrim::test {

class RecordingMessages : public MessageSink {
  public:
    void Show(const std::string& text, const std::string&, MessageIcon icon) override {
        texts.push_back(text);
        icons.push_back(icon);
    }
    std::vector<std::string> texts;
    std::vector<MessageIcon> icons;  // one per text
};

// Answers every question with `answer` and keeps the questions asked.
class RecordingConfirmation : public Confirmation {
  public:
    explicit RecordingConfirmation(bool answer) : answer(answer) {}
    bool Confirm(const std::string& question, const std::string&) override {
        questions.push_back(question);
        return answer;
    }
    bool answer;
    std::vector<std::string> questions;
};

class FixedClock : public Clock {
  public:
    explicit FixedClock(DayCount now = 45000.5) : now(now) {}
    DayCount Now() const override { return now; }
    int32_t Milliseconds() const override { return 250; }
    DayCount now;
};

// A fresh folder under the system's temporary folder, removed with its content afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("veltrim-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    std::string Path() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

// `levels` arrays one inside the next around `inner`: "[[[1]]]" for 3 levels around "1".
inline std::string NestedArrays(std::size_t levels, const std::string& inner = "1") {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The real file system, except that the k-th step that changes something (create, write, sync,
// close, rename, sync of the folder; counted from 1) fails as a full disk would. k = 0 never
// fails. A failing write may first write half its bytes, as a write cut short does; reads of
// `unreadable` fail.
class FailingFileSystem : public PosixFileSystem {
  public:
    explicit FailingFileSystem(int failAt = 0, bool partialWrite = false)
        : failAt(failAt), partialWrite(partialWrite) {}

    FsStatus ReadRange(const std::string& path, uint64_t offset, uint64_t count,
                       std::vector<uint8_t>& out) const override {
        if (path == unreadable) return {"Input/output error"};
        return PosixFileSystem::ReadRange(path, offset, count, out);
    }
    FsStatus Create(const std::string& path, Handle& handle) override {
        return Step("create") ? PosixFileSystem::Create(path, handle) : Failure();
    }
    FsStatus Write(Handle handle, const uint8_t* data, std::size_t size) override {
        if (Step("write")) return PosixFileSystem::Write(handle, data, size);
        if (partialWrite) PosixFileSystem::Write(handle, data, size / 2);
        return Failure();
    }
    FsStatus Sync(Handle handle) override {
        return Step("sync") ? PosixFileSystem::Sync(handle) : Failure();
    }
    FsStatus Close(Handle handle) override {
        // The handle is released even when the step reports failure, as a real close does.
        const bool ok = Step("close");
        FsStatus status = PosixFileSystem::Close(handle);
        return ok ? status : Failure();
    }
    FsStatus Rename(const std::string& from, const std::string& to) override {
        return Step("rename") ? PosixFileSystem::Rename(from, to) : Failure();
    }
    FsStatus SyncFolder(const std::string& folder) override {
        return Step("sync folder") ? PosixFileSystem::SyncFolder(folder) : Failure();
    }

    int failAt;
    bool partialWrite;
    std::string unreadable;
    int steps = 0;
    std::vector<std::string> calls;  // the steps in the order they came

  private:
    bool Step(const char* name) {
        calls.push_back(name);
        return ++steps != failAt;
    }
    static FsStatus Failure() { return {"No space left on device"}; }
};

}  // namespace veltrim::test
