/*
 * Captures sound from an ALSA PCM and lists the PCMs that can capture. Opening settles the access,
 * format, channel count and rate with the device, then wraps the open PCM in a port owned by a
 * stream. Once started, the stream's own thread reads interleaved frames through the port, decodes
 * them to floats and writes them to a ring, which the caller empties from its side. Failures in
 * the thread travel through the same ring and become exceptions in the caller's next read that
 * reports them.
 */
#include "acquisition/sound_device.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "acquisition/analyzer_driver.h"
#include "acquisition/capture_pacing.h"

namespace veltrim {
namespace {

snd_pcm_format_t AlsaFormat(SampleFormat format) {
    switch (format) {
        case SampleFormat::S32_LE:
            return SND_PCM_FORMAT_S32_LE;
        case SampleFormat::S24_3LE:
            return SND_PCM_FORMAT_S24_3LE;
        case SampleFormat::S16_LE:
            return SND_PCM_FORMAT_S16_LE;
        case SampleFormat::FLOAT_LE:
            return SND_PCM_FORMAT_FLOAT_LE;
    }
    // Reached only by a value outside the four enumerators; having no default label lets the
    // compiler warn when a new format is left out.
    return SND_PCM_FORMAT_S32_LE;
}

// Owns the PCM handle and closes it on destruction. The handle is expected in non-blocking mode,
// as the opener opens it, so waiting happens in the bounded wait and not in the read.
class AlsaPort : public CapturePort {
  public:
    explicit AlsaPort(snd_pcm_t* pcm) : pcm_(pcm) {}
    ~AlsaPort() override {
        snd_pcm_close(pcm_);
        // ALSA keeps its parsed configuration for the next open; with no PCM left open it goes.
        snd_config_update_free_global();
    }
    long Read(void* bytes, std::size_t frames, int waitMs) override {
        // A negative result is already an error number, such as -EPIPE for an overrun, and goes to
        // the capture loop as it is; 0 means the wait timed out.
        const int ready = snd_pcm_wait(pcm_, waitMs);
        if (ready < 0) return ready;
        if (ready == 0) return 0;
        const snd_pcm_sframes_t got = snd_pcm_readi(pcm_, bytes, frames);
        return got == -EAGAIN ? 0 : long(got);
    }
    // The explicit start matters: reads wait for frames first, and a PCM that is only prepared
    // would deliver none.
    bool Restart() override { return snd_pcm_prepare(pcm_) >= 0 && snd_pcm_start(pcm_) >= 0; }
    std::string ErrorText(long error) const override { return snd_strerror(int(error)); }
    snd_pcm_t* Pcm() const { return pcm_; }

