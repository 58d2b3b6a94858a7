#pragma once

// Writes interleaved frames, full scale +-1, to a sound file through libsndfile: the recordings
// Veltrim makes of what it acquires, which its recording analyzer plays again.

#include <memory>
#include <span>
#include <string>

namespace veltrim {

enum class SoundContainer { Wav, W64, Rf64, Flac, Aiff };
enum class SoundSamples { Pcm16, Pcm24, Pcm32, Float };

class SoundFileWriter {
  public:
    // Throws std::runtime_error with the reason when the file cannot be made.
    SoundFileWriter(const std::string& path, SoundContainer container, SoundSamples samples,
                    int channels, int rate);
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // Throws std::runtime_error when the frames cannot be written. The header is kept up to
    // date, so the file is readable even if the program stops before Close.
    void Write(std::span<const float> frames);
    void Close();

  private:
    struct File;
    std::unique_ptr<File> file_;
    int channels_;
    std::string path_;
};

}  // namespace veltrim
