// Stored texts are Windows-1252; the program works in UTF-8.

#include "core/codepage.h"

#include <gtest/gtest.h>

#include "core/fixed_text.h"

namespace veltrim {
namespace {

TEST(Codepage, SpecialCharactersConvertBothWays) {
    // The hex escape in "\xB5m" ends before the m, which is no hex digit. Byte 0x80 is the euro
    // sign in this code page.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xB5m", "µm"},     {"\xB0", "°"}, {"\x80", "€"},
        {"caf\xE9", "café"}, {"\x99", "™"}, {"g's", "g's"}};
    for (const auto& [cp1252, utf8] : cases) {
        EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
        EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
    }
}

TEST(Codepage, EveryByteSurvivesARoundTrip) {
    std::string all;
    // Includes the zero byte and the five codes Windows-1252 leaves undefined, so these need
    // distinct UTF-8 forms too.
    for (int b = 0; b < 256; ++b) all += char(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    EXPECT_EQ(Utf8ToCp1252("Ω rotor"), "? rotor");
    // C3 opens a two-byte sequence that never ends.
    EXPECT_EQ(Utf8ToCp1252("bad \xC3"), "bad ?");
    // One mark per character, not per byte.
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x94\xA7"), "?");
}

TEST(FixedTextTest, TextsArePaddedOrCutToTheirLength) {
    // µ takes two bytes in UTF-8 but one when stored, so four spaces fill the length of 5.
    FixedText<5> text("µ");
    EXPECT_EQ(text.Utf8(), "µ    ");
    EXPECT_EQ(text.Trimmed(), "µ");
    text.Assign("Balance");
    EXPECT_EQ(text.Utf8(), "Balan");
}

}  // namespace
}  // namespace veltrim
