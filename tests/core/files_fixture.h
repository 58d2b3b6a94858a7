#pragma once

#include <gtest/gtest.h>

#include "core/project_files.h"
#include "core/test_support.h"

namespace veltrim::test {

// The program's files in a scratch data folder, on the real file system with a fixed clock.
class FilesFixture : public ::testing::Test {
  protected:
    FilesFixture() {
        g.DataFolder = folder.Path();
        g.ProjectPath = g.DefaultProjectPath();
    }
    ScratchFolder folder;
    FixedClock clock;
    RecordingMessages messages;
    PosixFileSystem fs;
    GlobalValues g;
    ProjectFiles files{g, fs, messages, clock};
};

}  // namespace veltrim::test
