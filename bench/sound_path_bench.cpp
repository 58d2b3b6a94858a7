// The sound analyzer's cost: a 48 kHz capture device of eight channels (ALSA's file plugin on a
// raw file, so no hardware is needed) read by the capture thread, resampled to the block rate and
// processed block by block, as a share of one core: the process's CPU time (both threads) over
// the seconds of signal that went through.
//
//   veltrim_sound_bench [analysis frequency, default 18750 and 10000] [seconds, default 20]

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../tests/acquisition/sound_signals.h"
#include "acquisition/block_processor.h"
#include "acquisition/sound_device.h"
#include "acquisition/stream_analyzer.h"

namespace veltrim {
namespace {

class QuietMessages : public MessageSink {
  public:
    void Show(const std::string&, const std::string&, MessageIcon) override {}
};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Eight channels: the tach and seven accelerometers, every one resampled and processed.
GlobalValues EightChannels(double analysisHz) {
    GlobalValues g;
    g.MakeNewProject();
    ChannelConfig& c = g.Setup.Channels;
    c.FullScaleVolts[0] = 1.0;
    c.TriggerVolts[0] = 0.3;
    c.TriggerSlope[0] = 1;
    c.MaxValue[0] = 100000;
    for (int k = 2; k <= kChannels; ++k) {
        g.SetChannelType(k, kAccelerometer);
        c.FullScaleVolts[k - 1] = 1.0;
        c.EuPerVolt[k - 1] = 1.0;
        c.Integration[k - 1] = 0;
    }
    g.Setup.Analyzer.AnalysisFrequency = analysisHz;
    g.Setup.Analyzer.BlockSize = 8192;
    g.Setup.Analyzer.Averages = 10;
    g.RecomputeDerived();
    QuietMessages quiet;
    g.ResizeBuffers(quiet);  // the tach channel and the run's buffers, as opening a project does
    return g;
}

void Measure(double analysisHz, double seconds) {
    GlobalValues g = EightChannels(analysisHz);
    BlockProcessor processor(g);
    processor.Start();
    StreamAnalyzer analyzer(g, std::make_unique<SoundDeviceOpener>("veltrimbench", 48000));
    double frequency = analysisHz, ratio = 2.56;
    int32_t size = 8192, zero = 0, sixteen = 16, eight = 8, minusOne = -1;
    uint8_t first = 0;
    std::vector<uint8_t> work(16);
    std::vector<float> block(std::size_t(size) * kChannels);
    const double blockSeconds = size / (2.56 * analysisHz);
    const int blocks = int(seconds / blockSeconds) - 1;

    const double start = CpuSeconds();
    analyzer.Init32_8ch();
    analyzer.SetFrange(frequency, ratio);
    analyzer.SetBSize(size);
    for (int k = 1; k <= kChannels; ++k) {
        double volts = 1.0;
        analyzer.SetChannel(k, volts, 1.0, 0, 0, 0, 0, size);
    }
    analyzer.StartThist(zero, first, sixteen, work, eight);
    int32_t last = 0;
    for (int done = 0; done < blocks;) {
        const int32_t number = analyzer.ThistData(minusOne, block);
        if (number == last) continue;
        last = number;
        g.Acq.AdvanceAverage(g.Setup.Analyzer.Averages);
        processor.ProcessBlock(block, analyzer.TachEdgesOfLastBlock());
        ++done;
    }
    analyzer.CallDo32(-1);
    analyzer.ThistFree();
    const double cpu = CpuSeconds() - start;
    const double signal = blocks * blockSeconds;
    // The readings show that the signal went through: 1800 RPM, and a 1x of 0.3 of full scale
    // (0.3 / sqrt 2 = 0.212 g RMS, 0.209 g after the AC coupling) lagging 45 degrees.
    const BalanceRun& run = g.Log.Runs[g.Log.CurrentRun];
    std::printf(
        "analysis frequency %.0f Hz, 8 channels at 48000 Hz, blocks of 8192: %d blocks, "
        "%.1f s of signal, %.3f s of CPU: %.1f %% of one core (read %.1f RPM, channel 8: 1x "
        "%.4f g at %.1f deg)\n",
        analysisHz, blocks, signal, cpu, 100 * cpu / signal, run.Speed, run.Amp1x[7],
        run.Phase1x[7]);
}

}  // namespace
}  // namespace veltrim

int main(int argc, char** argv) {
    using namespace veltrim;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("veltrim-sound-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    test::SoundScene scene;
    scene.rate = 48000;
    scene.responses.assign(7, {0.3, 45});
    const std::vector<float> frames = scene.Frames(std::size_t((seconds + 2) * scene.rate));
    {
        std::ofstream raw(folder / "capture.raw", std::ios::binary);
        for (float v : frames) {
            const auto word = int32_t(double(v) * 2147483647.0);
            raw.write(reinterpret_cast<const char*>(&word), 4);
        }
        std::ofstream(folder / ".asoundrc")
            << "pcm.veltrimbench {\n  type file\n  slave.pcm \"null\"\n  infile \""
            << (folder / "capture.raw").string()
            << "\"\n  file \"/dev/null\"\n  format \"raw\"\n}\n";
    }
    setenv("HOME", folder.c_str(), 1);
    if (argc > 1) {
        Measure(std::atof(argv[1]), seconds);
    } else {
        Measure(18750, seconds);  // the highest a 48 kHz device allows
        Measure(10000, seconds);  // the highest the configuration's list offers below it
    }
    std::filesystem::remove_all(folder);
    return 0;
}
