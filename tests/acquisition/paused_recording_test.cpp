// A recording played at the pace of a clock through the acquisition cycle: pausing holds its
// place, however long the pause, and continuing goes on from the block after the last one.

#include <gtest/gtest.h>

#include "acquisition/acquisition_cycle.h"
#include "acquisition/sound_file_stream.h"
#include "acquisition/sound_file_writer.h"
#include "acquisition/stream_analyzer.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

class QuietView : public AcquisitionView {
  public:
    void SetStatus(const std::string&) override {}
    void SetSwitch(bool) override {}
    void SetPauseColour(PauseColour) override {}
    void EnableStartTimer(bool) override {}
    void EnableProjectCommands(bool) override {}
    void SetBusyCursor(bool) override {}
};

// Keeps the middle sample of each block's first channel: on a ramp, the block's time.
struct MiddleSamples : BlockProcessing {
    void Start() override {}
    void ProcessBlock(std::span<const float> block) override { kept.push_back(block[256]); }
    std::vector<float> kept;
};

// One second at 4800 Hz: channel 1 rises from 0 to 1 V over it, channel 2 is silent. Blocks of
// 512 samples at 2560 Hz are 0.2 s, so block k's middle lies at 0.2 k - 0.1 s, on 0.2 k - 0.1 V.
void WriteRamp(const std::string& path) {
    std::vector<float> frames;
    for (int n = 0; n < 4800; ++n) {
        frames.push_back(float(n) / 4800);
        frames.push_back(0);
    }
    SoundFileWriter writer(path, SoundContainer::Wav, SoundSamples::Float, 2, 4800);
    writer.Write(frames);
    writer.Close();
}

TEST(PausedRecording, PausingHoldsTheRecordingsPlace) {
    test::ScratchFolder folder;
    WriteRamp(folder / "ramp.wav");
    GlobalValues g;
    g.MakeNewProject();
    g.Setup.Channels.FullScaleVolts[0] = g.Setup.Channels.FullScaleVolts[1] = 1.0;
    g.Setup.Analyzer.AnalysisFrequency = 1000;
    g.Setup.Analyzer.BlockSize = 512;
    g.Setup.Analyzer.Averages = 1;
    g.RecomputeDerived();
    VirtualClock pace;
    StreamAnalyzer analyzer(g, std::make_unique<RecordingOpener>(folder / "ramp.wav", &pace));
    MiddleSamples processing;
    QuietView view;
    test::RecordingMessages messages;
    test::FixedClock clock;
    AcquisitionCycle cycle{g, analyzer, processing, view, messages, clock};
    // The cycle's steps with the clock moving on 10 ms at each, until `done` or `seconds` pass.
    const auto play = [&](double seconds, const std::function<bool()>& done) {
        for (double t = 0; t < seconds && !done(); t += 0.01) {
            cycle.Step();
            pace.Advance(0.01);
        }
    };

    cycle.SwitchClicked();
    cycle.StartTimerFired();
    play(5, [&] { return processing.kept.size() == 1; });
    ASSERT_EQ(processing.kept.size(), 1u) << (messages.texts.empty() ? "" : messages.texts[0]);
    EXPECT_NEAR(processing.kept[0], 0.1, 0.01);

    cycle.PauseContinue();
    play(10, [] { return false; });  // ten times the recording's length
    EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
    EXPECT_TRUE(g.Acq.AcqOn);
    EXPECT_EQ(processing.kept.size(), 1u);

    cycle.PauseContinue();
    play(5, [&] { return processing.kept.size() == 3; });
    ASSERT_EQ(processing.kept.size(), 3u) << (messages.texts.empty() ? "" : messages.texts[0]);
    EXPECT_NEAR(processing.kept[1], 0.3, 0.01);  // the second block, not one from the clock
    EXPECT_NEAR(processing.kept[2], 0.5, 0.01);
}

}  // namespace
}  // namespace veltrim
