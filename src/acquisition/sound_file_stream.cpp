#include "acquisition/sound_file_stream.h"

#include <sndfile.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "acquisition/analyzer_driver.h"
#include "acquisition/promised_frames.h"
#include "acquisition/regular_file.h"

namespace veltrim {
namespace {

// Where a header says how long its samples are.
constexpr std::size_t kHeadBytes = 65536;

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

// A sound file held in memory, read through libsndfile's virtual I/O.
struct MemoryFile {
    std::span<const uint8_t> bytes;
    sf_count_t position = 0;

    static MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }
    static sf_count_t Length(void* user) { return sf_count_t(Of(user).bytes.size()); }
    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        MemoryFile& m = Of(user);
        const sf_count_t base = whence == SEEK_CUR   ? m.position
                                : whence == SEEK_END ? sf_count_t(m.bytes.size())
                                                     : 0;
        // Compared without adding first: an offset from a damaged header may be near the limit.
        if (offset < -base || offset > sf_count_t(m.bytes.size()) - base) return -1;
        return m.position = base + offset;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* user) {
        MemoryFile& m = Of(user);
        const sf_count_t n = std::clamp<sf_count_t>(count, 0, Length(user) - m.position);
        if (n > 0) std::memcpy(out, m.bytes.data() + m.position, std::size_t(n));
        m.position += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return Of(user).position; }
};

class SoundFileStream : public SampleStream {
  public:
    SoundFileStream(SNDFILE* file, const SF_INFO& info, std::string name,
                    const SimulationClock* pace, std::unique_ptr<MemoryFile> memory,
                    std::optional<int64_t> promised)
        : file_(file),
          info_(info),
          name_(std::move(name)),
          pace_(pace),
          memory_(std::move(memory)),
          promised_(promised) {
        // libsndfile trims a header that promises too much to what the file holds; FLAC's own
        // count it keeps.
        if (!promised_ && (info_.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) {
            promised_ = info_.frames;
        }
    }
    ~SoundFileStream() override { sf_close(file_); }

    int Channels() const override { return info_.channels; }
    double Rate() const override { return info_.samplerate; }
    std::string Name() const override { return name_; }
    void Start() override {
        // A file just opened is at its start already. Seeking there fails on some damaged files
        // and clears their fault, which would pass the damage off as a recording without frames.
        if (read_ > 0 && sf_seek(file_, 0, SEEK_SET) < 0) {
            throw AnalyzerFault("The " + name_ + " is damaged: it cannot be read again from its " +
                                "start (" + sf_strerror(file_) + ").");
        }
        read_ = 0;
        ended_ = false;
        heldAt_.reset();
        if (pace_) start_ = pace_->Seconds();
    }
    void Stop() override {}
    // The time held does not count towards the frames due.
    void Hold(bool held) override {
        if (!pace_ || held == heldAt_.has_value()) return;
        if (held) {
            heldAt_ = pace_->Seconds();
        } else {
            start_ += pace_->Seconds() - *heldAt_;
            heldAt_.reset();
        }
    }

    StreamRead Read(std::span<float> frames) override {
        StreamRead result;
        sf_count_t wanted = sf_count_t(frames.size() / std::size_t(info_.channels));
        if (pace_) {
            const double now = heldAt_ ? *heldAt_ : pace_->Seconds();
            const auto due = sf_count_t(std::floor((now - start_) * info_.samplerate));
            wanted = std::clamp<sf_count_t>(due - read_, 0, wanted);
        }
        if (wanted == 0) return result;
        const sf_count_t got = sf_readf_float(file_, frames.data(), wanted);
        if (sf_error(file_) != SF_ERR_NO_ERROR) {
            throw AnalyzerFault("The " + name_ + " is damaged: its samples cannot be read (" +
                                sf_strerror(file_) + ").");
        }
        read_ += got;
        result.frames = std::size_t(got);
        result.ended = got < wanted;
        ended_ = ended_ || result.ended;
        return result;
    }

    std::string Shortfall() const override {
        if (!ended_ || !promised_ || read_ >= *promised_) return {};
        return "The " + name_ + " ends after " + std::to_string(read_) + " of the " +
               std::to_string(*promised_) + " frames its header promises.";
    }

  private:
    SNDFILE* file_;
    SF_INFO info_;
    std::string name_;
    const SimulationClock* pace_;
    std::unique_ptr<MemoryFile> memory_;  // what file_ reads, when it is held in memory
    std::optional<int64_t> promised_;
    double start_ = 0;
    std::optional<double> heldAt_;  // the pace's seconds when held
    sf_count_t read_ = 0;
    bool ended_ = false;
};

// Bytes per frame of an encoding whose samples all take the same bytes; 0 for any other.
int BytesPerFrame(const SF_INFO& info) {
    int bytes = 0;
    switch (info.format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            bytes = 1;
            break;
        case SF_FORMAT_PCM_16:
            bytes = 2;
            break;
        case SF_FORMAT_PCM_24:
            bytes = 3;
            break;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            bytes = 4;
            break;
        case SF_FORMAT_DOUBLE:
            bytes = 8;
            break;
        default:
            break;
    }
    return bytes * info.channels;
}

// Why libsndfile could not open a file, in the operator's words, with its own text in brackets.
std::string OpenFailure(const std::string& name) {
    std::string what;
    switch (sf_error(nullptr)) {
        case SF_ERR_UNRECOGNISED_FORMAT:
            what =
                "is not a sound file that can be read: it does not begin as a WAV, W64, RF64, "
                "FLAC or AIFF file does";
            break;
        case SF_ERR_SYSTEM:
            what = "cannot be read";
            break;
        case SF_ERR_UNSUPPORTED_ENCODING:
            what = "holds its samples in an encoding that cannot be read";
            break;
        default:
            what = "is damaged: its header cannot be read";
            break;
    }
    return "The " + name + " " + what + " (" + sf_strerror(nullptr) + ").";
}

// The stream of a sound file libsndfile has opened (`file` null when it could not), once it is
// one a recording may be and has the channels the configuration uses.
std::unique_ptr<SampleStream> Checked(SNDFILE* file, const SF_INFO& info, const std::string& name,
                                      int channels, const SimulationClock* pace,
                                      std::span<const uint8_t> head,
                                      std::unique_ptr<MemoryFile> memory = nullptr) {
    if (!file) throw AnalyzerFault(OpenFailure(name));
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
    if (!refusal.empty()) {
        sf_close(file);
        throw AnalyzerFault(refusal);
    }
    return std::make_unique<SoundFileStream>(file, info, name, pace, std::move(memory),
                                             PromisedFrames(head, BytesPerFrame(info)));
}

// Whether a file's name says it is one of the sound files a recording may be.
bool SoundFileName(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    const std::string suffix = path.substr(dot + 1);
    for (const char* known : {"wav", "wave", "w64", "rf64", "flac", "aif", "aiff", "aifc"}) {
        if (strcasecmp(suffix.c_str(), known) == 0) return true;
    }
    return false;
}

}  // namespace

