/*
 * Scans a block channel by channel for samples that are not finite, and words the message that
 * refuses it.
 */
#include "acquisition/block_check.h"

#include "acquisition/record_kernels.h"

namespace veltrim {

int ChannelNotFinite(const GlobalValues& g, std::span<const float> block) {
    // A negative block size becomes 0 before the unsigned cast, which would make it huge; the loop
    // then checks nothing and 0 is returned.
    const auto samples = std::size_t(std::max<int32_t>(g.Setup.Analyzer.BlockSize, 0));
    for (std::size_t c = 0; samples > 0 && c < kChannels && (c + 1) * samples <= block.size();
         ++c) {
        if (g.Setup.Channels.ChannelType[c] == kUnused) continue;
        if (!AllFinite(block.data() + c * samples, samples)) return int(c) + 1;
    }
    return 0;
}

std::string NotFiniteBlockText(int number, const std::string& source, int channel) {
    return "Block " + std::to_string(number) + " of " + source + " is refused: channel " +
           std::to_string(channel) + " holds a sample that is not a finite number.";
}

}  // namespace veltrim
