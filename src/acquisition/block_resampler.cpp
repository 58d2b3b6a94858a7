/*
 * Packs the channels in use into narrow frames, resamples those frames as one stream and slices
 * the result into blocks queued for the caller. Feed drives the whole path: gather, look for tach
 * edges at the source rate, resample, cut. Resampled frames short of a block wait in out_ for the
 * next Feed or Flush. The count of output samples already cut ties each block to its edges, so it
 * restarts together with the edge finder and the resampler at a gap.
 */
#include "acquisition/block_resampler.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace veltrim {

BlockResampler::BlockResampler(double sourceRate, double blockRate, int sourceChannels,
                               const SourceChannels& sources,
                               const PerChannel<double>& fullScaleVolts, int blockSize)
    : sourceChannels_(sourceChannels),
      volts_(fullScaleVolts),
      blockSize_(std::size_t(blockSize)),
      ratio_(blockRate / sourceRate) {
    // used_ and from_ grow in step. With sources 3, -1, 1 for the first three channels and the
    // rest unused, used_ is {0, 2} and from_ is {3, 1}, so channel 2 sits at offset 1 of each
    // two-sample gathered frame.
    for (int k = 0; k < kChannels; ++k) {
        if (sources[k] < 0) continue;
        if (sources[k] >= sourceChannels) throw std::invalid_argument("no such source channel");
        used_.push_back(k);
        from_.push_back(sources[k]);
    }
    // With no channel in use resampler_ stays null, and Feed, Flush and Gap each test for that
    // case.
    if (!used_.empty()) {
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
        soxr_error_t error = nullptr;
        resampler_ = soxr_create(sourceRate, blockRate, unsigned(used_.size()), &error, nullptr,
                                 &quality, nullptr);
        if (error) throw std::runtime_error(std::string("resampler: ") + error);
    }
}

BlockResampler::~BlockResampler() { soxr_delete(resampler_); }

void BlockResampler::Feed(std::span<const float> frames) {
    // Whole frames only: samples left over at the end of the span are dropped, not kept for the
    // next call.
    const std::size_t count = frames.size() / std::size_t(sourceChannels_);
    const std::size_t m = used_.size();
    if (m == 0 || count == 0) return;
    fed_ = true;
    gathered_.resize(count * m);
    for (std::size_t i = 0; i < count; ++i) {
        const float* frame = frames.data() + i * std::size_t(sourceChannels_);
        for (std::size_t j = 0; j < m; ++j) gathered_[i * m + j] = frame[from_[j]];
    }
    if (edges_) edges_->Feed(gathered_.data() + edgeChannel_, count, m);
    Resample(gathered_.data(), count);
    CutBlocks();
}

void BlockResampler::Resample(const float* in, std::size_t frames) {
    const std::size_t m = used_.size();
    while (frames > 0) {
        // Room for the expected output plus 64 frames of slack: 1000 frames at a ratio of 0.5 get
        // 564. What is not filled is trimmed off below.
        const std::size_t room = std::size_t(std::ceil(double(frames) * ratio_)) + 64;
        const std::size_t had = out_.size() / m;
        out_.resize((had + room) * m);
        std::size_t taken = 0, made = 0;
        soxr_error_t error =
            soxr_process(resampler_, in, frames, &taken, out_.data() + had * m, room, &made);
        if (error) throw std::runtime_error(std::string("resampler: ") + error);
        out_.resize((had + made) * m);
        in += taken * m;
        frames -= taken;
        // No input taken and no output made means no progress, so the loop would otherwise never
        // end.
        if (taken == 0 && made == 0) break;
    }
}

void BlockResampler::Flush() {
    if (!resampler_) return;
    const std::size_t m = used_.size();
    for (;;) {
        const std::size_t had = out_.size() / m;
        out_.resize((had + 4096) * m);
        std::size_t made = 0;
        // A null input tells soxr that the stream has ended; it then needs soxr_clear, as in Gap,
        // before taking new frames.
        soxr_error_t error =
            soxr_process(resampler_, nullptr, 0, nullptr, out_.data() + had * m, 4096, &made);
        if (error) throw std::runtime_error(std::string("resampler: ") + error);
        out_.resize((had + made) * m);
        if (made == 0) break;
    }
    CutBlocks();
}

// Needs at least one used channel, since it divides by their number.
void BlockResampler::CutBlocks() {
    const std::size_t m = used_.size();
    std::size_t start = 0;
    while ((out_.size() / m) - start >= blockSize_) {
        Block block{std::vector<float>(blockSize_ * kChannels, 0.0f), {}};
        for (std::size_t j = 0; j < m; ++j) {
            const int k = used_[j];
            const auto scale = float(volts_[k]);
            float* channel = block.volts.data() + std::size_t(k) * blockSize_;
            const float* source = out_.data() + start * m + j;
            for (std::size_t i = 0; i < blockSize_; ++i) channel[i] = source[i * m] * scale;
        }
        if (edges_) {
            // The block's own tach mean, as block processing takes it off before the trigger.
            const int k = used_[std::size_t(edgeChannel_)];
            const float* tach = block.volts.data() + std::size_t(k) * blockSize_;
            double sum = 0;
            for (std::size_t i = 0; i < blockSize_; ++i) sum += tach[i];
            // cut_ is the block's first sample counted in output samples, so it must advance only
            // after this call.
            edges_->EdgesOf(cut_, blockSize_, sum / double(blockSize_), block.edges);
        }
        blocks_.push_back(std::move(block));
        start += blockSize_;
        cut_ += blockSize_;
    }
    out_.erase(out_.begin(), out_.begin() + std::ptrdiff_t(start * m));
}

// Call only when HasBlock() is true. A shorter span gets just the start of the block; a longer one
// keeps its tail unchanged.
void BlockResampler::TakeBlock(std::span<float> block) {
    Block& oldest = blocks_.front();
    std::copy_n(oldest.volts.begin(), std::min(block.size(), oldest.volts.size()), block.begin());
    std::swap(lastEdges_, oldest.edges);
    blocks_.pop_front();
}

void BlockResampler::FindTachEdges(int channel, const TachTrigger& trigger) {
    if (!edges_) {
        if (fed_) return;  // the source's sample numbers would not match the output's
        const auto at = std::find(used_.begin(), used_.end(), channel);
        // A channel that is not read leaves edges_ null, so blocks go on without crossings.
        if (at == used_.end()) return;
        edgeChannel_ = int(at - used_.begin());
        edges_ = std::make_unique<SourceRateEdges>(ratio_, volts_[channel]);
    }
    edges_->SetTrigger(trigger);
}

// Blocks already complete stay queued and can still be taken.
bool BlockResampler::Gap() {
    const bool begun = fed_;
    fed_ = false;
    out_.clear();
    cut_ = 0;
    if (edges_) edges_->Restart();
    if (resampler_) soxr_clear(resampler_);
    return begun;
}

}  // namespace veltrim
