#include "acquisition/promised_frames.h"

#include <cstring>

namespace veltrim {
namespace {

uint64_t Little(std::span<const uint8_t> b, std::size_t at, int bytes) {
    uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | b[at + std::size_t(k)];
    return v;
}

uint64_t Big(std::span<const uint8_t> b, std::size_t at, int bytes) {
    uint64_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | b[at + std::size_t(k)];
    return v;
}

bool Is(std::span<const uint8_t> b, std::size_t at, const char* id) {
    const std::size_t n = std::strlen(id);
    return at + n <= b.size() && std::memcmp(b.data() + at, id, n) == 0;
}

// The data bytes of a RIFF or RF64 file: the "data" chunk's size, or for RF64 the size "ds64"
// holds.
std::optional<uint64_t> RiffDataBytes(std::span<const uint8_t> b, bool rf64) {
    std::optional<uint64_t> ds64;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const uint64_t size = Little(b, at + 4, 4);
        if (Is(b, at, "ds64") && at + 24 <= b.size()) ds64 = Little(b, at + 16, 8);
        if (Is(b, at, "data")) {
            if (rf64) return ds64;
            // A writer that streams leaves the size open.
            if (size == 0 || size == 0xFFFFFFFFu) return std::nullopt;
            return size;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

// W64: chunks named by 16-byte GUIDs that begin with the RIFF names, sizes of 8 bytes that
// count the chunk's 24-byte heading, each chunk aligned to 8 bytes.
std::optional<uint64_t> W64DataBytes(std::span<const uint8_t> b) {
    for (std::size_t at = 40; at + 24 <= b.size();) {
        const uint64_t size = Little(b, at + 16, 8);
        if (size < 24) return std::nullopt;
        if (Is(b, at, "data")) return size - 24;
        at += std::size_t((size + 7) & ~uint64_t(7));
    }
    return std::nullopt;
}

// AIFF and AIFC: the "SSND" chunk, less its offset and block size words.
std::optional<uint64_t> AiffDataBytes(std::span<const uint8_t> b) {
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const uint64_t size = Big(b, at + 4, 4);
        if (Is(b, at, "SSND")) {
            if (size < 8) return std::nullopt;
            return size - 8 - (at + 12 <= b.size() ? Big(b, at + 8, 4) : 0);
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<int64_t> PromisedFrames(std::span<const uint8_t> head, int bytesPerFrame) {
    if (bytesPerFrame <= 0 || head.size() < 12) return std::nullopt;
    std::optional<uint64_t> bytes;
    if (Is(head, 0, "RIFF") && Is(head, 8, "WAVE")) {
        bytes = RiffDataBytes(head, false);
    } else if (Is(head, 0, "RF64") && Is(head, 8, "WAVE")) {
        bytes = RiffDataBytes(head, true);
    } else if (Is(head, 0, "riff") && Is(head, 24, "wave")) {
        bytes = W64DataBytes(head);
    } else if (Is(head, 0, "FORM") && (Is(head, 8, "AIFF") || Is(head, 8, "AIFC"))) {
        bytes = AiffDataBytes(head);
    }
    if (!bytes || *bytes > uint64_t(INT64_MAX)) return std::nullopt;
    return int64_t(*bytes / uint64_t(bytesPerFrame));
}

}  // namespace veltrim
