#include "acquisition/run_stamp.h"

#include <cmath>
#include <limits>

namespace veltrim {
namespace {

// The header keeps the frequency as a whole number of Hz. A frequency no integer can hold (not a
// number, or beyond the range) is stored as 0, which no real run has, rather than left to an
// undefined conversion.
int32_t WholeHertz(double frequency) {
    const double rounded = std::nearbyint(frequency);
    constexpr double kLimit = double(std::numeric_limits<int32_t>::max());
    return std::abs(rounded) <= kLimit ? int32_t(rounded) : 0;
}

}  // namespace

void StampRunHeader(GlobalValues& g, const Clock& clock, int32_t blockNumber,
                    const std::optional<RunAnalyzer>& analyzer) {
    if (!g.Acq.WritesRun) return;  // a step that takes no run keeps the slot's run as it was
    // The first write of a block into the run: what the run held before is set aside here, once,
    // for the project file (see LiveReadings).
    BeginLiveReadings(g);
    RunHeader& header = g.Log.RunHeaders[g.Log.CurrentRun];
    header.AcquiredAt = clock.Now();
    header.Milliseconds = clock.Milliseconds();
    header.AnalysisFreqAtRun = WholeHertz(g.Setup.Analyzer.AnalysisFrequency);
    header.LastBlockNumber = blockNumber;
    g.TakenRuns[g.Log.CurrentRun] = {StampOf(header), analyzer};
}

}  // namespace veltrim
