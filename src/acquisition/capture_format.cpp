/*
 * Settles how a device is captured and turns its raw bytes into floats. The choosers know the
 * device only through the callbacks they are given, trying candidates in order and returning
 * nothing when none fits. The format picked decides both the sample width and the branch of
 * DecodeSamples that reads it, so those two must agree. No state is kept between calls; the last
 * two functions only word messages for the operator.
 */
#include "acquisition/capture_format.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace veltrim {

std::size_t BytesPerSample(SampleFormat format) {
    switch (format) {
        case SampleFormat::S24_3LE:
            return 3;
        case SampleFormat::S16_LE:
            return 2;
        // S32_LE and FLOAT_LE share this width. DecodeSamples steps by the same sizes, so a format
        // of another width needs its own case in both places.
        default:
            return 4;
    }
}

const char* FormatName(SampleFormat format) {
    switch (format) {
        case SampleFormat::S32_LE:
            return "S32_LE";
        case SampleFormat::S24_3LE:
            return "S24_3LE";
        case SampleFormat::S16_LE:
            return "S16_LE";
        case SampleFormat::FLOAT_LE:
            return "FLOAT_LE";
    }
    return "?";
}

std::optional<SampleFormat> ChooseSampleFormat(const std::function<bool(SampleFormat)>& offers) {
    for (SampleFormat format : kPreferredFormats) {
        if (offers(format)) return format;
    }
    return std::nullopt;
}

std::optional<int> ChooseChannelCount(int needed, int lowest, int highest,
                                      const std::function<bool(int)>& offers) {
    // With needed 2, lowest 4 and highest 8 the search starts at 4. With needed 10 and highest 8
    // the loop does not run and nothing is returned.
    for (int count = std::max(needed, lowest); count <= std::min(highest, 64); ++count) {
        if (offers(count)) return count;
    }
    return std::nullopt;
}

std::optional<unsigned> ChooseRate(unsigned asked, const std::function<bool(unsigned)>& offers,
                                   const std::function<unsigned(unsigned)>& nearest) {
    if (asked > 0) {
        // A rate asked for explicitly is not replaced by another one; only a request of 0 reaches
        // the fallbacks below.
        if (offers(asked)) return asked;
        return std::nullopt;
    }
    if (offers(48000)) return 48000u;
    const unsigned rate = nearest(48000);
    // A nearest rate of 0 counts as no usable rate.
    if (rate == 0) return std::nullopt;
    return rate;
}

void DecodeSamples(SampleFormat format, const uint8_t* b, std::size_t samples, float* out) {
    switch (format) {
        case SampleFormat::S32_LE:
            for (std::size_t i = 0; i < samples; ++i, b += 4) {
                const auto v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                       uint32_t(b[3]) << 24);
                // Divided as double because a float cannot hold all 32 bits, so rounding happens
                // once, at the end. The lowest value gives exactly -1, and the highest rounds to
                // 1.
                out[i] = float(double(v) / 2147483648.0);
            }
            break;
        case SampleFormat::S24_3LE:
            for (std::size_t i = 0; i < samples; ++i, b += 3) {
                // The top byte's sign reaches bit 31, then an arithmetic shift brings it down.
                const auto v =
                    int32_t(uint32_t(b[0]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 24) >> 8;
                out[i] = float(double(v) / 8388608.0);
            }
            break;
        case SampleFormat::S16_LE:
            for (std::size_t i = 0; i < samples; ++i, b += 2) {
                // Going through int16_t brings the sign back: bytes 00 80 make 0x8000, which is
                // -32768 and decodes to -1.
                const auto v = int16_t(uint16_t(b[0] | b[1] << 8));
                out[i] = float(v) / 32768.0f;
            }
            break;
        case SampleFormat::FLOAT_LE:
            for (std::size_t i = 0; i < samples; ++i, b += 4) {
                // Building the word from bytes makes the result independent of the host's byte
                // order and of the buffer's alignment. The value is neither scaled nor clipped.
                const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                      uint32_t(b[3]) << 24;
                std::memcpy(&out[i], &bits, 4);
            }
            break;
    }
}

std::string DeviceOpenFault(const std::string& pcm, int error, const std::string& text) {
    const std::string name = "The sound device \"" + pcm + "\"";
    // ALSA's error is a negated errno, so -16 is matched as EBUSY on Linux.
    switch (-error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return name + " does not exist (" + text + ").";
        case EBUSY:
        case EAGAIN:
            return name + " is busy: another program is using it.";
        default:
            // The name now stands mid-sentence, so its leading "The" becomes "the".
            return "Unable to open " + std::string(1, char(std::tolower(name[0]))) +
                   name.substr(1) + ": " + text + ".";
    }
}

std::string DeviceLostFault(const std::string& pcm, const std::string& text) {
    return "The sound device \"" + pcm + "\" stopped giving samples (" + text +
           "): was it unplugged?";
}

}  // namespace veltrim
