#pragma once

// Blocks taken from an idle analyzer for a channel's calibration, outside the acquisition cycle:
// the analyzer is set up as the project's configuration says, started, read block by block and
// released again, so the runs and the cycle are never touched.

#include <cstdint>
#include <span>
#include <vector>

#include "acquisition/analyzer_driver.h"
#include "core/global_values.h"

namespace veltrim {

class CalibrationCapture {
  public:
    // `driver` and `g` must outlive the capture, and no acquisition may run while it lives.
    CalibrationCapture(AnalyzerDriver& driver, const GlobalValues& g);
    ~CalibrationCapture();
    CalibrationCapture(const CalibrationCapture&) = delete;
    CalibrationCapture& operator=(const CalibrationCapture&) = delete;

    // One step: sets up and starts the analyzer on the first, then reads a block when one is
    // ready. True when a new block is in Channel(). A fault throws DriverFault with its reason.
    bool Step();
    // Releases the analyzer; also done when the capture goes.
    void Stop();

    // Channel `ch` (1..8) of the last block, in volts.
    std::span<const float> Channel(int ch) const;
    int Blocks() const { return blocks_; }
    // Samples a second of a block: 2.56 x the analysis frequency.
    double SampleRate() const;
    // The volts of a sample at full scale on channel `ch` while the blocks were taken.
    double FullScale(int ch) const { return g_.Setup.Channels.FullScaleVolts[std::size_t(ch - 1)]; }

  private:
    void Begin();

    AnalyzerDriver& driver_;
    const GlobalValues& g_;
    DriverBuffers buffers_;
    std::vector<float> block_;
    bool started_ = false;
    bool running_ = false;
    bool stopped_ = false;
    int32_t lastNumber_ = 0;
    int blocks_ = 0;
};

}  // namespace veltrim
