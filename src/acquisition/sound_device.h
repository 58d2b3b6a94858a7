#pragma once

// The sound analyzer's source: an ALSA capture PCM read in a thread of its own into a ring, so
// that the program never blocks the capture; overruns are recovered and marked as gaps.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/capture_format.h"
#include "acquisition/capture_ring.h"
#include "acquisition/sample_stream.h"

namespace veltrim {

// The calls the capture thread makes on a PCM, so that overruns and a device that disappears can
// be tried without hardware.
class CapturePort {
  public:
    virtual ~CapturePort() = default;
    // Waits up to `waitMs` for frames and reads up to `frames` of them into `bytes`: the frames
    // read, 0 when none came, or a negative error number (-EPIPE for an overrun).
    virtual long Read(void* bytes, std::size_t frames, int waitMs) = 0;
    // Captures again after an overrun or a suspend; false when the device will not.
    virtual bool Restart() = 0;
    virtual std::string ErrorText(long error) const = 0;
};

struct CaptureSettings {
    std::string pcm;  // for messages
    SampleFormat format = SampleFormat::S32_LE;
    int channels = 1;
    double rate = 48000;
    std::size_t periodFrames = 1024;
};

class SoundCaptureStream : public SampleStream {
  public:
    // The ring holds two seconds of frames, at least eight periods.
    SoundCaptureStream(std::unique_ptr<CapturePort> port, const CaptureSettings& settings);
    ~SoundCaptureStream() override;

    int Channels() const override { return settings_.channels; }
    double Rate() const override { return settings_.rate; }
    std::string Name() const override { return "sound device \"" + settings_.pcm + "\""; }
    SampleFormat Format() const { return settings_.format; }
    void Start() override;
    StreamRead Read(std::span<float> frames) override;
    void Stop() override;

  private:
    void Capture();

    std::unique_ptr<CapturePort> port_;
    CaptureSettings settings_;
    CaptureRing ring_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class SoundDeviceOpener : public StreamOpener {
  public:
    // `rate` 0: 48 kHz where the device offers it, else the nearest it offers.
    SoundDeviceOpener(std::string pcm, unsigned rate) : pcm_(std::move(pcm)), rate_(rate) {}
    std::unique_ptr<SampleStream> Open(int channels) override;

  private:
    std::string pcm_;
    unsigned rate_;
};

// The capture PCMs ALSA lists (name and description), for the operator to choose from.
struct CaptureDevice {
    std::string name;
    std::string description;
};
std::vector<CaptureDevice> ListCaptureDevices();

}  // namespace veltrim
