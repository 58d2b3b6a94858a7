#pragma once

#include <span>
#include <string>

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
};

}  // namespace veltrim
