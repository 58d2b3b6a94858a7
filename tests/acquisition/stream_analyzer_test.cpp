// The stream analyzer on scripted streams: channels mapped and scaled to volts, a block never
// spanning lost frames, the tach's edges placed on each block, the end of a recording, a rate too
// low for the analysis frequency; and the capture thread's overrun and lost device, through a
// scripted device.

#include "acquisition/stream_analyzer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <numbers>

#include "acquisition/sound_device.h"

namespace veltrim {
namespace {

// Frames made in advance; a gap before frame `gapAt`; the whole stream readable at once.
class ScriptedStream : public SampleStream {
  public:
    ScriptedStream(std::vector<float> frames, int channels, double rate, std::size_t gapAt)
        : frames_(std::move(frames)), channels_(channels), rate_(rate), gapAt_(gapAt) {}
    int Channels() const override { return channels_; }
    double Rate() const override { return rate_; }
    std::string Name() const override { return "recording \"scripted\""; }
    void Start() override {}
    void Stop() override {}
    StreamRead Read(std::span<float> out) override {
        StreamRead read;
        const std::size_t total = frames_.size() / std::size_t(channels_);
        std::size_t end = std::min(total, at_ + out.size() / std::size_t(channels_));
        if (at_ < gapAt_) end = std::min(end, gapAt_);
        read.gapBefore = at_ == gapAt_ && !gapTold_;
        gapTold_ = gapTold_ || read.gapBefore;
        std::copy(frames_.begin() + std::ptrdiff_t(at_ * std::size_t(channels_)),
                  frames_.begin() + std::ptrdiff_t(end * std::size_t(channels_)), out.begin());
        read.frames = end - at_;
        at_ = end;
        read.ended = at_ == total;
        return read;
    }

  private:
    std::vector<float> frames_;
    int channels_;
    double rate_;
    std::size_t gapAt_, at_ = 0;
    bool gapTold_ = false;
};

class ScriptedOpener : public StreamOpener {
  public:
    explicit ScriptedOpener(std::unique_ptr<SampleStream> stream) : stream_(std::move(stream)) {}
    std::unique_ptr<SampleStream> Open(int channels) override {
        opened = channels;
        return std::move(stream_);
    }
    int opened = 0;

  private:
    std::unique_ptr<SampleStream> stream_;
};

constexpr int kBlock = 512;

struct Rig {
    GlobalValues g;
    ScriptedOpener* opener = nullptr;
    std::unique_ptr<StreamAnalyzer> analyzer;
    std::vector<float> block = std::vector<float>(std::size_t(kBlock) * kChannels);
    int32_t minusOne = -1;

