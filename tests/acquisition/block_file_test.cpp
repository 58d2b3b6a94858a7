// Reading a file of raw blocks: each wanted channel lands whole in its place, the others are
// left alone, and a file that stops inside a block is refused.

#include "acquisition/block_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/test_support.h"

namespace veltrim {
namespace {

constexpr int kChannelCount = 8;
constexpr int kSamples = 4;
constexpr int kBlockFloats = kChannelCount * kSamples;

// Block b, channel c, sample k holds 100 b + 10 c + k.
void WriteBlocks(const std::string& path, double blocks) {
    std::vector<float> values;
    for (int i = 0; i < int(blocks * kBlockFloats); ++i) {
        const int b = i / kBlockFloats, c = i % kBlockFloats / kSamples, k = i % kSamples;
        values.push_back(float(100 * b + 10 * c + k));
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()),
               std::streamsize(values.size() * sizeof(float)));
}

TEST(BlockFile, ReadsTheWantedChannelsOfABlock) {
    test::ScratchFolder folder;
    WriteBlocks(folder / "blocks.raw", 3);
    BlockFile file(folder / "blocks.raw");
    ASSERT_EQ(file.Error(), "");
    std::vector<float> block(kBlockFloats, -1.0f);
    const bool wanted[kChannelCount] = {true, false, true, false, false, false, false, true};
    ASSERT_TRUE(file.Read(2, block, wanted));
    for (int c = 0; c < kChannelCount; ++c) {
        for (int k = 0; k < kSamples; ++k) {
            EXPECT_EQ(block[c * kSamples + k], wanted[c] ? float(200 + 10 * c + k) : -1.0f)
                << "channel " << c << ", sample " << k;
        }
    }
}

TEST(BlockFile, RefusesABlockItCannotReadWhole) {
    test::ScratchFolder folder;
    WriteBlocks(folder / "short.raw", 1.5);  // the second block stops in channel 4
    BlockFile file(folder / "short.raw");
    std::vector<float> block(kBlockFloats);
    bool all[kChannelCount];
    std::fill(std::begin(all), std::end(all), true);
    EXPECT_TRUE(file.Read(0, block, all));
    EXPECT_FALSE(file.Read(1, block, all));
    EXPECT_NE(file.Error(), "");

    BlockFile missing(folder / "none.raw");
    EXPECT_NE(missing.Error(), "");
    EXPECT_FALSE(missing.Read(0, block, all));
}

}  // namespace
}  // namespace veltrim
