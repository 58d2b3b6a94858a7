#pragma once

// What a sound file's header says it holds: the length of its sample data as written in the
// header, which a file cut short (a copy broken off, a disk that filled) no longer holds.

#include <cstdint>
#include <optional>
#include <span>

namespace veltrim {

// The frames the header of a WAV, RF64, W64 or AIFF file promises, from its first bytes `head`
// and `bytesPerFrame`; none when the header does not say (another type, a size left open by a
// writer that streams, an encoding without a fixed frame size).
std::optional<int64_t> PromisedFrames(std::span<const uint8_t> head, int bytesPerFrame);

}  // namespace veltrim
