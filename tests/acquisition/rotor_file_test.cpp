// Rotor files: the example file, fields left to the built-in rotor, and refused files.

#include "acquisition/rotor_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/test_support.h"

namespace veltrim {
namespace {

// Checks the values the example file sets with exact equality, then compares what it leaves alone
// with the built-in rotor at three depths: one plane's unbalance, one response inside a channel
// the file does describe, and one entire channel.
TEST(RotorFile, ReadsTheExampleAndKeepsTheBuiltInRotorElsewhere) {
    std::string error;
    const std::optional<RotorModel> rotor =
        ReadRotorFile(std::string(VELTRIM_FIXTURES) + "/rotor_example.json", error);
    // Stops the test here on a refused file, since the lines below dereference the optional.
    ASSERT_TRUE(rotor) << error;
    EXPECT_EQ(rotor->SpeedRpm, 1780);
    EXPECT_EQ(rotor->WanderRpm, 2);
    EXPECT_EQ(rotor->WanderPeriodS, 30);
    EXPECT_EQ(rotor->Seed, 7u);
    EXPECT_EQ(rotor->Unbalance[0], (PolarVector{3, 40}));
    // Channels and planes are numbered from 1 in the file but indexed from 0 in the model, so
    // channel 2 is Channels[1] and plane 1 is Response[0].
    const ChannelResponse& c2 = rotor->Channels[1];
    EXPECT_EQ(c2.Response[0], (PolarVector{0.08f, 30}));
    EXPECT_EQ(c2.Runout, (PolarVector{0.01f, 10}));
    EXPECT_EQ(c2.Harmonic2x, (PolarVector{0.05f, 0}));
    EXPECT_EQ(c2.NoiseRms, 0.002);

    // Taken from BuiltInRotor() and not written out as numbers, so these checks still hold if the
    // built-in values change.
    const RotorModel builtIn = BuiltInRotor();
    EXPECT_EQ(rotor->Unbalance[1], builtIn.Unbalance[1]);
    EXPECT_EQ(c2.Response[1], builtIn.Channels[1].Response[1]);
    EXPECT_EQ(rotor->Channels[2], builtIn.Channels[2]);
}

TEST(RotorFile, MissingFieldsAndPartsTakeTheBuiltInValues) {
    std::string error;
    const std::optional<RotorModel> empty = ParseRotorText("{}", error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(*empty, BuiltInRotor());

    // Defaults reach down to single members: plane 2 gives an angle but no magnitude, and channel
    // 8 an amplitude for plane 3 but no angle. The amplitude of 0 is a given value and must
    // replace the built-in one, not count as missing.
    const std::optional<RotorModel> partial = ParseRotorText(
        R"({"planes":[{"plane":2,"unbalance":{"angle":15}}],
            "channels":[{"channel":8,"response":[{"plane":3,"amplitude":0}]}]})",
        error);
    ASSERT_TRUE(partial) << error;
    // Starts from the built-in rotor and alters just the two given members, so comparing whole
    // models also catches a change to any other field.
    RotorModel expected = BuiltInRotor();
    expected.Unbalance[1].angle = 15;
    expected.Channels[7].Response[2].magnitude = 0;
    EXPECT_EQ(*partial, expected);
}

TEST(RotorFile, RefusesMalformedFieldsNamingThem) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Indices in the messages count array entries from 0, while plane and channel numbers are the
    // file's own: the second entry repeating plane 1 is reported at planes[1]. The two huge
    // numbers fail at different stages: 1e999 overflows a double and is refused as JSON, while
    // 1e300 parses but is too large for the field.
    const std::vector<Case> cases = {
        {"[]", "rotor: must be an object"},
        {R"({"speed_rpm":1780)", "not valid JSON"},
        {R"({"speed_rpm":1e999})", "not valid JSON"},
        {R"({"speed_rpm":"fast"})", "speed_rpm: must be a number"},
        {R"({"speed_rpm":-5})", "speed_rpm: must not be negative"},
        {R"({"speed_rmp":1780})", "speed_rmp: is not a rotor field"},
        {R"({"speed_rpm":100,"wander_rpm":150})", "wander_rpm: must not exceed the speed"},
        {R"({"wander_period_s":0})", "wander_period_s: must be at least 1 second"},
        {R"({"seed":-1})", "seed: must not be negative"},
        {R"({"seed":1.5})", "seed: must be a whole number"},
        {R"({"planes":{"plane":1}})", "planes: must be an array"},
        {R"({"planes":[{"plane":9}]})", "planes[0].plane: must be from 1 to 8"},
        {R"({"planes":[{"plane":1.5}]})", "planes[0].plane: must be a whole number"},
        {R"({"planes":[{"unbalance":{}}]})", "planes[0].plane: is missing"},
        {R"({"planes":[{"plane":1},{"plane":1}]})", "planes[1].plane: plane 1 appears twice"},
        {R"({"planes":[{"plane":1,"unbalance":{"magnitude":true}}]})",
         "planes[0].unbalance.magnitude: must be a number"},
        {R"({"channels":[{"channel":1}]})", "channels[0].channel: must be from 2 to 8"},
        {R"({"channels":[{"channel":9}]})", "channels[0].channel: must be from 2 to 8"},
        {R"({"channels":[{"channel":2,"response":[{"plane":0}]}]})",
         "channels[0].response[0].plane: must be from 1 to 8"},
        {R"({"channels":[{"channel":2,"response":[{"plane":1,"gain":2}]}]})",
         "channels[0].response[0].gain: is not a rotor field"},
        {R"({"channels":[{"channel":3,"noise_rms":-0.1}]})",
         "channels[0].noise_rms: must not be negative"},
        {R"({"channels":[{"channel":3,"runout":{"amplitude":1e300}}]})",
         "channels[0].runout.amplitude: is too large"},
        {R"({"speed_rpm":1780,"speed_rpm":1800})", "speed_rpm: is given twice"},
        {R"({"channels":[{"channel":2,"response":[{"plane":1,"amplitude":1,"amplitude":2}]}]})",
         "channels[0].response[0].amplitude: is given twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseRotorText(c.text, error)) << c.text;
        // Looks for the expected text anywhere in the message, so wording around it may change
        // without failing the case.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

// The deepest a rotor file nests is five levels (a channel's response); a value nested deeper
// than eight is refused before a document is built, even 200,000 levels deep.
TEST(RotorFile, RefusesNestingDeeperThanEightLevelsNamingTheFile) {
    test::ScratchFolder folder;
    const std::string path = folder / "rotor.json";
    // This prefix opens five levels: the root object, the channels array, a channel, its response
    // array and one response. Three more arrays reach the eighth level and fail merely as a
    // non-number; a fourth is the ninth level, and the path names that array.
    const std::string channel = R"({"channels":[{"channel":2,"response":[{"plane":1,"amplitude":)";
    struct Case {
        std::string text, error;
    };
    const std::vector<Case> cases = {
        {channel + test::NestedArrays(3) + "}]}]}",
         "channels[0].response[0].amplitude: must be a number"},
        {channel + test::NestedArrays(4) + "}]}]}",
         "channels[0].response[0].amplitude[0][0][0]: is nested more than 8 levels deep"},
        {R"({"seed":)" + test::NestedArrays(200000) + "}",
         "seed[0][0][0][0][0][0][0]: is nested more than 8 levels deep"},
    };
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before ReadRotorFile opens it; trunc drops the previous case's text.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(ReadRotorFile(path, error));
        // Compares the whole message, which pins the file's path in front of the field's.
        EXPECT_EQ(error, path + ": " + c.error);
    }
}

TEST(RotorFile, RefusesAMissingFileAndOneOverOneMebibyte) {
    test::ScratchFolder folder;
    std::string error;
    EXPECT_FALSE(ReadRotorFile(folder / "none.json", error));
    EXPECT_EQ(error, folder / "none.json" + ": cannot be opened");

    const std::string large = folder / "large.json";
    {
        // The inner scope closes the stream, flushing the last bytes before the size is tested.
        std::ofstream out(large, std::ios::binary);
        out << "{}" << std::string(kMaxRotorFileBytes - 1, ' ');  // valid JSON, one byte over
    }
    EXPECT_FALSE(ReadRotorFile(large, error));
    EXPECT_NE(error.find("at most 1 MiB"), std::string::npos) << error;
    // Cuts one trailing space, leaving valid JSON of exactly kMaxRotorFileBytes: the limit itself
    // is accepted.
    std::filesystem::resize_file(large, kMaxRotorFileBytes);
    EXPECT_TRUE(ReadRotorFile(large, error)) << error;
}

}  // namespace
}  // namespace veltrim
