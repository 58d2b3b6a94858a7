#pragma once

// The analyzer's driver as the acquisition cycle sees it: its entry points, in the order the
// cycle calls them, with the arguments it passes and the results it relies on. This header
// stands alone so that the rest of the program builds without the vendor's library.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "acquisition/tach_edges.h"

namespace veltrim {

// A driver that cannot be loaded or called: the cycle treats it as a failed initialisation.
class DriverFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A fault the analyzer explains in the operator's words (a sound device that does not exist or
// was unplugged, a recording that cannot be read or has ended): the cycle shows its text as it is
// and goes back to Off.
class AnalyzerFault : public DriverFault {
  public:
    using DriverFault::DriverFault;
};

// Buffers the cycle lends the driver and never interprets.
struct DriverBuffers {
    std::vector<uint8_t> work1 = std::vector<uint8_t>(256, 0);
    std::vector<uint8_t> work2 = std::vector<uint8_t>(256, 0);
    std::vector<uint8_t> work3 = std::vector<uint8_t>(256, 0);
    std::array<int16_t, 16> status{};
};

class AnalyzerDriver {
  public:
    virtual ~AnalyzerDriver() = default;

    // 0 when the analyzer is ready. Init32 serves the 16-channel input module, Init32_8ch the
    // 8-channel one.
    virtual int32_t Init32() = 0;
    virtual int32_t Init32_8ch() = 0;
    // Analysis frequency in Hz; the ratio of sample rate to analysis frequency, 2.56.
    virtual void SetFrange(double& analysisFrequency, double& sampleRatio) = 0;
    virtual void SetBSize(int32_t& blockSize) = 0;
    // Channel 1..8 with its full-scale volts; gain 1.0 and four zeros; the block size.
    virtual void SetChannel(int32_t channel, double& fullScaleVolts, double gain, int32_t zero1,
                            int32_t zero2, int32_t zero3, int32_t zero4, int32_t blockSize) = 0;
    // 0 when the trigger is configured.
    virtual int32_t SetTrig(int32_t zero1, int32_t zero2, int32_t zero3, int32_t zero4,
                            int32_t blockSize) = 0;
    virtual void StartThist(int32_t& zero, uint8_t& work1First, int32_t& sixteen,
                            std::vector<uint8_t>& work2, int32_t& eight) = 0;
    // Negative while starting, 0 or more once running, positive when a block can be read.
    // runWord: 0 running, -1 stopping.
    virtual int32_t ThistStatus(int32_t& minusOne, int32_t& runWord,
                                std::array<int16_t, 16>& status, std::vector<uint8_t>& work2,
                                std::vector<uint8_t>& work3) = 0;
    // Fills 8 x block size volts, channel after channel, and returns the block's sequence
    // number: a new number means a new block.
    virtual int32_t ThistData(int32_t& minusOne, std::span<float> block) = 0;
    virtual void CallDo32(int32_t command) = 0;  // -1 stops
    virtual void ThistFree() = 0;

    // The tach's crossings of the block ThistData filled last, where the analyzer finds them in
    // its own samples before they become the block; nullptr where block processing finds them
    // in the block.
    virtual const TachEdges* TachEdgesOfLastBlock() const { return nullptr; }

    // Where the blocks come from, as a message names it ("the recording \"take.wav\"").
    virtual std::string BlockSource() const { return "the analyzer"; }
    // Acquisition is paused (true) or goes on (false). A source that can wait, as a recording
    // can, keeps its place meanwhile; a machine that runs on gives its blocks regardless.
    virtual void Hold(bool) {}
};

}  // namespace veltrim
