/*
 * Converts between Windows-1252 bytes and UTF-8 by way of Unicode code points. One direction looks
 * up a code point per byte and encodes it; the other decodes a sequence and searches the same
 * table backwards.
 */
#include "core/codepage.h"

#include <array>
#include <cstdint>

namespace veltrim {
namespace {

// Unicode code points of bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined,
// which are kept as the C1 control of the same value so that a round trip loses nothing.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        char32_t mapped = kHighControls[byte - 0x80];
        return mapped != 0 ? mapped : byte;
    }
    return byte;
}

// Three bytes are enough, as the largest code point in the table is 0x2122. For example 0xE9
// becomes C3 A9, and 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (unsigned i = 0; i < kHighControls.size(); ++i) {
        // An undefined byte matches its own value, so U+0081 gives 0x81. U+0080 finds no match and
        // becomes '?', because byte 0x80 stands for 0x20AC.
        if (kHighControls[i] == cp || (kHighControls[i] == 0 && cp == 0x80 + i)) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

// Decodes one UTF-8 sequence at text[i]; returns 0 and advances one byte on malformed input.
char32_t NextCodePoint(std::string_view text, size_t& i, bool& valid) {
    auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    // The whole sequence must fit in the text, which keeps the reads below inside it.
    valid = extra >= 0 && i + extra < text.size();
    if (!valid) {
        ++i;
        return 0;
    }
    // Strips the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three further bytes.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            valid = false;
            // Skips just the lead, so the byte that broke the sequence is read afresh: C3 41 gives
            // "?A".
            ++i;
            return 0;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // NextCodePoint moves i on by at least one byte, so the loop ends.
    for (size_t i = 0; i < utf8.size();) {
        bool valid = true;
        char32_t cp = NextCodePoint(utf8, i, valid);
        // The flag is needed because a genuine NUL also decodes to 0.
        out += valid ? ByteOf(cp) : '?';
    }
    return out;
}

}  // namespace veltrim
