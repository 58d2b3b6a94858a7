#pragma once

// Turns interleaved frames at a source's rate into the analyzer's blocks at 2.56 x the analysis
// frequency: the used channels pass one resampler together (so the 1x phase to the tach is kept)
// and are scaled from full scale +-1 to each channel's full-scale volts.

#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "acquisition/source_rate_edges.h"
#include "core/records.h"

struct soxr;

namespace veltrim {

// Where each analyzer channel comes from: the 0-based channel of the source's frame, or -1 for a
// channel the configuration does not use (its samples stay 0).
using SourceChannels = PerChannel<int>;

class BlockResampler {
  public:
    BlockResampler(double sourceRate, double blockRate, int sourceChannels,
                   const SourceChannels& sources, const PerChannel<double>& fullScaleVolts,
                   int blockSize);
    ~BlockResampler();
    BlockResampler(const BlockResampler&) = delete;
    BlockResampler& operator=(const BlockResampler&) = delete;

    // Interleaved frames of the source's channels.
    void Feed(std::span<const float> frames);
    // The source has ended: what the resampler still holds comes out, so the last whole block of
    // the source is not lost.
    void Flush();
    bool HasBlock() const { return !blocks_.empty(); }
    // The oldest complete block, 8 x block size volts, channel after channel.
    void TakeBlock(std::span<float> block);
    // From now on the blocks carry the crossings of analyzer channel `channel` (0-based, one that
    // is read) found in the source's samples with `trigger`. The first call comes before any frame
    // is fed; later calls change the trigger only.
    void FindTachEdges(int channel, const TachTrigger& trigger);
    // The crossings of the block TakeBlock gave last; nullptr while none are found.
    const TachEdges* EdgesOfLastBlock() const { return edges_ ? &lastEdges_ : nullptr; }
    // Frames were lost: the block in hand is dropped and the resampler starts afresh, so no block
    // spans the gap. True when frames had gone in since the start or the last gap.
    bool Gap();

  private:
    void Resample(const float* in, std::size_t frames);
    void CutBlocks();

    soxr* resampler_ = nullptr;
    int sourceChannels_;
    std::vector<int> used_;  // analyzer channels (0-based) that are read
    std::vector<int> from_;  // their source channels
    PerChannel<double> volts_;
    std::size_t blockSize_;
    double ratio_;
    std::vector<float> gathered_;  // the used channels of the frames fed, interleaved
    std::vector<float> out_;       // resampled frames not yet in a block, interleaved
    struct Block {
        std::vector<float> volts;
        TachEdges edges;
    };
    std::deque<Block> blocks_;
    bool fed_ = false;     // frames went in since the start or the last gap
    std::size_t cut_ = 0;  // output samples cut into blocks since the start or the last gap
    std::unique_ptr<SourceRateEdges> edges_;
    int edgeChannel_ = -1;  // where the tach's samples sit in a gathered frame
    TachEdges lastEdges_;
};

}  // namespace veltrim
