#include "acquisition/source_rate_edges.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace veltrim {

SourceRateEdges::SourceRateEdges(double ratio, double fullScaleVolts)
    : ratio_(ratio), volts_(fullScaleVolts) {}

void SourceRateEdges::Feed(const float* samples, std::size_t frames, std::size_t stride) {
    const auto scale = float(volts_);
    const std::size_t had = samples_.size();
    samples_.resize(had + frames);
    for (std::size_t i = 0; i < frames; ++i) samples_[had + i] = samples[i * stride] * scale;
}

void SourceRateEdges::EdgesOf(std::size_t start, std::size_t size, double meanVolts,
                              TachEdges& edges) {
    edges.positions.clear();
    // The source samples within the block's time, after the one before them: that one only
    // serves as the sample before the first, as a block's first sample does in block
    // processing. The small allowance keeps a source sample that falls exactly on a block's
    // first sample inside that block.
    const auto firstWithin = [&](std::size_t output) {
        return std::size_t(std::max(0.0, std::ceil(double(output) / ratio_ - 1e-9)));
    };
    const std::size_t end = samples_.size() + first_;
    const std::size_t from = std::max(first_, std::min(end, firstWithin(start)));
    const std::size_t scanFrom = from > first_ ? from - 1 : from;
    const std::size_t scanTo = std::max(scanFrom, std::min(end, firstWithin(start + size)));
    const std::span<const float> span(samples_.data() + (scanFrom - first_), scanTo - scanFrom);
    FindCrossings(span, trigger_, meanVolts, crossings_);
    for (double q : crossings_) {
        edges.positions.push_back((double(scanFrom) + q) * ratio_ - double(start));
    }
    // The block's last source sample stays: it is the one before the next block's first.
    const std::size_t keepFrom = scanTo > first_ ? scanTo - 1 : first_;
    samples_.erase(samples_.begin(), samples_.begin() + std::ptrdiff_t(keepFrom - first_));
    first_ = keepFrom;
}

void SourceRateEdges::Restart() {
    samples_.clear();
    first_ = 0;
}

}  // namespace veltrim
