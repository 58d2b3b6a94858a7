#pragma once

// The tach's trigger crossings found in the source's own samples, before resampling, and placed
// on the time base of the blocks the resampler cuts.

#include <cstddef>
#include <vector>

#include "acquisition/tach_edges.h"
#include "acquisition/tach_trigger.h"

namespace veltrim {

// Keeps the tach's source samples, in volts, that the blocks still to be cut cover, and gives
// each block its crossings. The resampler's output sample k lies at source sample k / ratio
// (its filter is of linear phase and its delay taken out), so a crossing at source position p
// lies at p x ratio on the output's time base.
class SourceRateEdges {
  public:
    // ratio: block rate over source rate; fullScaleVolts: the tach's volts at full scale (+-1).
    SourceRateEdges(double ratio, double fullScaleVolts);

    void SetTrigger(const TachTrigger& trigger) { trigger_ = trigger; }
    // The tach's samples of frames fed to the resampler (full scale +-1), every `stride` floats.
    void Feed(const float* samples, std::size_t frames, std::size_t stride);
    // The crossings of the block of `size` output samples from output sample `start` (counted
    // from the resampler's start), with the block's tach mean taken off as block processing
    // takes it off. The source samples before the block's end are let go.
    void EdgesOf(std::size_t start, std::size_t size, double meanVolts, TachEdges& edges);
    // The resampler starts afresh (frames were lost): so do the source's sample numbers.
    void Restart();

  private:
    double ratio_;
    double volts_;
    TachTrigger trigger_{};
    std::vector<float> samples_;  // volts, from source sample first_ on
    std::size_t first_ = 0;
    std::vector<double> crossings_;
};

}  // namespace veltrim
