// How long one block takes to process, all eight channels, at each block size. A block must be
// done in a small part of its own duration (BlockSize / 2.56 / AnalysisFrequency seconds),
// which is shortest at the highest analysis frequency; budget_us reports 1 % of it, capped at
// 300 us. Also how long an acquisition start takes: the first, which measures the FFT plan and
// writes the wisdom file, and a later one, which plans from that file; these keep their wisdom
// in a scratch folder of the run. Block processing itself plans as the program does, with the
// wisdom of the data folder (VELTRIM_DATA_DIR, else the per-user data folder), so it runs on
// the plans measured the first time, not on ones measured afresh on a busy machine.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "acquisition/block_processor.h"
#include "acquisition/fft_plan.h"

namespace {

using namespace veltrim;

// A turbomachine near 30000 RPM. Successive blocks alternate between two speeds a few lines
// apart at every block size, so each block finds the shaft on a new line: the dearer case.
constexpr double kRpm[2] = {30000.0, 33000.0};

// The data folder of the run, where the FFT wisdom goes; removed at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("veltrim-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

const std::string& ScratchDataFolder() {
    static const ScratchFolder folder;
    static const std::string path = folder.Path();
    return path;
}

// Tach on channel 1, then accelerometers integrated once and twice, velocity pickups integrated
// once, and three proximity probes, each at the analysis frequency and block size given.
GlobalValues Machine(int32_t blockSize, double analysisFrequency) {
    GlobalValues g;
    g.SetDefaults();
    g.DataFolder = ScratchDataFolder();
    g.Setup.Analyzer.BlockSize = blockSize;
    g.Setup.Analyzer.AnalysisFrequency = analysisFrequency;
    ChannelConfig& c = g.Setup.Channels;
    const int16_t types[kChannels] = {kTach,     kAccelerometer, kAccelerometer, kVelocity,
                                      kVelocity, kXProbe,        kYProbe,        kZProbe};
    const int16_t integration[kChannels] = {0, 1, 2, 1, 0, 0, 0, 0};
    for (int i = 0; i < kChannels; ++i) {
        c.ChannelType[i] = types[i];
        c.Integration[i] = integration[i];
        c.EuPerVolt[i] = i == 0 ? 1.0 : 10.0;
        c.FullScaleVolts[i] = 10.0;
    }
    c.TriggerSlope[0] = 1;
    c.TriggerVolts[0] = 1.0;
    c.PulsesPerRev[0] = 1;
    g.TachChannel = 1;
    g.Acq.RunoutOn = true;
    g.Acq.AvgSlot = 1;
    g.Acq.AvgCount = 1;
    return g;
}

// Once-per-turn pulses on channel 1; on the others a 1x, a 2x and broadband noise.
std::vector<float> Block(int32_t blockSize, double analysisFrequency, double rpm) {
    const double rate = 2.56 * analysisFrequency;
    const double hz = rpm / 60.0;
    std::mt19937 random(11);
    std::normal_distribution<float> noise(0.0f, 0.02f);
    std::vector<float> block(std::size_t(blockSize) * kChannels);
    for (int c = 0; c < kChannels; ++c) {
        for (int32_t n = 0; n < blockSize; ++n) {
            const double turns = hz * n / rate;
            float& x = block[std::size_t(c) * blockSize + n];
            if (c == 0) {
                x = turns - std::floor(turns) < 0.1 ? 5.0f : 0.0f;
            } else {
                const double a = 2 * std::numbers::pi * turns;
                x = float(0.3 * std::cos(a - 0.4 * c) + 0.1 * std::cos(2 * a + c) + 0.05 * c) +
                    noise(random);
            }
        }
    }
    return block;
}

// The first start at each size, before any wisdom for that size exists; registered before
// ProcessBlock, whose starts would otherwise have done the measuring.
void FirstStart(benchmark::State& state) {
    GlobalValues g = Machine(int32_t(state.range(0)), 40000);
    BlockProcessor processor(g);
    for (auto _ : state) processor.Start();
}
BENCHMARK(FirstStart)
    ->RangeMultiplier(2)
    ->Range(512, 8192)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A start of a later process: FFTW has forgotten everything, and the wisdom file is there.
void LaterStart(benchmark::State& state) {
    GlobalValues g = Machine(int32_t(state.range(0)), 40000);
    BlockProcessor processor(g);
    for (auto _ : state) {
        state.PauseTiming();
        fftwf_forget_wisdom();
        state.ResumeTiming();
        processor.Start();
    }
}
BENCHMARK(LaterStart)->RangeMultiplier(2)->Range(512, 8192)->Unit(benchmark::kMillisecond);

void ProcessBlock(benchmark::State& state) {
    const auto blockSize = int32_t(state.range(0));
    const auto analysisFrequency = double(state.range(1));
    GlobalValues g = Machine(blockSize, analysisFrequency);
    BlockProcessor processor(g);
    processor.KeepFftPlansIn(FftWisdomFolder(""));
    processor.Start();
    const std::vector<float> blocks[2] = {Block(blockSize, analysisFrequency, kRpm[0]),
                                          Block(blockSize, analysisFrequency, kRpm[1])};
    int next = 0;
    for (auto _ : state) {
        processor.ProcessBlock(blocks[next]);
        next ^= 1;
        benchmark::ClobberMemory();
    }
    const double blockSeconds = blockSize / (2.56 * analysisFrequency);
    state.counters["budget_us"] = std::min(0.01 * blockSeconds * 1e6, 300.0);
    state.counters["rpm"] = g.Acq.LiveSpeed;  // the tach was read, so the 1x path ran
    state.counters["speed_line"] = processor.SpeedLine();
}
BENCHMARK(ProcessBlock)
    ->ArgsProduct({{512, 1024, 2048, 4096, 8192}, {40000}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
