#pragma once

// A recording played as an analyzer's stream: WAV, W64, RF64, FLAC or AIFF with 1 to 8 channels
// at any rate, read through libsndfile, at the pace of a clock or as fast as it is read.

#include <memory>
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

// Whether the file begins as one of the sound files a recording may be (RIFF, RF64, W64, FLAC,
// AIFF), so that a file of raw blocks is never taken for one.
bool LooksLikeSoundFile(const std::string& path);

}  // namespace veltrim
