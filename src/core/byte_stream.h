#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/fixed_text.h"

namespace veltrim {

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

// Appends fields in their stored form: little-endian numbers, fixed texts as their bytes, a
// variable text as a uint16 byte count followed by the bytes.
class ByteWriter {
  public:
    template <typename T>
    requires std::is_arithmetic_v<T>
    void operator()(const T& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    template <std::size_t N>
    void operator()(const FixedText<N>& text) {
        bytes_.insert(bytes_.end(), text.Bytes().begin(), text.Bytes().end());
    }
    void operator()(const std::string& text) {
        const auto length = static_cast<uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF));
        (*this)(length);
        bytes_.insert(bytes_.end(), text.begin(), text.begin() + length);
    }
    template <typename T, std::size_t N>
    void operator()(const std::array<T, N>& items) {
        if constexpr (std::is_arithmetic_v<T>) {
            // An array of numbers is stored exactly as it is held: one copy, not one per element.
            const auto* p = reinterpret_cast<const uint8_t*>(items.data());
            bytes_.insert(bytes_.end(), p, p + sizeof(T) * N);
        } else {
            for (const T& item : items) (*this)(item);
        }
    }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

// Reads fields back in the same form. Reading past the end leaves the field zero and marks the
// reader failed, so a short input never reads outside its buffer.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    template <typename T>
    requires std::is_arithmetic_v<T>
    void operator()(T& value) {
        value = T{};
        if (Take(sizeof(T))) std::memcpy(&value, bytes_.data() + pos_ - sizeof(T), sizeof(T));
    }
    template <std::size_t N>
    void operator()(FixedText<N>& text) {
        if (Take(N)) std::memcpy(text.Bytes().data(), bytes_.data() + pos_ - N, N);
    }
    void operator()(std::string& text) {
        uint16_t length = 0;
        (*this)(length);
        text.clear();
        if (Take(length))
            text.assign(reinterpret_cast<const char*>(bytes_.data()) + pos_ - length, length);
    }
    template <typename T, std::size_t N>
    void operator()(std::array<T, N>& items) {
        if constexpr (std::is_arithmetic_v<T>) {
            items.fill(T{});
            if (Take(sizeof(T) * N)) {
                std::memcpy(items.data(), bytes_.data() + pos_ - sizeof(T) * N, sizeof(T) * N);
            }
        } else {
            for (T& item : items) (*this)(item);
        }
    }

    bool Ok() const { return ok_; }
    std::size_t Position() const { return pos_; }

  private:
    bool Take(std::size_t n) {
        if (!ok_ || n > bytes_.size() - pos_) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace veltrim
