#pragma once

#include <span>

namespace veltrim {

// What the acquisition cycle hands each new block to.
class BlockProcessing {
  public:
    virtual ~BlockProcessing() = default;
    virtual void Start() = 0;  // sizes the work arrays for the block size
    virtual void ProcessBlock(std::span<const float> block) = 0;
};

}  // namespace veltrim
