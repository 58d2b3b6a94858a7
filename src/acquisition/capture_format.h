#pragma once

// How a sound device is asked to capture: the sample format, channel count and rate chosen from
// what it offers, the samples turned into full scale +-1, and what the operator is told when a
// device cannot be opened.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace veltrim {

// In the order they are preferred.
enum class SampleFormat { S32_LE, S24_3LE, S16_LE, FLOAT_LE };
inline constexpr SampleFormat kPreferredFormats[] = {SampleFormat::S32_LE, SampleFormat::S24_3LE,
                                                     SampleFormat::S16_LE, SampleFormat::FLOAT_LE};

std::size_t BytesPerSample(SampleFormat format);
const char* FormatName(SampleFormat format);

// The first preferred format the device offers.
std::optional<SampleFormat> ChooseSampleFormat(const std::function<bool(SampleFormat)>& offers);
// `needed` channels, or the nearest count above it the device offers (at most 64).
std::optional<int> ChooseChannelCount(int needed, int lowest, int highest,
                                      const std::function<bool(int)>& offers);
// The rate asked for (0: none) when offered; else 48 kHz when offered; else the device's
// nearest to 48 kHz. Nothing when the rate asked for is not offered.
std::optional<unsigned> ChooseRate(unsigned asked, const std::function<bool(unsigned)>& offers,
                                   const std::function<unsigned(unsigned)>& nearest);

// Interleaved little-endian samples to floats, full scale +-1.
void DecodeSamples(SampleFormat format, const uint8_t* bytes, std::size_t samples, float* out);

// The message for a device ALSA would not open, by its error number (negative, as ALSA gives
// it) and text.
std::string DeviceOpenFault(const std::string& pcm, int error, const std::string& text);
// The message for a device that stopped giving samples while acquisition ran.
std::string DeviceLostFault(const std::string& pcm, const std::string& text);

}  // namespace veltrim
