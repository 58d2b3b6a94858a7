#pragma once

// A recording played as an analyzer's stream: WAV, W64, RF64, FLAC or AIFF with 1 to 8 channels
// at any rate, read through libsndfile, at the pace of a clock or as fast as it is read.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "acquisition/sample_stream.h"
#include "acquisition/simulated_analyzer.h"

namespace veltrim {

class RecordingOpener : public StreamOpener {
  public:
    // With `pace`, frames become readable as its seconds pass from the start; without, at once.
    RecordingOpener(std::string path, const SimulationClock* pace)
        : path_(std::move(path)), pace_(pace) {}
    std::unique_ptr<SampleStream> Open(int channels) override;

  private:
    std::string path_;
    const SimulationClock* pace_;
};

// Whether a file is one of the sound files a recording may be, by its name (.wav, .flac, ...)
// or by its first bytes (RIFF, RF64, W64, FLAC, AIFF): only a file that is neither is taken as
// raw blocks, so that a damaged recording is said to be one rather than read as blocks.
bool LooksLikeSoundFile(const std::string& path);

// A sound file held in `bytes` (which must outlive the stream), opened and checked as a recording
// named `name` is; throws AnalyzerFault as RecordingOpener does. It reads as fast as it is read.
std::unique_ptr<SampleStream> OpenSoundFileInMemory(std::span<const uint8_t> bytes,
                                                    const std::string& name, int channels);

}  // namespace veltrim
