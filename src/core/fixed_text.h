#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/codepage.h"

namespace veltrim {

// A fixed text of a stored record: exactly N Windows-1252 bytes, blank-padded, as on disk.
template <std::size_t N>
class FixedText {
  public:
    FixedText() { bytes_.fill(' '); }
    explicit FixedText(std::string_view utf8) { Assign(utf8); }

    // Converts to the code page, then cuts or pads to N bytes.
    void Assign(std::string_view utf8) { AssignBytes(Utf8ToCp1252(utf8)); }

    void AssignBytes(std::string_view cp1252) {
        bytes_.fill(' ');
        for (std::size_t i = 0; i < N && i < cp1252.size(); ++i) bytes_[i] = cp1252[i];
    }

    // The whole text, padding kept.
    std::string Utf8() const { return Cp1252ToUtf8(std::string_view(bytes_.data(), N)); }

    // The text without its trailing blanks.
    std::string Trimmed() const {
        std::size_t end = N;
        while (end > 0 && bytes_[end - 1] == ' ') --end;
        return Cp1252ToUtf8(std::string_view(bytes_.data(), end));
    }

    const std::array<char, N>& Bytes() const { return bytes_; }
    std::array<char, N>& Bytes() { return bytes_; }

    bool operator==(const FixedText&) const = default;

  private:
    std::array<char, N> bytes_;
};

}  // namespace veltrim
