// The analyzer option: explicit choices, the default by the library's presence, bad text.

#include "acquisition/analyzer_choice.h"

#include <gtest/gtest.h>

#include "acquisition/library_variable.h"

namespace veltrim {
namespace {

// Turns option and channel map texts into values, and checks how a choice is shown, recorded and
// written back as text. The parsers return an empty optional on refusal and leave the reason in
// the error argument. ParseAnalyzerOption yields a kind with its source and rate, and
// AnalyzerOptionText goes the other way, so the two are checked as a pair. ParseChannelMap and
// ChannelMapText do the same for the channel order.
TEST(AnalyzerChoice, OptionOrLibraryDecides) {
    struct Case {
        const char* option;
        const char* library;
        // Empty when the option must be refused. Matching is by exact case, so "Hardware" is
        // refused where "hardware" is accepted.
        std::optional<AnalyzerKind> kind;
    };
    // An explicit option wins over the library both ways: hardware is chosen with no such library,
    // and simulated with one present. An incomplete library counts as none when the default is
    // picked.
    std::vector<Case> cases = {
        {"simulated", test::kNoSuchLibrary, AnalyzerKind::Simulated},
        {"hardware", test::kNoSuchLibrary, AnalyzerKind::Hardware},
        {"", test::kNoSuchLibrary, AnalyzerKind::Simulated},
        {"Hardware", test::kNoSuchLibrary, std::nullopt},
        {"fake", test::kNoSuchLibrary, std::nullopt},
#ifdef FAKE_KORVEL_LIBRARY
        {"", FAKE_KORVEL_LIBRARY, AnalyzerKind::Hardware},
        {"simulated", FAKE_KORVEL_LIBRARY, AnalyzerKind::Simulated},
        {"", FAKE_KORVEL_INCOMPLETE_LIBRARY, AnalyzerKind::Simulated},
#endif
    };
    for (const Case& c : cases) {
        // This has to exist before ChooseAnalyzer is called, since the default depends on the
        // library named here.
        test::LibraryVariable variable(c.library);
        std::string error;
        EXPECT_EQ(ChooseAnalyzer(c.option, error), c.kind) << c.option << " / " << c.library;
        // Result and error must agree: a text is left exactly when no kind is returned. The string
        // is new for each case, so one refusal cannot colour the next.
        EXPECT_EQ(error.empty(), c.kind.has_value()) << c.option;
        if (!c.kind) {
            EXPECT_NE(error.find(c.option), std::string::npos) << error;
        }
    }
}

TEST(AnalyzerChoice, DisplayNames) {
    EXPECT_EQ(AnalyzerDisplayName(AnalyzerKind::Simulated), "Simulated analyzer");
    EXPECT_EQ(AnalyzerDisplayName(AnalyzerKind::Hardware), "Tavrix analyzer");
    EXPECT_EQ(AnalyzerDisplayName({AnalyzerKind::Sound, {"hw:1,0", 44100}}),
              "Sound analyzer: hw:1,0 at 44100 Hz");
    // Only the last part of the path is shown, so /data/site/fan.flac becomes fan.flac, and no
    // rate follows it.
    EXPECT_EQ(AnalyzerDisplayName({AnalyzerKind::Recording, {"/data/site/fan.flac"}}),
              "Recording analyzer: fan.flac");
}

// A run records the analyzer it was taken with: a sound device with the rate it captures at once
// open (48 kHz unless asked otherwise, or the nearest the device offers), else the rate asked.
TEST(AnalyzerChoice, ARunRecordsTheAnalyzerChosen) {
    const struct {
        AnalyzerChoice choice;
        // The rate of the opened device, 0 when there is none. With 0 asked and 44100 open, 44100
        // is recorded; with 96000 asked and 0 open, 96000 is. A recording keeps 0 even when 96000
        // is passed.
        double openRate;
        RunAnalyzer recorded;
    } cases[] = {
        {{AnalyzerKind::Simulated, {}}, 0, {RunAnalyzerKind::Simulated, "", 0}},
        {{AnalyzerKind::Hardware, {}}, 0, {RunAnalyzerKind::Hardware, "", 0}},
        {{AnalyzerKind::Sound, {"hw:1,0", 0}}, 44100, {RunAnalyzerKind::Sound, "hw:1,0", 44100}},
        {{AnalyzerKind::Sound, {"hw:1,0", 96000}}, 0, {RunAnalyzerKind::Sound, "hw:1,0", 96000}},
        {{AnalyzerKind::Sound, {"default", 0}}, 0, {RunAnalyzerKind::Sound, "default", 0}},
        {{AnalyzerKind::Recording, {"/data/fan.flac", 0}},
         96000,
         {RunAnalyzerKind::Recording, "/data/fan.flac", 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunAnalyzerOf(c.choice, c.openRate), c.recorded) << AnalyzerOptionText(c.choice);
    }
}

TEST(AnalyzerChoice, SoundDevicesAndRecordingsAreNamedWithTheirSource) {
    struct Case {
        const char* option;
        AnalyzerKind kind;
        const char* source;
        int rate;
    };
    // Only the first colon ends the kind, so a device name may hold more of them. For sound, the
    // part after @ is the rate and an empty name means "default"; for a recording, @ belongs to
    // the path.
    const std::vector<Case> cases = {
        {"sound", AnalyzerKind::Sound, "default", 0},
        {"sound:", AnalyzerKind::Sound, "default", 0},
        {"sound:hw:1,0", AnalyzerKind::Sound, "hw:1,0", 0},
        {"sound:plughw:CARD=USB,DEV=0@96000", AnalyzerKind::Sound, "plughw:CARD=USB,DEV=0", 96000},
        {"sound:@44100", AnalyzerKind::Sound, "default", 44100},
        {"recording:/tmp/a b@c.wav", AnalyzerKind::Recording, "/tmp/a b@c.wav", 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<AnalyzerChoice> choice = ParseAnalyzerOption(c.option, error);
        // Stops the whole test on a refusal, because the lines below dereference the optional.
        ASSERT_TRUE(choice) << c.option << ": " << error;
        EXPECT_EQ(choice->kind, c.kind) << c.option;
        EXPECT_EQ(choice->stream.source, c.source) << c.option;
        EXPECT_EQ(choice->stream.rate, c.rate) << c.option;
        // The option text gives the same choice again.
        const std::optional<AnalyzerChoice> again =
            ParseAnalyzerOption(AnalyzerOptionText(*choice), error);
        ASSERT_TRUE(again) << AnalyzerOptionText(*choice);
        // Values are compared, not texts: "sound" and "sound:" parse to the same choice, so the
        // original spelling cannot be recovered.
        EXPECT_EQ(again->stream.source, c.source);
        EXPECT_EQ(again->stream.rate, c.rate);
    }
    // A rate that is no number, a rate out of range, a recording without a path, and a word that
    // merely begins with a known kind.
    for (const char* refused : {"sound:hw:1@fast", "sound:hw:1@10", "recording:", "sounds"}) {
        std::string error;
        EXPECT_FALSE(ParseAnalyzerOption(refused, error)) << refused;
        EXPECT_FALSE(error.empty()) << refused;
    }
}

TEST(AnalyzerChoice, ChannelMapsTakeUpToEightSourceChannels) {
    std::string error;
    const std::optional<ChannelMap> map = ParseChannelMap("3,1,0,2", error);
    ASSERT_TRUE(map) << error;
    // Four entries fill the first four places and the rest stay 0. The text form then stops after
    // the fourth, since channels 5 to 8 keep their own numbers.
    EXPECT_EQ(*map, (ChannelMap{3, 1, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(ChannelMapText(*map), "3,1,3,2");          // a 0 takes the channel's own number
    EXPECT_EQ(ChannelMapText(ChannelMap{1, 2, 3}), "");  // the identity needs no map
    EXPECT_EQ(ParseChannelMap("", error), ChannelMap{});
    // Nine entries are one too many, and 65 and -1 are out of range. An empty place between commas
    // is refused, although a written 0 is accepted.
    for (const char* refused : {"1,2,3,4,5,6,7,8,9", "1,,2", "a", "65", "-1"}) {
        EXPECT_FALSE(ParseChannelMap(refused, error)) << refused;
    }
}

}  // namespace
}  // namespace veltrim
