#pragma once

// Interleaved samples of a sound device or a sound file, full scale +-1, as the stream analyzer
// reads them.

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace veltrim {

// What one read gave: `frames` whole frames; `gapBefore` when frames were lost just before them
// (the device overran), so that no block joins the two sides; `ended` once a file has no more.
struct StreamRead {
    std::size_t frames = 0;
    bool gapBefore = false;
    bool ended = false;
};

class SampleStream {
  public:
    virtual ~SampleStream() = default;
    virtual int Channels() const = 0;
    virtual double Rate() const = 0;
    // What the operator calls the source in a message: "the sound device \"hw:1\"", ...
    virtual std::string Name() const = 0;
    virtual void Start() = 0;
    // Copies up to frames.size() / Channels() frames that have arrived and returns at once. A
    // source that failed (a device unplugged) throws AnalyzerFault once the frames before the
    // failure have been read.
    virtual StreamRead Read(std::span<float> frames) = 0;
    virtual void Stop() = 0;
    // Once a file has ended short of the frames its header promises: that, in the operator's
    // words; empty for a source that holds all it promised or promises nothing.
    virtual std::string Shortfall() const { return {}; }
    // Pauses (true) and resumes a source that plays at a pace, so that it resumes where it was;
    // a device that captures as it goes ignores it.
    virtual void Hold(bool) {}
};

// Opens the source when the analyzer is initialised; `channels` is the highest source channel
// the configuration uses. Throws AnalyzerFault naming the source when it cannot be opened or
// lacks those channels.
class StreamOpener {
  public:
    virtual ~StreamOpener() = default;
    virtual std::unique_ptr<SampleStream> Open(int channels) = 0;
};

}  // namespace veltrim
