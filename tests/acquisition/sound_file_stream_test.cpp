// The recording reader: only a regular file is opened (a named pipe is never waited on), a
// damaged sound file is said to be damaged in the program's words naming it, and a file is taken
// for raw blocks only when neither its name nor its first bytes make it a sound file.

#include "acquisition/sound_file_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "acquisition/analyzer_driver.h"
#include "acquisition/sound_test_rig.h"

namespace veltrim {
namespace {

// The AnalyzerFault opening `path` as a recording of `channels` channels gives, or "" for none.
std::string OpenFault(const std::string& path, int channels = 1) {
    try {
        RecordingOpener(path, nullptr).Open(channels);
    } catch (const AnalyzerFault& fault) {
        return fault.what();
    }
    return "";
}

// The fault reading the whole recording at `path` gives, or "" when it reads to its end.
std::string ReadFault(const std::string& path) {
    try {
        std::unique_ptr<SampleStream> stream = RecordingOpener(path, nullptr).Open(1);
        stream->Start();
        std::vector<float> frames(4096 * std::size_t(stream->Channels()));
        while (!stream->Read(frames).ended) {
        }
    } catch (const AnalyzerFault& fault) {
        return fault.what();
    }
    return "";
}

test::SoundScene TwoChannels() {
    test::SoundScene scene;
    scene.rate = 8000;
    scene.responses = {{0.4, 30}};
    return scene;
}

TEST(SoundFileStream, OnlyARegularFileIsOpened) {
    test::ScratchFolder folder;
    const std::string fifo = folder / "take.wav", sub = folder / "takes.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    struct Case {
        std::string path, says;
    };
    for (const Case& c : {Case{fifo, "is a named pipe (FIFO), not a regular file."},
                          Case{sub, "is a folder, not a regular file."},
                          Case{"/dev/null", "is a device, not a regular file."},
                          Case{folder / "none.wav", "does not exist."}}) {
        EXPECT_EQ(OpenFault(c.path), "The recording \"" + c.path + "\" " + c.says);
    }
}

TEST(SoundFileStream, ADamagedSoundFileIsSaidToBeDamagedByName) {
    test::ScratchFolder folder;
    const std::string wav = folder / "take.wav", flac = folder / "take.flac";
    test::WriteRecording(wav, TwoChannels(), 1.0);
    test::WriteRecording(flac, TwoChannels(), 1.0, SoundContainer::Flac);
    const std::vector<uint8_t> goodWav = test::ReadBytes(wav), goodFlac = test::ReadBytes(flac);
    ASSERT_EQ(OpenFault(wav), "");
    ASSERT_EQ(ReadFault(flac), "");

    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string says;
        bool onOpen;
    };
    std::vector<Case> cases;
    // The first bytes of a WAV overwritten: no sound file by its bytes, one by its name.
    std::vector<uint8_t> bytes = goodWav;
    std::fill_n(bytes.begin(), 4, uint8_t('X'));
    cases.push_back({"take.wav", bytes,
                     "is not a sound file that can be read: it does not begin as a WAV, W64, "
                     "RF64, FLAC or AIFF file does (",
                     true});
    // A WAV whose format chunk says 0 channels (bytes 22-23 of a plain RIFF header).
    bytes = goodWav;
    bytes[22] = bytes[23] = 0;
    cases.push_back({"take.wav", bytes, "is damaged: its header cannot be read (", true});
    // A WAV cut inside its header.
    cases.push_back({"take.wav",
                     {goodWav.begin(), goodWav.begin() + 30},
                     "is damaged: its header cannot be read (",
                     true});
    // A FLAC whose stream information (after "fLaC" and its 4-byte block header) is zeros.
    bytes = goodFlac;
    std::fill(bytes.begin() + 8, bytes.begin() + 8 + 34, uint8_t(0));
    cases.push_back({"take.flac", bytes, "is damaged: its header cannot be read (", true});
    // A FLAC whose audio is zeros from inside its first frame (found by its sync code, FF F8).
    bytes = goodFlac;
    std::size_t frame = 42;
    while (frame + 1 < bytes.size() && !(bytes[frame] == 0xFF && (bytes[frame + 1] & 0xFE) == 0xF8))
        ++frame;
    ASSERT_LT(frame + 10, bytes.size());
    std::fill(bytes.begin() + std::ptrdiff_t(frame + 10), bytes.end(), uint8_t(0));
    cases.push_back({"take.flac", bytes, "is damaged: its samples cannot be read (", false});

    for (const Case& c : cases) {
        const std::string path = folder / c.name;
        test::WriteBytes(path, c.bytes);
        EXPECT_TRUE(LooksLikeSoundFile(path)) << c.says;
        const std::string fault = c.onOpen ? OpenFault(path) : ReadFault(path);
        const std::string start = "The recording \"" + path + "\" " + c.says;
        EXPECT_EQ(fault.rfind(start, 0), 0u) << c.name << ": " << c.says << " -> " << fault;
        // libsndfile's own words follow only in brackets, at the end.
        ASSERT_GE(fault.size(), start.size() + 2);
        EXPECT_EQ(fault.substr(fault.size() - 2), ").") << fault;
    }
}

TEST(SoundFileStream, RawBlocksAreFilesThatAreNoSoundFileByNameOrBytes) {
    test::ScratchFolder folder;
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        bool sound;
    };
    const std::vector<Case> cases = {
        {"blocks.raw", {0, 0, 0, 0, 1, 2, 3, 4}, false},
        {"blocks", {'R', 'I', 'F', 'F', 1, 2, 3, 4}, true},
        {"blocks.raw", {'f', 'L', 'a', 'C', 1, 2, 3, 4}, true},
        {"TAKE.WAV", {0, 0, 0, 0, 1, 2, 3, 4}, true},
        {"take.Flac", {}, true},
        {"take.aiff", {1}, true},
        {"run.wav.d", {0, 0, 0, 0}, false},
        {"run.d", {'F', 'O', 'R'}, false},  // too short for any sound file's first bytes
    };
    for (const Case& c : cases) {
        test::WriteBytes(folder / c.name, c.bytes);
        EXPECT_EQ(LooksLikeSoundFile(folder / c.name), c.sound) << c.name;
        std::filesystem::remove(folder / c.name);
    }
}

}  // namespace
}  // namespace veltrim
