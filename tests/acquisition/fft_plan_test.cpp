// Measured FFT plans and the wisdom file that keeps them: whatever state the file is in, the
// transform is made and is right, and the file ends up holding usable wisdom where it can.

#include "acquisition/fft_plan.h"

#include <fftw3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/block_processor.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

constexpr int kN = 512;

// A cosine of 1.5 units on bin 10 reads 1.5 N / 2 there.
void ExpectTransformIsRight(RealFft& fft, const std::string& label) {
    for (int k = 0; k < kN; ++k) {
        fft.Input()[k] = float(1.5 * std::cos(2 * std::numbers::pi * 10 * k / kN));
    }
    fft.Execute();
    EXPECT_NEAR(std::abs(fft.Bin(10)), 1.5 * kN / 2, 1e-3) << label;
    EXPECT_NEAR(std::abs(fft.Bin(11)), 0, 1e-3) << label;
}

ino_t Inode(const std::string& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 ? s.st_ino : 0;
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class FftPlanTest : public ::testing::Test {
  protected:
    // Each case starts from a process that has measured nothing.
    void SetUp() override { fftwf_forget_wisdom(); }
    std::string WisdomPath() const { return folder / kFftWisdomFile; }

    test::ScratchFolder folder;
};

TEST_F(FftPlanTest, MeasuredPlansAreKeptAndReused) {
    {
        RealFft fft(kN, folder.Path());
        ExpectTransformIsRight(fft, "first start");
    }
    const ino_t written = Inode(WisdomPath());
    ASSERT_NE(written, 0) << "the wisdom file was not written";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{kFftWisdomFile}) << "no temporary left";

    // A later process plans from the file alone: it finds nothing new to write.
    fftwf_forget_wisdom();
    RealFft again(kN, folder.Path());
    ExpectTransformIsRight(again, "second start");
    EXPECT_EQ(Inode(WisdomPath()), written);
}

TEST_F(FftPlanTest, ABadWisdomFileOnlyCostsTheMeasuring) {
    const std::string path = WisdomPath();
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"garbage", [&] { Write(path, "(fftw-3.3 fftwf_wisdom #x1 (nonsense"); }},
        {"empty", [&] { Write(path, ""); }},
        {"a folder in its place", [&] { std::filesystem::create_directory(path); }},
    };
    for (const auto& [name, spoil] : cases) {
        std::filesystem::remove_all(path);
        fftwf_forget_wisdom();
        spoil();
        RealFft fft(kN, folder.Path());
        ExpectTransformIsRight(fft, name);
    }
    // The garbage and the empty file were replaced by wisdom a later start can plan from.
    std::filesystem::remove_all(path);
    Write(path, "garbage");
    fftwf_forget_wisdom();
    { RealFft fft(kN, folder.Path()); }
    const ino_t replaced = Inode(path);
    fftwf_forget_wisdom();
    RealFft fft(kN, folder.Path());
    EXPECT_EQ(Inode(path), replaced);
}

TEST_F(FftPlanTest, AFolderThatCannotBeWrittenStillGivesATransform) {
    // A folder that does not exist, and a "folder" that is a file.
    Write(folder / "file", "x");
    for (const std::string& where : {folder / "missing/deeper", folder / "file"}) {
        RealFft fft(kN, where);
        ExpectTransformIsRight(fft, where);
    }
    RealFft estimated(kN, "");
    ExpectTransformIsRight(estimated, "no folder: estimated");
}

// Sets an environment variable for one scope, then puts back what was there.
class Variable {
  public:
    Variable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~Variable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FftPlanTest, WithoutADataFolderTheVariableThenTheUsersFolderServe) {
    const Variable noXdg("XDG_DATA_HOME", std::nullopt);
    const Variable home("HOME", folder / "home");
    {
        const Variable data("VELTRIM_DATA_DIR", folder / "data");
        EXPECT_EQ(FftWisdomFolder("/the/data/folder"), "/the/data/folder");
        EXPECT_EQ(FftWisdomFolder(""), folder / "data");
        EXPECT_TRUE(std::filesystem::is_directory(folder / "data")) << "made when missing";
    }
    const Variable noData("VELTRIM_DATA_DIR", std::nullopt);
    EXPECT_EQ(FftWisdomFolder(""), folder / "home/.local/share/Veltrim/Veltrim");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "home/.local/share/Veltrim/Veltrim"));
    const Variable homeIsAFile("HOME", folder / "home/.local/share/Veltrim/Veltrim/x");
    Write(folder / "home/.local/share/Veltrim/Veltrim/x", "x");
    EXPECT_EQ(FftWisdomFolder(""), "") << "none can be made";
}

TEST_F(FftPlanTest, BlockProcessingRunsOnADamagedWisdomFile) {
    Write(WisdomPath(), "(fftw-3.3.10 fftwf_wisdom #x0 #x0 #x0 #x0 (fftwf_rdft2_rank_geq2");
    GlobalValues g;
    g.SetDefaults();
    g.DataFolder = folder.Path();
    g.TachChannel = 1;
    g.Setup.Channels.TriggerSlope[0] = 1;
    g.Setup.Channels.TriggerVolts[0] = 1;
    g.Acq.AvgSlot = g.Acq.AvgCount = 1;
    BlockProcessor processor(g);
    processor.Start();
    // A square wave of 5 V, 64 samples high and 64 low: 20 pulses per second at the default
    // 2560 samples per second, 1200 RPM.
    std::vector<float> block(std::size_t(g.Setup.Analyzer.BlockSize) * kChannels, 0.0f);
    for (int32_t k = 0; k < g.Setup.Analyzer.BlockSize; ++k) block[k] = (k / 64) % 2 ? 5.0f : 0.0f;
    processor.ProcessBlock(block);
    EXPECT_NEAR(g.Acq.LiveSpeed, 1200, 0.1);
}

}  // namespace
}  // namespace veltrim