  private:
    snd_pcm_t* pcm_;
};

}  // namespace

// The larger of the two sizes wins: at 48000 frames a second, periods of 1024 give max(96000,
// 8192) = 96000 frames, while periods of 16384 give 131072.
SoundCaptureStream::SoundCaptureStream(std::unique_ptr<CapturePort> port,
                                       const CaptureSettings& settings)
    : port_(std::move(port)),
      settings_(settings),
      ring_(settings.channels,
            std::max<std::size_t>(std::size_t(2 * settings.rate), 8 * settings.periodFrames)) {}

// The thread uses the port and the ring, so it must be joined before the members go; destroying a
// joinable std::thread would also end the program.
SoundCaptureStream::~SoundCaptureStream() { Stop(); }

void SoundCaptureStream::Start() {
    // A second call while the thread exists does nothing, since assigning over a joinable
    // std::thread terminates the program.
    if (thread_.joinable()) return;
    stopping_ = false;
    thread_ = std::thread([this] { Capture(); });
}

void SoundCaptureStream::Stop() {
    stopping_ = true;
    // Closed before the join, because the thread may be held in a write to a full ring and would
    // then not see the flag.
    ring_.Close();
    if (thread_.joinable()) thread_.join();
}

// The thread: period after period from the device into the ring. A full ring holds the thread
// back, and the device then overruns; an overrun is recovered and marked as a gap.
void SoundCaptureStream::Capture() {
    const std::size_t period = settings_.periodFrames;
    const std::size_t samples = period * std::size_t(settings_.channels);
    // Both buffers hold one period, the most a read asks for: 1024 frames of 2 channels in 3-byte
    // samples take 6144 bytes and 2048 floats.
    std::vector<uint8_t> bytes(samples * BytesPerSample(settings_.format));
    std::vector<float> frames(samples);
    if (!port_->Restart()) {
        // Reported through the ring because an exception leaving the thread would terminate the
        // program.
        ring_.Fail(DeviceLostFault(settings_.pcm, "it would not start"));
        return;
    }
    const auto rest = UnderPeriodRest(period, settings_.rate);
    while (!stopping_) {
        const auto asked = std::chrono::steady_clock::now();
        // The 100 ms limit also bounds how long a silent device can keep the thread from seeing
        // the stop flag.
        const long got = port_->Read(bytes.data(), period, 100);
        if (got == 0 && std::chrono::steady_clock::now() - asked < rest) {
            // Ready at once with nothing to read: the device wakes its readers before a period
            // is complete, as a sound server's plugin does. Waiting again at once would spin.
            std::this_thread::sleep_for(rest);
        } else if (got > 0) {
            const std::size_t n = std::size_t(got) * std::size_t(settings_.channels);
            DecodeSamples(settings_.format, bytes.data(), n, frames.data());
            if (!ring_.Write(std::span<const float>(frames.data(), n))) return;
        } else if (got == -EPIPE || got == -ESTRPIPE) {
            // Marked before the restart, so that the gap falls between the frames already written
            // and the first ones captured afterwards.
            ring_.MarkGap();
            if (!port_->Restart()) {
                ring_.Fail(DeviceLostFault(settings_.pcm, port_->ErrorText(got)));
                return;
            }
        } else if (got < 0 && got != -EAGAIN && got != -EINTR) {
            ring_.Fail(DeviceLostFault(settings_.pcm, port_->ErrorText(got)));
            return;
        }
    }
}

// Runs on the caller's thread, which is where a failure recorded by the capture thread can be
// thrown.
StreamRead SoundCaptureStream::Read(std::span<float> frames) {
    std::string failure;
    const StreamRead read = ring_.Read(frames, failure);
    if (!failure.empty()) throw AnalyzerFault(failure);
    return read;
}

// Each setting made narrows the configuration space in `hw`, and the later tests run against what
// is left. The order of format, channels and rate therefore decides which combinations can still
// be reached.
std::unique_ptr<SampleStream> SoundDeviceOpener::Open(int channels) {
    const std::string name = "The sound device \"" + pcm_ + "\"";
    snd_pcm_t* pcm = nullptr;
    // Without waiting, so that a busy device says so at once instead of holding the program.
    if (int error = snd_pcm_open(&pcm, pcm_.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
        error < 0) {
        // No port exists yet to do this in its destructor.
        snd_config_update_free_global();
        throw AnalyzerFault(DeviceOpenFault(pcm_, error, snd_strerror(error)));
    }
    // From here the port owns the PCM, so every throw below closes it.
    auto port = std::make_unique<AlsaPort>(pcm);
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    snd_pcm_hw_params_any(pcm, hw);
    if (snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) {
        throw AnalyzerFault(name + " cannot capture interleaved samples.");
    }
    const std::optional<SampleFormat> format = ChooseSampleFormat(
        [&](SampleFormat f) { return snd_pcm_hw_params_test_format(pcm, hw, AlsaFormat(f)) == 0; });
    if (!format) {
        throw AnalyzerFault(name +
                            " offers none of the sample formats S32_LE, S24_3LE, S16_LE "
                            "and FLOAT_LE.");
    }
    snd_pcm_hw_params_set_format(pcm, hw, AlsaFormat(*format));
    unsigned lowest = 0, highest = 0;
    snd_pcm_hw_params_get_channels_min(hw, &lowest);
    // Some PCMs report an enormous maximum; the cap of 64 keeps the search short and the
    // conversion to int in range.
    snd_pcm_hw_params_get_channels_max(hw, &highest);
    const std::optional<int> count = ChooseChannelCount(
        channels, int(lowest), int(std::min(highest, 64u)),
        [&](int c) { return snd_pcm_hw_params_test_channels(pcm, hw, unsigned(c)) == 0; });
    if (!count) {
        throw AnalyzerFault(name + " has " + std::to_string(highest) +
                            " channels, fewer than the configuration uses (" +
                            std::to_string(channels) + ").");
    }
    snd_pcm_hw_params_set_channels(pcm, hw, unsigned(*count));
    const std::optional<unsigned> rate = ChooseRate(
        rate_, [&](unsigned r) { return snd_pcm_hw_params_test_rate(pcm, hw, r, 0) == 0; },
        [&](unsigned r) {
            unsigned near = r;
            int dir = 0;
            // Asking for the nearest rate narrows the configuration it is given, so each try works
            // on a copy and leaves `hw` open for the next. A rate of 0 tells the chooser that none
            // was found.
            snd_pcm_hw_params_t* copy = nullptr;
            snd_pcm_hw_params_alloca(&copy);
            snd_pcm_hw_params_copy(copy, hw);
            return snd_pcm_hw_params_set_rate_near(pcm, copy, &near, &dir) == 0 ? near : 0u;
        });
    if (!rate) {
        throw AnalyzerFault(name + " does not offer " + std::to_string(rate_) +
                            " samples a second.");
    }
    snd_pcm_hw_params_set_rate(pcm, hw, *rate, 0);
    // In microseconds, and requests only: the device takes the nearest it can. At 48000 frames a
    // second they come to a buffer of 24000 frames and periods of 2400.
    unsigned bufferTime = 500000, periodTime = 50000;
    snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferTime, nullptr);
    snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodTime, nullptr);
    if (int error = snd_pcm_hw_params(pcm, hw); error < 0) {
        throw AnalyzerFault(DeviceOpenFault(pcm_, error, snd_strerror(error)));
    }
    snd_pcm_uframes_t period = 1024;
    snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
    if (int error = snd_pcm_prepare(pcm); error < 0) {
        throw AnalyzerFault(DeviceOpenFault(pcm_, error, snd_strerror(error)));
    }
    // The period here is how many frames the thread asks for at a time, so it may differ from the
    // device's: 2400 stays as it is, while 32 becomes 64.
    CaptureSettings settings{pcm_, *format, *count, double(*rate),
                             std::clamp<std::size_t>(period, 64, 16384)};
    return std::make_unique<SoundCaptureStream>(std::move(port), settings);
}

std::vector<CaptureDevice> ListCaptureDevices() {
    std::vector<CaptureDevice> devices;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0) return devices;
    // The hint array ends with a null pointer.
    for (void** hint = hints; *hint; ++hint) {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* description = snd_device_name_get_hint(*hint, "DESC");
        char* direction = snd_device_name_get_hint(*hint, "IOID");
        // No direction means both; "Output" alone cannot capture.
        if (name && (!direction || std::string(direction) == "Input")) {
            std::string text = description ? description : "";
            // ALSA descriptions may run over several lines; joined with spaces, each device fits
            // on one.
            std::replace(text.begin(), text.end(), '\n', ' ');
            devices.push_back({name, text});
        }
        // The hint strings are allocated for the caller, and freeing one that was absent (null)
        // does nothing.
        free(name);
        free(description);
        free(direction);
    }
    snd_device_name_free_hint(hints);
    snd_config_update_free_global();
    return devices;
}

}  // namespace veltrim
