// How long the stored records take to write and to read back: a run save writes the run log on
// every stored run, so it should stay far below a block duration.

#include <benchmark/benchmark.h>

#include "core/global_values.h"
#include "core/record_codec.h"

namespace {

veltrim::GlobalValues NewProject() {
    veltrim::GlobalValues g;
    g.MakeNewProject();
    return g;
}

void EncodeRunLog(benchmark::State& state) {
    const veltrim::GlobalValues g = NewProject();
    for (auto _ : state) benchmark::DoNotOptimize(veltrim::EncodeRunLog(g.Log));
}
BENCHMARK(EncodeRunLog);

void DecodeProject(benchmark::State& state) {
    const veltrim::GlobalValues g = NewProject();
    std::vector<uint8_t> bytes = veltrim::EncodeProjectSetup(g.Setup);
    bytes.resize(veltrim::kRunLogOffset, 0);
    const std::vector<uint8_t> log = veltrim::EncodeRunLog(g.Log);
    bytes.insert(bytes.end(), log.begin(), log.end());
    for (auto _ : state) {
        veltrim::ProjectSetup setup;
        veltrim::RunLog runLog;
        benchmark::DoNotOptimize(veltrim::DecodeProjectSetup(bytes, setup));
        benchmark::DoNotOptimize(veltrim::DecodeRunLog(
            std::span<const uint8_t>(bytes).subspan(veltrim::kRunLogOffset), runLog));
    }
}
BENCHMARK(DecodeProject);

}  // namespace
