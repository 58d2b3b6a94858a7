/*
 * Writes interleaved float frames to a sound file, with libsndfile converting them to the chosen
 * sample type. The constructor checks the combination and opens the file, Write appends whole
 * frames, and Close finishes the file and reports failure. A null handle marks the writer as
 * closed, and all the methods go by it.
 */
#include "acquisition/sound_file_writer.h"

#include <sndfile.h>

#include <stdexcept>

namespace veltrim {

// Defined here so that the header needs no libsndfile; the destructor must therefore stay in this
// file too, where the type is complete.
struct SoundFileWriter::File {
    SNDFILE* handle = nullptr;
};

namespace {

// A libsndfile format is a container and a sample encoding joined by OR, such as SF_FORMAT_W64 |
// SF_FORMAT_PCM_24.
int Format(SoundContainer container, SoundSamples samples) {
    int major = SF_FORMAT_WAV;
    switch (container) {
        case SoundContainer::Wav:
            major = SF_FORMAT_WAV;
            break;
        case SoundContainer::W64:
            major = SF_FORMAT_W64;
            break;
        case SoundContainer::Rf64:
            major = SF_FORMAT_RF64;
            break;
        case SoundContainer::Flac:
            major = SF_FORMAT_FLAC;
            break;
        case SoundContainer::Aiff:
            major = SF_FORMAT_AIFF;
            break;
    }
    switch (samples) {
        case SoundSamples::Pcm16:
            return major | SF_FORMAT_PCM_16;
        case SoundSamples::Pcm24:
            return major | SF_FORMAT_PCM_24;
        case SoundSamples::Pcm32:
            return major | SF_FORMAT_PCM_32;
        case SoundSamples::Float:
            return major | SF_FORMAT_FLOAT;
    }
    return major | SF_FORMAT_FLOAT;
}

}  // namespace

SoundFileWriter::SoundFileWriter(const std::string& path, SoundContainer container,
                                 SoundSamples samples, int channels, int rate)
    : file_(std::make_unique<File>()), channels_(channels), path_(path) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = Format(container, samples);
    // Not every container takes every encoding: FLAC with float samples is refused here, before a
    // file is created.
    if (!sf_format_check(&info)) {
        throw std::runtime_error("Unable to write " + path +
                                 ": that file type does not take these samples.");
    }
    file_->handle = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file_->handle) {
        throw std::runtime_error("Unable to write " + path + ": " + sf_strerror(nullptr));
    }
    // Clipping rather than wrapping when a sample is beyond full scale.
    sf_command(file_->handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_command(file_->handle, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
}

// A failure to close goes unreported here, since a destructor must not throw; call Close first to
// learn of it.
SoundFileWriter::~SoundFileWriter() {
    if (file_->handle) sf_close(file_->handle);
}

void SoundFileWriter::Write(std::span<const float> frames) {
    if (!file_->handle) throw std::runtime_error("Unable to write " + path_ + ": it is closed.");
    // Counts whole frames: 6 samples of 2 channels are 3 frames.
    const auto count = sf_count_t(frames.size() / std::size_t(channels_));
    if (sf_writef_float(file_->handle, frames.data(), count) != count) {
        throw std::runtime_error("Unable to write " + path_ + ": " + sf_strerror(file_->handle));
    }
}

void SoundFileWriter::Close() {
    if (!file_->handle) return;
    const int status = sf_close(file_->handle);
    // Cleared before the throw, so that the destructor does not close the handle again and a
    // second Close does nothing. The reason comes from the status number because the handle is
    // gone.
    file_->handle = nullptr;
    if (status != 0) {
        throw std::runtime_error("Unable to write " + path_ + ": " + sf_error_number(status));
    }
}

}  // namespace veltrim
