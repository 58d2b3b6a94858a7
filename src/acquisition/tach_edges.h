#pragma once

// The tach's trigger crossings of one block as an analyzer found them in its source's own
// samples, before resampling: a short pulse that resampling smears keeps its edges.

#include <vector>

namespace veltrim {

// Each crossing in samples of the block (0 is the block's first sample, fractions between
// samples), in order, found with the trigger held at the block's start as block processing
// holds it.
struct TachEdges {
    std::vector<double> positions;
};

}  // namespace veltrim
