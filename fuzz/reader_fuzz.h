#pragma once

// What the targets share: files in memory, silent messages, a fixed clock.

#include "core/project_files.h"
#include "memory_file_system.h"

namespace veltrim::fuzz {

struct NoMessages : MessageSink {
    void Show(const std::string&, const std::string&, MessageIcon) override {}
};
struct FixedClock : Clock {
    DayCount Now() const override { return 45000.5; }
    int32_t Milliseconds() const override { return 0; }
};

struct ReaderFixture {
    ReaderFixture() {
        globals.DataFolder = "/data";
        globals.ProjectPath = "/data/job";
        globals.MakeNewProject();
    }
    GlobalValues globals;
    MemoryFileSystem fs;
    NoMessages messages;
    FixedClock clock;
    ProjectFiles files{globals, fs, messages, clock};
};

}  // namespace veltrim::fuzz