bool LooksLikeSoundFile(const std::string& path) {
    if (SoundFileName(path)) return true;
    std::string problem;
    const int fd = OpenRegularFile(path, problem);
    if (fd < 0) return false;
    std::array<char, 4> head{};
    ssize_t n;
    do {
        n = ::pread(fd, head.data(), head.size(), 0);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n != ssize_t(head.size())) return false;
    for (const char* magic : {"RIFF", "RIFX", "RF64", "riff", "fLaC", "FORM"}) {
        if (std::memcmp(head.data(), magic, 4) == 0) return true;
    }
    return false;
}

std::unique_ptr<SampleStream> RecordingOpener::Open(int channels) {
    const std::string name = "recording \"" + path_ + "\"";
    std::string problem;
    const int fd = OpenRegularFile(path_, problem);
    if (fd < 0) throw AnalyzerFault("The " + name + " " + problem + ".");
    // The header's own words on its length, read before libsndfile trims them.
    std::vector<uint8_t> head(kHeadBytes);
    ssize_t n;
    do {
        n = ::pread(fd, head.data(), head.size(), 0);
    } while (n < 0 && errno == EINTR);
    head.resize(n > 0 ? std::size_t(n) : 0);
    SF_INFO info{};
    // libsndfile closes the descriptor with the file, or at once when it cannot open it.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    return Checked(file, info, name, channels, pace_, head);
}

std::unique_ptr<SampleStream> OpenSoundFileInMemory(std::span<const uint8_t> bytes,
                                                    const std::string& name, int channels) {
    auto memory = std::make_unique<MemoryFile>();
    memory->bytes = bytes;
    SF_VIRTUAL_IO io{MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read, MemoryFile::Write,
                     MemoryFile::Tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, memory.get());
    return Checked(file, info, name, channels, nullptr,
                   bytes.first(std::min(bytes.size(), kHeadBytes)), std::move(memory));
}

}  // namespace veltrim
