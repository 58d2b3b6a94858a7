/*
 * Plays a sound file as a sample stream through libsndfile. RecordingOpener::Open checks the
 * file's type and channel count and passes the open handle to a SoundFileStream, which reads it in
 * the caller's thread. With a clock, Read hands out just the frames whose time has come since
 * Start; without one, as many as fit. LooksLikeSoundFile is a separate, cheap test of the first
 * bytes.
 */
#include "acquisition/sound_file_stream.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/analyzer_driver.h"

namespace veltrim {
namespace {

// The mask drops the sample encoding and byte order, so a 16-bit and a float WAV both count as
// SF_FORMAT_WAV.
bool ReadableType(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
        case SF_FORMAT_W64:
        case SF_FORMAT_RF64:
        case SF_FORMAT_FLAC:
        case SF_FORMAT_AIFF:
            return true;
        default:
            return false;
    }
}

class SoundFileStream : public SampleStream {
  public:
    SoundFileStream(SNDFILE* file, const SF_INFO& info, std::string name,
                    const SimulationClock* pace)
        : file_(file), info_(info), name_(std::move(name)), pace_(pace) {}
    ~SoundFileStream() override { sf_close(file_); }

    int Channels() const override { return info_.channels; }
    double Rate() const override { return info_.samplerate; }
    std::string Name() const override { return name_; }
    // Rewinds as well as resetting the count and the time origin, so that a second Start plays
    // from the beginning.
    void Start() override {
        sf_seek(file_, 0, SEEK_SET);
        read_ = 0;
        if (pace_) start_ = pace_->Seconds();
    }
    void Stop() override {}

    StreamRead Read(std::span<float> frames) override {
        StreamRead result;
        sf_count_t wanted = sf_count_t(frames.size() / std::size_t(info_.channels));
        if (pace_) {
            // Frames due since the start, less those already read: at 48000 Hz after 0.5 s, 24000
            // are due, and with 23000 read a call gets at most 1000. A late caller catches up, as
            // nothing is skipped.
            const auto due = sf_count_t(std::floor((pace_->Seconds() - start_) * info_.samplerate));
            wanted = std::clamp<sf_count_t>(due - read_, 0, wanted);
        }
        if (wanted == 0) return result;
        const sf_count_t got = sf_readf_float(file_, frames.data(), wanted);
        if (sf_error(file_) != SF_ERR_NO_ERROR) {
            throw AnalyzerFault("The " + name_ + " cannot be read: " + sf_strerror(file_));
        }
        read_ += got;
        result.frames = std::size_t(got);
        // Only a short read tells the end. If the last frames exactly fill a request, the end
        // shows on the next read, with 0 frames.
        result.ended = got < wanted;
        return result;
    }

  private:
    SNDFILE* file_;
    SF_INFO info_;
    std::string name_;
    const SimulationClock* pace_;
    double start_ = 0;
    sf_count_t read_ = 0;
};

}  // namespace

bool LooksLikeSoundFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::array<char, 4> head{};
    const bool whole = std::fread(head.data(), 1, head.size(), file) == head.size();
    std::fclose(file);
    if (!whole) return false;
    // "RIFX" is the big-endian WAV, "riff" in lower case begins a W64 and "FORM" an AIFF. The
    // comparison takes exactly 4 bytes because `head` has no terminator.
    for (const char* magic : {"RIFF", "RIFX", "RF64", "riff", "fLaC", "FORM"}) {
        if (std::memcmp(head.data(), magic, 4) == 0) return true;
    }
    return false;
}

std::unique_ptr<SampleStream> RecordingOpener::Open(int channels) {
    const std::string name = "recording \"" + path_ + "\"";
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0) {
        throw AnalyzerFault("The " + name + " does not exist.");
    }
    // libsndfile expects a zeroed format when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path_.c_str(), SFM_READ, &info);
    if (!file) {
        throw AnalyzerFault("The " + name + " cannot be read: " + sf_strerror(nullptr));
    }
    std::string refusal;
    if (!ReadableType(info.format)) {
        refusal = "The " + name + " is not a WAV, W64, RF64, FLAC or AIFF file.";
    } else if (info.channels < 1 || info.channels > 8 || info.samplerate < 1) {
        refusal = "The " + name + " has " + std::to_string(info.channels) +
                  " channels; a recording has 1 to 8.";
    } else if (info.channels < channels) {
        refusal = "The " + name + " has " + std::to_string(info.channels) +
                  (info.channels == 1 ? " channel" : " channels") +
                  ", fewer than the configuration uses (" + std::to_string(channels) + ").";
    }
    // The handle has no owner until the stream is made, so the refusals above only set a text and
    // the file is closed here before the throw. A recording with more channels than configured is
    // accepted.
    if (!refusal.empty()) {
        sf_close(file);
        throw AnalyzerFault(refusal);
    }
    return std::make_unique<SoundFileStream>(file, info, name, pace_);
}

}  // namespace veltrim
