/*
 * Reads and writes single values at byte offsets of a stored record, copying bytes in the host's
 * own order, which must therefore be little-endian.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace veltrim::test {

// A little-endian value at a byte offset of a stored record.
template <typename T>
T At(const std::vector<uint8_t>& bytes, std::size_t offset) {
    T value{};
    // A record that is too short gives zero, just like a stored zero.
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

inline std::string TextAt(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t n) {
    if (offset + n > bytes.size()) return {};
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, n);
}

template <typename T>
void Put(std::vector<uint8_t>& bytes, std::size_t offset, T value) {
    // Grows the record with zero bytes when needed, never shrinks it.
    if (bytes.size() < offset + sizeof(T)) bytes.resize(offset + sizeof(T), 0);
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

}  // namespace veltrim::test
