// The frames a sound file's header promises, from headers built by hand after each format's
// layout: a size left open by a writer that streams promises nothing, so it is never taken for a
// file cut short.

#include "acquisition/promised_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrim {
namespace {

using Bytes = std::vector<uint8_t>;

void Text(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
void Le(Bytes& b, uint64_t v, int n) {
    for (int k = 0; k < n; ++k) b.push_back(uint8_t(v >> (8 * k)));
}
void Be(Bytes& b, uint64_t v, int n) {
    for (int k = n - 1; k >= 0; --k) b.push_back(uint8_t(v >> (8 * k)));
}

// RIFF/WAVE with a 16-byte "fmt " chunk, an odd 3-byte "LIST" chunk (padded) and "data".
Bytes Wav(uint32_t dataBytes) {
    Bytes b;
    Text(b, "RIFF");
    Le(b, 0, 4);
    Text(b, "WAVE");
    Text(b, "fmt ");
    Le(b, 16, 4);
    b.resize(b.size() + 16);
    Text(b, "LIST");
    Le(b, 3, 4);
    b.resize(b.size() + 4);
    Text(b, "data");
    Le(b, dataBytes, 4);
    return b;
}

Bytes Rf64(uint64_t dataBytes) {
    Bytes b;
    Text(b, "RF64");
    Le(b, 0xFFFFFFFF, 4);
    Text(b, "WAVE");
    Text(b, "ds64");
    Le(b, 28, 4);
    Le(b, 0, 8);          // RIFF size
    Le(b, dataBytes, 8);  // data size
    Le(b, 0, 8);          // sample count
    Le(b, 0, 4);          // table length
    Text(b, "data");
    Le(b, 0xFFFFFFFF, 4);
    return b;
}

// W64: 16-byte GUIDs that begin with the RIFF names, 8-byte sizes counting the 24-byte heading.
Bytes W64(uint64_t dataBytes) {
    Bytes b;
    const auto guid = [&](const std::string& name) {
        Text(b, name);
        b.resize(b.size() + 12, 0xAA);
    };
    guid("riff");
    Le(b, 0, 8);
    guid("wave");
    guid("fmt ");
    Le(b, 24 + 16, 8);
    b.resize(b.size() + 16);
    guid("data");
    Le(b, 24 + dataBytes, 8);
    return b;
}

Bytes Aiff(uint32_t soundBytes) {
    Bytes b;
    Text(b, "FORM");
    Be(b, 0, 4);
    Text(b, "AIFF");
    Text(b, "COMM");
    Be(b, 18, 4);
    b.resize(b.size() + 18);
    Text(b, "SSND");
    Be(b, 8 + soundBytes, 4);
    Be(b, 0, 4);  // offset
    Be(b, 0, 4);  // block size
    return b;
}

TEST(PromisedFrames, EachFormatsHeaderSaysItsLength) {
    Bytes cut = Wav(720000);
    cut.resize(cut.size() - 8);
    struct Case {
        const char* name;
        Bytes head;
        std::optional<int64_t> frames;  // at 6 bytes a frame (two channels of 24 bits)
    };
    const std::vector<Case> cases = {
        {"WAV", Wav(720000), 120000},
        {"WAV, size left open at 0", Wav(0), std::nullopt},
        {"WAV, size left open at all ones", Wav(0xFFFFFFFF), std::nullopt},
        {"RF64", Rf64(6000000000), 1000000000},
        {"W64", W64(720000), 120000},
        {"AIFF", Aiff(720000), 120000},
        {"raw bytes", Bytes(64, 0), std::nullopt},
        {"a header cut before its data chunk", cut, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PromisedFrames(c.head, 6), c.frames) << c.name;
    EXPECT_EQ(PromisedFrames(Wav(720000), 0), std::nullopt);  // no fixed frame size
}

}  // namespace
}  // namespace veltrim