    // Tach on channel 1, an accelerometer on 2; source channel 2 feeds channel 1 and source 1
    // feeds channel 2.
    Rig(std::vector<float> frames, double rate, double analysisHz, std::size_t gapAt = SIZE_MAX) {
        g.Setup.Channels.ChannelType.fill(kUnused);
        g.Setup.Channels.ChannelType[0] = kTach;
        g.Setup.Channels.ChannelType[1] = kAccelerometer;
        g.TachChannel = 1;
        g.Setup.Channels.EuPerVolt[0] = 1.0;
        g.Setup.Channels.TriggerVolts[0] = 2.0;
        g.Setup.Channels.TriggerSlope[0] = 1;
        auto scripted = std::make_unique<ScriptedOpener>(
            std::make_unique<ScriptedStream>(std::move(frames), 2, rate, gapAt));
        opener = scripted.get();
        analyzer = std::make_unique<StreamAnalyzer>(g, std::move(scripted), ChannelMap{2, 1});
        EXPECT_EQ(analyzer->Init32_8ch(), 0);
        double ratio = 2.56;
        analyzer->SetFrange(analysisHz, ratio);
        int32_t size = kBlock;
        analyzer->SetBSize(size);
        for (int c = 1; c <= kChannels; ++c) {
            double volts = c == 1 ? 5.0 : 2.0;
            analyzer->SetChannel(c, volts, 1.0, 0, 0, 0, 0, kBlock);
        }
        int32_t zero = 0, sixteen = 16, eight = 8;
        uint8_t first = 0;
        std::vector<uint8_t> work(16);
        analyzer->StartThist(zero, first, sixteen, work, eight);
    }
    int32_t Read() { return analyzer->ThistData(minusOne, block); }
};

// Source channel 1 a sine of 0.5 full scale, source channel 2 a constant 0.25.
std::vector<float> TwoChannels(std::size_t frames, double cyclesPerFrame) {
    std::vector<float> v;
    for (std::size_t n = 0; n < frames; ++n) {
        v.push_back(float(0.5 * std::sin(2 * std::numbers::pi * cyclesPerFrame * double(n))));
        v.push_back(0.25f);
    }
    return v;
}

TEST(StreamAnalyzer, MapsAndScalesEveryChannelThroughOneResampler) {
    // 4800 frames a second to 2560 a second (analysis frequency 1000 Hz); a 100 Hz sine.
    Rig rig(TwoChannels(4800 * 2, 100.0 / 4800), 4800, 1000);
    EXPECT_EQ(rig.opener->opened, 2);  // the highest source channel the channels use
    ASSERT_EQ(rig.Read(), 1);
    const float* tach = rig.block.data();
    const float* accel = rig.block.data() + kBlock;
    // Away from the start, where the resampler's filter fills, the levels are as sent.
    double peak = 0;
    for (int i = 200; i < kBlock; ++i) {
        EXPECT_NEAR(tach[i], 0.25 * 5.0, 1e-3) << i;  // source 2 at the tach's 5 V full scale
        peak = std::max(peak, double(std::abs(accel[i])));
    }
    EXPECT_NEAR(peak, 0.5 * 2.0, 0.01);  // source 1 at the accelerometer's 2 V
    for (int c = 2; c < kChannels; ++c) EXPECT_EQ(rig.block[std::size_t(c) * kBlock + 7], 0.0f);
}

TEST(StreamAnalyzer, ABlockNeverSpansLostFramesAndTheEndIsSaid) {
    // At 2560 frames a second a block is 512 frames: the gap falls inside the third block.
    Rig rig(TwoChannels(2560 * 3, 0.01), 2560, 1000, 1300);
    std::vector<int32_t> numbers;
    try {
        for (int i = 0; i < 20; ++i) numbers.push_back(rig.Read());
        FAIL() << "the end was not said";
    } catch (const AnalyzerFault& end) {
        EXPECT_EQ(std::string(end.what()), "The recording \"scripted\" has ended.");
    }
    // Blocks 1 and 2 before the gap; the block in hand at the gap is lost (number 3 is never
    // given); after the gap the frames left make blocks 4 to 15 as far as they go.
    ASSERT_GE(numbers.size(), 4u);
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(numbers[1], 2);
    EXPECT_EQ(numbers[2], 4);
    EXPECT_EQ(rig.analyzer->LostBlocks(), 1);
    // (2560 x 3 - 1300) frames after the gap make 12 whole blocks.
    EXPECT_EQ(numbers.back(), 4 + 12 - 1);
    EXPECT_TRUE(rig.analyzer->Ended());
}

// Source channel 1 a sine as above; source channel 2 (the tach) pulses of 0.8 full scale every
// `period` frames from frame 10, rising over 4 frames, 10 frames on top, falling over 4.
double PulseShare(double frame, double period) {
    const double t = std::fmod(frame - 10 + 10 * period, period);
    if (t < 4) return 0.8 * t / 4;
    if (t < 14) return 0.8;
    if (t < 18) return 0.8 * (18 - t) / 4;
    return 0;
}

TEST(StreamAnalyzer, TachEdgesAreFoundAtTheSourcesRateAndPlacedOnEachBlockAfterAGap) {
    // 4800 frames a second to blocks of 512 at 2560 a second; pulses every 96 frames (50 a
    // second, 0.02 s: 51.2 block samples); frames lost before frame 1300.
    constexpr double kPeriod = 96, kRatio = 2560.0 / 4800.0;
    constexpr std::size_t kFrames = 4800 * 3, kGap = 1300;
    std::vector<float> frames = TwoChannels(kFrames, 100.0 / 4800);
    for (std::size_t n = 0; n < kFrames; ++n) {
        frames[2 * n + 1] = float(PulseShare(double(n), kPeriod));
    }
    Rig rig(frames, 4800, 1000, kGap);
    int blocksChecked = 0;
    try {
        for (int i = 0; i < 40; ++i) {
            const int32_t number = rig.Read();
            const TachEdges* edges = rig.analyzer->TachEdgesOfLastBlock();
            ASSERT_NE(edges, nullptr);
            // The first block is not out of the resampler when the gap comes (its filter holds
            // back a little of the 1300 frames before it), so it is lost, number 1 with it; from
            // block 2 on, the resampler started afresh at the gap, at frame 1300.
            const double first = double(kGap);
            const int index = number - 2;
            const double start = first + index * 512 / kRatio;  // in frames
            const double end = start + 512 / kRatio;
            // The level is 2 V (0.4 of the tach's 5 V) above the block's mean.
            double sum = 0;
            int count = 0;
            for (auto n = std::size_t(std::ceil(start)); double(n) < end; ++n, ++count) {
                sum += PulseShare(double(n), kPeriod);
            }
            const double share = 0.4 + sum / count;
            std::vector<double> expected;
            for (double rise = 10; rise < end; rise += kPeriod) {
                const double t = rise + 4 * share / 0.8;  // on the rising edge
                if (t >= start && t < end) expected.push_back((t - start) * kRatio);
            }
            ASSERT_EQ(edges->positions.size(), expected.size()) << "block " << number;
            for (std::size_t k = 0; k < expected.size(); ++k) {
                EXPECT_NEAR(edges->positions[k], expected[k], 0.01) << "block " << number;
            }
            ++blocksChecked;
        }
    } catch (const AnalyzerFault&) {
    }
    EXPECT_EQ(blocksChecked, 13);  // whole blocks of 960 frames in the 13100 after the gap
    EXPECT_EQ(rig.analyzer->LostBlocks(), 1);
}

TEST(StreamAnalyzer, AnAnalysisFrequencyAboveTheRateIsRefusedNamingTheHighest) {
    GlobalValues g;
    auto opener = std::make_unique<ScriptedOpener>(
        std::make_unique<ScriptedStream>(std::vector<float>(200), 2, 48000, SIZE_MAX));
    StreamAnalyzer analyzer(g, std::move(opener));
    ASSERT_EQ(analyzer.Init32(), 0);
    double frequency = 20000, ratio = 2.56;
    try {
        analyzer.SetFrange(frequency, ratio);
        FAIL() << "20000 Hz was taken from 48000 samples a second";
    } catch (const AnalyzerFault& fault) {
        EXPECT_EQ(std::string(fault.what()),
                  "The analysis frequency of 20000 Hz is too high for the recording "
                  "\"scripted\" at 48000 Hz: the highest it allows is 18750 Hz.");
    }
    EXPECT_EQ(analyzer.SourceRate(), 0);  // closed again
    EXPECT_EQ(HighestAnalysisFrequency(44100), 17226.5);
}

// A device that gives what the test says, period by period, then reports "no data" forever.
class ScriptedPort : public CapturePort {
  public:
    explicit ScriptedPort(std::vector<long> script) : script_(std::move(script)) {}
    long Read(void* bytes, std::size_t frames, int) override {
        if (next_ == script_.size()) return 0;
        const long result = script_[next_++];
        if (result > 0) {
            auto* samples = static_cast<int16_t*>(bytes);
            for (std::size_t i = 0; i < std::size_t(result) && i < frames; ++i) {
                samples[i] = int16_t(8192 * (next_));  // 0.25 x the period's number
            }
        }
        return result;
    }
    bool Restart() override {
        ++restarts;
        return true;
    }
    std::string ErrorText(long error) const override {
        return error == -ENODEV ? "No such device" : "error";
    }
    std::atomic<int> restarts{0};

