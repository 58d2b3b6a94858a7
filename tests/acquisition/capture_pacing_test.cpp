// How often acquisition looks at a live source: the command's looks for a block, and the
// capture thread's rest when a device wakes it before a period is complete.

#include "acquisition/capture_pacing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "acquisition/sound_device.h"

namespace veltrim {
namespace {

using std::chrono::microseconds;

TEST(CapturePacing, LooksAreASmallShareOfABlockOrAPeriod) {
    struct Case {
        double seconds;
        microseconds expected;
    };
    // A sixteenth of the block: 8192 samples at 5120 Hz (1.6 s) and 0.17 s (18750 Hz at 48 kHz)
    // are held to 20 ms and 10.67 ms; 512 at 32000 Hz (16 ms) to the 2 ms floor.
    for (const Case& c : {Case{1.6, microseconds(20000)}, Case{8192 / 48000.0, microseconds(10667)},
                          Case{0.016, microseconds(2000)},
                          Case{std::numeric_limits<double>::quiet_NaN(), microseconds(2000)}}) {
        EXPECT_EQ(BlockPollInterval(c.seconds), c.expected) << c.seconds;
    }
    // A quarter of the period: 2400 frames at 48 kHz is 50 ms, so 12.5 ms; 64 frames gives the
    // 1 ms floor, 16384 at 8 kHz the 25 ms ceiling, no rate the floor.
    EXPECT_EQ(UnderPeriodRest(2400, 48000), microseconds(12500));
    EXPECT_EQ(UnderPeriodRest(64, 48000), microseconds(1000));
    EXPECT_EQ(UnderPeriodRest(16384, 8000), microseconds(25000));
    EXPECT_EQ(UnderPeriodRest(1024, 0), microseconds(1000));
}

// A device that says at once that it is ready and then has nothing to read, as a sound server's
// plugin does before a period is complete: the capture thread rests a quarter period between
// looks instead of asking again at once, so over any time it looks no more than that time over
// the rest, and once more.
class ReadyButEmptyPort : public CapturePort {
  public:
    long Read(void*, std::size_t, int) override {
        ++reads;
        return 0;
    }
    bool Restart() override { return true; }
    std::string ErrorText(long) const override { return "none"; }
    std::atomic<long> reads{0};
};

TEST(CapturePacing, ADeviceReadyWithNothingToReadIsNotAskedAgainAtOnce) {
    auto port = std::make_unique<ReadyButEmptyPort>();
    ReadyButEmptyPort* empty = port.get();
    SoundCaptureStream stream(std::move(port), {"pulse", SampleFormat::S16_LE, 1, 48000, 2400});
    const auto start = std::chrono::steady_clock::now();
    stream.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stream.Stop();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(empty->reads.load(), 1);
    EXPECT_LE(empty->reads.load(), long(elapsed / 0.0125) + 1);
}

}  // namespace
}  // namespace veltrim
