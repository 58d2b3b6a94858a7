// Record to File's samples read back as the recording analyzer reads them: each the channel's
// volts as a share of its full-scale volts, kept to 24 bits in FLAC and exactly in W64's floats.

#include "acquisition/block_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "acquisition/sound_file_stream.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

TEST(BlockRecorder, KeepsEachSampleToTheFileFormatsResolution) {
    // 16 bits keep a share to 1 / 32768 (0.3 comes back as 9830 / 32768 = 0.299988, 1.2e-5 off);
    // 24 bits to 1 / 8388608 = 1.2e-7.
    struct Case {
        const char* name;
        double tolerance;
    };
    const Case cases[] = {{"session.flac", 3e-7}, {"session.w64", 0}};
    const double shares[] = {0.3, -0.7, 1.0 / 3, 0.123456, -0.000123};

    test::ScratchFolder folder;
    GlobalValues g;
    g.SetDefaults();  // blocks of 2048 samples at 2560 a second
    g.Setup.Analyzer.BlockSize = 64;
    for (int c = 0; c < kChannels; ++c) g.Setup.Channels.FullScaleVolts[c] = 2.0 + c;
    const std::size_t n = 64;
    std::vector<float> block(n * kChannels);
    for (int c = 0; c < kChannels; ++c) {
        for (std::size_t i = 0; i < n; ++i) {
            const double share = shares[(i + std::size_t(c)) % std::size(shares)];
            block[std::size_t(c) * n + i] = float(share * g.Setup.Channels.FullScaleVolts[c]);
        }
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        {
            BlockRecorder recorder(path, g);
            recorder.Take(block);
            recorder.Take(block);
            recorder.Close();
        }
        const std::unique_ptr<SampleStream> played = RecordingOpener(path, nullptr).Open(8);
        ASSERT_EQ(played->Channels(), kChannels);
        EXPECT_EQ(played->Rate(), 2560.0);
        played->Start();
        std::vector<float> frames(3 * n * kChannels);
        std::size_t read = 0;
        for (int tries = 0; tries < 100 && read < 2 * n; ++tries) {
            const StreamRead got = played->Read(
                std::span<float>(frames).subspan(read * kChannels, (3 * n - read) * kChannels));
            read += got.frames;
            if (got.ended) break;
        }
        played->Stop();
        ASSERT_EQ(read, 2 * n);
        for (std::size_t frame = 0; frame < read; ++frame) {
            for (int ch = 0; ch < kChannels; ++ch) {
                // The share as the recorder takes it: a float.
                const float share = float(double(block[std::size_t(ch) * n + frame % n]) /
                                          g.Setup.Channels.FullScaleVolts[ch]);
                ASSERT_NEAR(frames[frame * kChannels + std::size_t(ch)], share, c.tolerance)
                    << "frame " << frame << ", channel " << ch + 1;
            }
        }
    }
}

}  // namespace
}  // namespace veltrim