  private:
    std::vector<long> script_;
    std::size_t next_ = 0;
};

TEST(SoundCapture, AnOverrunIsRecoveredAsAGapAndALostDeviceIsSaid) {
    auto port = std::make_unique<ScriptedPort>(std::vector<long>{64, -EPIPE, 64, -ENODEV});
    ScriptedPort* scripted = port.get();
    SoundCaptureStream stream(std::move(port), {"hw:7", SampleFormat::S16_LE, 1, 48000, 64});
    stream.Start();
    std::vector<float> frames(1000);
    std::vector<StreamRead> reads;
    std::vector<float> firsts;
    std::string fault;
    for (int i = 0; i < 2000 && fault.empty(); ++i) {
        try {
            const StreamRead read = stream.Read(frames);
            if (read.frames > 0 || read.gapBefore) {
                reads.push_back(read);
                firsts.push_back(frames[0]);
            }
        } catch (const AnalyzerFault& lost) {
            fault = lost.what();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stream.Stop();
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].frames, 64u);
    EXPECT_FALSE(reads[0].gapBefore);
    EXPECT_FLOAT_EQ(firsts[0], 0.25f);
    EXPECT_TRUE(reads[1].gapBefore);  // the frames after the overrun follow a gap
    EXPECT_EQ(reads[1].frames, 64u);
    EXPECT_FLOAT_EQ(firsts[1], 0.75f);
    EXPECT_EQ(scripted->restarts, 2);  // the start, and after the overrun
    EXPECT_EQ(fault,
              "The sound device \"hw:7\" stopped giving samples (No such device): was it "
              "unplugged?");
}

}  // namespace
}  // namespace veltrim
