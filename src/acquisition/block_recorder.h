#pragma once

// Record to File: every block acquired, from any analyzer, appended to a FLAC or W64 file as
// eight channels at the block rate, each sample the channel's volts as a share of its full-scale
// volts, so that the recording analyzer plays the session again on the same configuration.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "acquisition/sound_file_writer.h"
#include "core/global_values.h"

namespace veltrim {

// Where every new block goes as it is read, besides block processing.
class BlockSink {
  public:
    virtual ~BlockSink() = default;
    // Throws std::runtime_error with the operator's message when the block cannot be kept.
    virtual void Take(std::span<const float> block) = 0;
};

class BlockRecorder : public BlockSink {
  public:
    // ".flac" gives 24-bit FLAC, ".w64" 32-bit float W64; any other name is refused, as is a
    // block rate that is no whole number of hertz (analysis frequencies of 10 and 20 Hz). The
    // file is made at once; throws std::runtime_error naming it when it cannot be.
    BlockRecorder(const std::string& path, const GlobalValues& g);

    // Refuses a block of another size or rate than the first (the configuration changed).
    void Take(std::span<const float> block) override;
    void Close();
    int64_t Blocks() const { return blocks_; }
    const std::string& Path() const { return path_; }

  private:
    const GlobalValues& g_;
    std::string path_;
    int32_t blockSize_;
    double analysisFrequency_;
    PerChannel<double> fullScale_;
    std::unique_ptr<SoundFileWriter> writer_;
    std::vector<float> frames_;
    int64_t blocks_ = 0;
};

}  // namespace veltrim
