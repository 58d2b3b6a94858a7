/*
 * Turns blocks held channel after channel into interleaved frames, scaled to each channel's full
 * scale, and appends them to a sound file. The constructor copies the block size, analysis
 * frequency and full-scale volts and picks the container by the name's ending. Take holds later
 * blocks to those copies, and after Close it does nothing.
 */
#include "acquisition/block_recorder.h"

#include <strings.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace veltrim {
namespace {

// Letter case is ignored. The size test comes first so that a path shorter than the ending never
// gives a pointer before its start.
bool EndsWith(const std::string& path, const char* ending) {
    const std::size_t n = std::strlen(ending);
    return path.size() >= n && strcasecmp(path.c_str() + path.size() - n, ending) == 0;
}

}  // namespace

BlockRecorder::BlockRecorder(const std::string& path, const GlobalValues& g)
    : g_(g),
      path_(path),
      blockSize_(g.Setup.Analyzer.BlockSize),
      analysisFrequency_(g.Setup.Analyzer.AnalysisFrequency),
      fullScale_(g.Setup.Channels.FullScaleVolts) {
    // The writer takes a whole number of hertz: 50 Hz gives 128 and passes, 10 Hz gives 25.6 and
    // is refused. The tolerance forgives rounding in the product.
    const double rate = 2.56 * analysisFrequency_;
    if (std::abs(rate - std::round(rate)) > 1e-9 || rate < 1) {
        throw std::runtime_error("Unable to record to " + path + ": blocks at " +
                                 std::to_string(rate) +
                                 " samples a second cannot be kept in a sound file (an analysis "
                                 "frequency of 50 Hz or more can).");
    }
    SoundContainer container;
    SoundSamples samples;
    if (EndsWith(path, ".flac")) {
        container = SoundContainer::Flac;
        samples = SoundSamples::Pcm24;
    } else if (EndsWith(path, ".w64")) {
        container = SoundContainer::W64;
        samples = SoundSamples::Float;
    } else {
        throw std::runtime_error("Unable to record to " + path +
                                 ": the name must end in .flac or .w64.");
    }
    writer_ = std::make_unique<SoundFileWriter>(path, container, samples, kChannels,
                                                int(std::lround(rate)));
}

void BlockRecorder::Take(std::span<const float> block) {
    if (!writer_) return;
    const auto n = std::size_t(blockSize_);
    // g_ is the live configuration, so an edit made during the recording shows here, before
    // anything of the block is written.
    if (g_.Setup.Analyzer.BlockSize != blockSize_ ||
        g_.Setup.Analyzer.AnalysisFrequency != analysisFrequency_ || block.size() < n * kChannels) {
        throw std::runtime_error("Recording to " + path_ +
                                 " stopped: the block size or analysis frequency changed.");
    }
    frames_.resize(n * kChannels);
    for (int c = 0; c < kChannels; ++c) {
        // A channel with no full-scale volts is divided by 1 and so kept in plain volts. Otherwise
        // 5 V on a 10 V full scale is stored as 0.5.
        const double volts = fullScale_[c] > 0 ? fullScale_[c] : 1.0;
        const float* channel = block.data() + std::size_t(c) * n;
        for (std::size_t i = 0; i < n; ++i) {
            frames_[i * kChannels + std::size_t(c)] = float(channel[i] / volts);
        }
    }
    writer_->Write(frames_);
    ++blocks_;
}

void BlockRecorder::Close() {
    if (!writer_) return;
    // Taking the writer out first leaves writer_ null even if closing throws, so a second Close
    // does not try again.
    std::unique_ptr<SoundFileWriter> writer = std::move(writer_);
    writer->Close();
}

}  // namespace veltrim
