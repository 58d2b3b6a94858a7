#pragma once

// An analyzer that reads a stream of interleaved samples (a sound device, a sound file) and
// speaks the driver protocol: the stream opens when the analyzer is initialised, and each read
// makes the next block at 2.56 x the analysis frequency from what has arrived.

#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/analyzer_driver.h"
#include "acquisition/block_resampler.h"
#include "acquisition/sample_stream.h"
#include "core/global_values.h"
#include "core/setup_limits.h"

namespace veltrim {

// Analyzer channel k takes source channel map[k - 1] (counted from 1); 0 means channel k.
using ChannelMap = PerChannel<int>;

class StreamAnalyzer : public AnalyzerDriver {
  public:
    // The channel configuration is read from `g` when the analyzer is initialised and started.
    StreamAnalyzer(const GlobalValues& g, std::unique_ptr<StreamOpener> opener,
                   const ChannelMap& map = {});
    ~StreamAnalyzer() override;

    // Open the stream; a source that cannot be opened throws AnalyzerFault naming it.
    int32_t Init32() override { return Open(); }
    int32_t Init32_8ch() override { return Open(); }
    // An analysis frequency above the stream's rate / 2.56 is refused (AnalyzerFault).
    void SetFrange(double& analysisFrequency, double& sampleRatio) override;
    void SetBSize(int32_t& blockSize) override { blockSize_ = blockSize; }
    void SetChannel(int32_t channel, double& fullScaleVolts, double gain, int32_t zero1,
                    int32_t zero2, int32_t zero3, int32_t zero4, int32_t blockSize) override;
    int32_t SetTrig(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void StartThist(int32_t& zero, uint8_t& work1First, int32_t& sixteen,
                    std::vector<uint8_t>& work2, int32_t& eight) override;
    // 0 or more once started: 1 when a block is ready.
    int32_t ThistStatus(int32_t& minusOne, int32_t& runWord, std::array<int16_t, 16>& status,
                        std::vector<uint8_t>& work2, std::vector<uint8_t>& work3) override;
    // The next block in order, numbered from 1 at the start; the last number again when none is
    // complete yet. A block lost to a gap in the stream takes a number that is never handed out.
    // At the end of a file, or when the device failed, AnalyzerFault says so.
    int32_t ThistData(int32_t& minusOne, std::span<float> block) override;
    void CallDo32(int32_t command) override;
    void ThistFree() override;
    std::string BlockSource() const override;
    // Found at the source's own rate in the tach's samples, so that a pulse too short for the
    // block rate keeps its edges; nullptr without a tach channel.
    const TachEdges* TachEdgesOfLastBlock() const override;
    // While held the stream keeps its place and no block is handed out, not even one complete
    // already: a recording paused goes on from that block.
    void Hold(bool held) override;

    // The recording has no more whole blocks.
    bool Ended() const { return ended_ && !(resampler_ && resampler_->HasBlock()); }
    // Why the recording ended short of what its header promises; empty when it did not.
    const std::string& Shortfall() const { return shortfall_; }
    // Blocks dropped since the start because frames were lost inside them.
    int64_t LostBlocks() const { return lost_; }
    // The stream's rate, 0 while none is open.
    double SourceRate() const;

  private:
    int32_t Open();
    void Close();
    SourceChannels Sources() const;
    void Pump();
    // The trigger as the configuration has it now, for the edges of the blocks still to be cut.
    void FollowTrigger();

    const GlobalValues& g_;
    std::unique_ptr<StreamOpener> opener_;
    ChannelMap map_;
    std::unique_ptr<SampleStream> stream_;
    std::unique_ptr<BlockResampler> resampler_;
    std::vector<float> chunk_;
    double analysisFrequency_ = 0;
    int32_t blockSize_ = 0;
    PerChannel<double> fullScale_{};  // 0 until SetChannel gives one
    int tachChannel_ = 0;             // whose edges the blocks carry, 1..8; 0 for none
    int32_t number_ = 0;
    int64_t lost_ = 0;
    bool ended_ = false;
    bool held_ = false;
    std::string shortfall_;
};

}  // namespace veltrim
