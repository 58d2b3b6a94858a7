// The ring between a capture thread and the program: frames in order across its end, never a
// read across a lost stretch, a failure told after the frames before it, and a full ring that
// holds the writer until room is made.

#include "acquisition/capture_ring.h"

#include <gtest/gtest.h>

#include <thread>

namespace veltrim {
namespace {

std::vector<float> Frames(float first, int count) {  // two channels: n and -n
    std::vector<float> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(first + float(i));
        v.push_back(-(first + float(i)));
    }
    return v;
}

TEST(CaptureRing, FramesComeOutInOrderAndNeverAcrossAGap) {
    CaptureRing ring(2, 8);
    std::string failure;
    std::vector<float> out(2 * 8);
    ASSERT_TRUE(ring.Write(Frames(1, 6)));
    StreamRead read = ring.Read(std::span<float>(out.data(), 2 * 4), failure);
    EXPECT_EQ(read.frames, 4u);
    EXPECT_FALSE(read.gapBefore);
    ASSERT_TRUE(ring.Write(Frames(7, 2)));  // frames 7 and 8 wrap past the ring's end
    ring.MarkGap();
    ASSERT_TRUE(ring.Write(Frames(20, 3)));

    read = ring.Read(out, failure);
    EXPECT_EQ(read.frames, 4u);  // 5..8, up to the gap
    EXPECT_FALSE(read.gapBefore);
    EXPECT_EQ(out[0], 5.0f);
    EXPECT_EQ(out[7], -8.0f);
    read = ring.Read(out, failure);
    EXPECT_TRUE(read.gapBefore);
    EXPECT_EQ(read.frames, 3u);
    EXPECT_EQ(out[0], 20.0f);
    EXPECT_TRUE(failure.empty());

    ring.Fail("gone");
    ASSERT_TRUE(ring.Write(Frames(30, 1)));
    read = ring.Read(out, failure);
    EXPECT_EQ(read.frames, 1u);  // what came before the failure is read first
    EXPECT_TRUE(failure.empty());
    read = ring.Read(out, failure);
    EXPECT_EQ(read.frames, 0u);
    EXPECT_EQ(failure, "gone");
}

TEST(CaptureRing, AFullRingHoldsTheWriterUntilRead) {
    CaptureRing ring(2, 4);
    std::thread writer([&] { EXPECT_TRUE(ring.Write(Frames(1, 10))); });
    std::vector<float> out(2 * 10);
    std::vector<float> got;
    std::string failure;
    while (got.size() < 20) {
        const StreamRead read = ring.Read(out, failure);
        got.insert(got.end(), out.begin(), out.begin() + std::ptrdiff_t(read.frames * 2));
        std::this_thread::yield();
    }
    writer.join();
    EXPECT_EQ(got, Frames(1, 10));

    // Closing releases a writer that waits for room.
    std::thread blocked([&] {
        ring.Write(Frames(1, 4));
        EXPECT_FALSE(ring.Write(Frames(1, 4)));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ring.Close();
    blocked.join();
}

}  // namespace
}  // namespace veltrim
