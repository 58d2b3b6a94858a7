#pragma once

#include <span>
#include <string>

#include "acquisition/tach_edges.h"

namespace veltrim {

// What the acquisition cycle hands each new block to.
class BlockProcessing {
  public:
    virtual ~BlockProcessing() = default;
    virtual void Start() = 0;  // sizes the work arrays for the block size
    virtual void ProcessBlock(std::span<const float> block) = 0;
    // What the last block's tach says of itself, for the status line: that no pulse crossed the
    // trigger level, or that the speed jumped between turns; empty when neither.
    virtual std::string SilentTach() const { return {}; }
    virtual std::string UnsteadyTach() const { return {}; }
    // A block whose tach crossings the analyzer found itself (nullptr: none given); processing
    // that cannot take them finds its own in the block.
    virtual void ProcessBlock(std::span<const float> block, const TachEdges* edges) {
        (void)edges;
        ProcessBlock(block);
    }
};

}  // namespace veltrim
