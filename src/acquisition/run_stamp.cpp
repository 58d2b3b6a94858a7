#include "acquisition/run_stamp.h"

#include <cmath>

namespace veltrim {

void StampRunHeader(GlobalValues& g, const Clock& clock, int32_t blockNumber) {
    RunHeader& header = g.Log.RunHeaders[g.Log.CurrentRun];
    header.AcquiredAt = clock.Now();
    header.Milliseconds = clock.Milliseconds();
    header.AnalysisFreqAtRun = int32_t(std::nearbyint(g.Setup.Analyzer.AnalysisFrequency));
    header.LastBlockNumber = blockNumber;
}

}  // namespace veltrim
