// The engine tests never touch the user's data folder: whatever falls back to VELTRIM_DATA_DIR
// (the command-line tool keeps its FFT plans there) finds a scratch folder of this run instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/test_support.h"

namespace veltrim::test {
namespace {

class ScratchDataFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        folder_.emplace();
        setenv("VELTRIM_DATA_DIR", folder_->Path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VELTRIM_DATA_DIR");
        folder_.reset();
    }

  private:
    std::optional<ScratchFolder> folder_;
};

[[maybe_unused]] ::testing::Environment* const kScratchDataFolder =
    ::testing::AddGlobalTestEnvironment(new ScratchDataFolder);

}  // namespace
}  // namespace veltrim::test
