// How close the 1x readings come to the truth wherever the shaft falls between two spectral
// lines: an accuracy report in benchmark form, one row per window and offset of the shaft from
// its nearest line. Each row runs the rig of the accuracy test (a tach band-limited as the
// analyzer delivers it; accelerometer, velocity, probe and integrated channels, each with a 2x of
// half the 1x and noise 40 dB below it) over block sizes 512, 2048 and 8192, analysis
// frequencies 200, 1000 and 5000 Hz, and shaft lines 6, 12, 24, 96, 384 and 960 where the
// spectrum has three times as many lines. Run it with
//     build/bench/veltrim_bench --benchmark_filter=OneTimesAccuracy
// Counters: amp_worst and amp_median in % and phase_worst and phase_median in degrees, over the
// unintegrated channels; from12_ the same worst from line 12 up; integ_ the integrated channels.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "../tests/acquisition/synthetic_block.h"
#include "acquisition/block_processor.h"
#include "acquisition/fft_windows.h"

namespace {

using namespace veltrim;

constexpr int32_t kBlockSizes[] = {512, 2048, 8192};
constexpr double kAnalysisFrequencies[] = {200, 1000, 5000};
constexpr double kShaftLines[] = {6, 12, 24, 96, 384, 960};
constexpr double kOffsets[] = {0, 0.25, 0.5};

// In samples a block depends only on its size and the shaft's line: made once for every
// window and analysis frequency.
const std::vector<float>& Block(int32_t blockSize, double shaftLine) {
    static std::map<std::pair<int32_t, double>, std::vector<float>> made;
    auto [at, inserted] = made.try_emplace({blockSize, shaftLine});
    if (inserted) at->second = test::RigBlock(blockSize, shaftLine, uint32_t(shaftLine * 4));
    return at->second;
}

double Median(std::vector<double> x) {
    if (x.empty()) return 0;
    std::nth_element(x.begin(), x.begin() + std::ptrdiff_t(x.size() / 2), x.end());
    return x[x.size() / 2];
}

double Worst(const std::vector<double>& x) {
    return x.empty() ? 0 : *std::max_element(x.begin(), x.end());
}

void OneTimesAccuracy(benchmark::State& state) {
    const auto window = int16_t(state.range(0));
    const double offset = kOffsets[state.range(1)];
    std::vector<double> amp, phase, amp12, phase12, integAmp, integPhase;
    for (auto _ : state) {
        for (int32_t n : kBlockSizes) {
            for (double line : kShaftLines) {
                if (line > n / 2.56 / 3) continue;
                const double shaftLine = line + offset;
                for (double fmax : kAnalysisFrequencies) {
                    GlobalValues g;
                    test::ConfigureRig(g, window, n, fmax);
                    BlockProcessor processor(g);
                    processor.Start();
                    processor.ProcessBlock(Block(n, shaftLine));
                    const BalanceRun& run = g.Log.Runs[g.Log.CurrentRun];
                    const double shaftHz = shaftLine * 2.56 * fmax / n;
                    for (const test::Response& r : test::kResponses) {
                        // A shaft below an integrated channel's low cut reads no 1x, rightly.
                        if (processor.ChannelCutLine(r.channel) >= processor.SpeedLine()) continue;
                        const int i = r.channel - 1;
                        const double a = std::abs(
                            100 * (run.Amp1x[i] / test::ExpectedAmplitude(r, shaftHz) - 1));
                        const double p =
                            std::abs(test::AngleDiff(run.Phase1x[i], test::ExpectedPhase(r)));
                        if (r.integration != kNoIntegration) {
                            integAmp.push_back(a);
                            integPhase.push_back(p);
                            continue;
                        }
                        amp.push_back(a);
                        phase.push_back(p);
                        if (line >= 12) {
                            amp12.push_back(a);
                            phase12.push_back(p);
                        }
                    }
                }
            }
        }
    }
    state.counters["amp_worst"] = Worst(amp);
    state.counters["amp_median"] = Median(amp);
    state.counters["phase_worst"] = Worst(phase);
    state.counters["phase_median"] = Median(phase);
    state.counters["from12_amp"] = Worst(amp12);
    state.counters["from12_phase"] = Worst(phase12);
    state.counters["integ_amp"] = Worst(integAmp);
    state.counters["integ_phase"] = Worst(integPhase);
    state.counters["readings"] = double(amp.size() + integAmp.size());
}
// Rows: window (0 none, 1 Hanning, 2 flat top, 3 Blackman-Harris) / offset (0, 1/4, 1/2 line).
BENCHMARK(OneTimesAccuracy)
    ->ArgNames({"window", "offset"})
    ->ArgsProduct({{kHanningWindow, kFlatTopWindow, kBlackmanHarrisWindow, kNoWindow}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same readings with the shaft on a speed ramp of 2.6 RPM a second near 1480 RPM, up and down,
// at block sizes 2048 and 8192 and analysis frequencies 200 and 1000 Hz (blocks of 0.8 to 16 s):
// the worst over all channels, the integrated ones included, against each block's mean speed.
//     build/bench/veltrim_bench --benchmark_filter=OneTimesOnARamp
void OneTimesOnARamp(benchmark::State& state) {
    const auto window = int16_t(state.range(0));
    std::vector<double> amp, phase;
    for (auto _ : state) {
        for (int32_t n : {2048, 8192}) {
            for (double fmax : {200.0, 1000.0}) {
                for (double rpmPerSecond : {2.6, -2.6}) {
                    GlobalValues g;
                    test::ConfigureRig(g, window, n, fmax);
                    BlockProcessor processor(g);
                    processor.Start();
                    const test::Ramp ramp{1480, rpmPerSecond, 2.56 * fmax, n};
                    processor.ProcessBlock(ramp.Block(0));
                    const BalanceRun& run = g.Log.Runs[g.Log.CurrentRun];
                    for (const test::Response& r : test::kResponses) {
                        const int i = r.channel - 1;
                        amp.push_back(std::abs(
                            100 * (run.Amp1x[i] / test::ExpectedAmplitude(r, ramp.MeanHz(0)) - 1)));
                        phase.push_back(
                            std::abs(test::AngleDiff(run.Phase1x[i], test::ExpectedPhase(r))));
                    }
                }
            }
        }
    }
    state.counters["amp_worst"] = Worst(amp);
    state.counters["phase_worst"] = Worst(phase);
    state.counters["phase_median"] = Median(phase);
}
BENCHMARK(OneTimesOnARamp)
    ->ArgNames({"window"})
    ->Args({kHanningWindow})
    ->Args({kFlatTopWindow})
    ->Args({kBlackmanHarrisWindow})
    ->Args({kNoWindow})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
