// The analyzer chosen in the configuration, kept beside the settings file: saved and read back,
// and every kind of damage refused with a message naming the file.

#include "acquisition/analyzer_settings.h"

#include <gtest/gtest.h>

#include "core/test_support.h"

namespace veltrim {
namespace {

// Saves analyzer choices to a scratch folder and reads them back, then feeds the reader damaged
// files. ReadAnalyzerSettings returns an empty optional in two cases, told apart by the error: it
// stays empty when no file is kept and holds a message when the file is refused. The steps of the
// first test depend on their order, as each save takes the place of the choice before it.
TEST(AnalyzerSettings, AChoiceIsKeptAndReadBack) {
    test::ScratchFolder folder;
    PosixFileSystem fs;
    std::string error;
    EXPECT_FALSE(ReadAnalyzerSettings(fs, folder.Path(), error));  // none kept yet
    EXPECT_EQ(error, "");

    AnalyzerChoice sound{AnalyzerKind::Sound, {"hw:2,0", 96000, {2, 1}}};
    ASSERT_TRUE(SaveAnalyzerSettings(fs, folder.Path(), sound).Ok());
    // The listing covers the whole folder, so a temporary file left behind by the save would fail
    // here too. The damage test writes to this same name.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"VELTRIM.analyzer.json"});
    std::optional<AnalyzerChoice> read = ReadAnalyzerSettings(fs, folder.Path(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->kind, AnalyzerKind::Sound);
    EXPECT_EQ(read->stream.source, "hw:2,0");
    EXPECT_EQ(read->stream.rate, 96000);
    EXPECT_EQ(read->stream.map, (ChannelMap{2, 1}));

    EXPECT_FALSE(read->stream.coupling.Given());  // none given: DC coupled

    // The interface's coupling is kept with the choice.
    AnalyzerChoice coupled{AnalyzerKind::Recording, {"/tmp/run.flac", 0, {}}};
    // 3.2 Hz, second order, on a recording: the coupling is kept for this kind as well as for
    // sound devices.
    coupled.stream.coupling = {3.2, 2};
    ASSERT_TRUE(SaveAnalyzerSettings(fs, folder.Path(), coupled).Ok());
    read = ReadAnalyzerSettings(fs, folder.Path(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->stream.coupling, (AcCoupling{3.2, 2}));

    ASSERT_TRUE(SaveAnalyzerSettings(fs, folder.Path(), {AnalyzerKind::Simulated, {}}).Ok());
    read = ReadAnalyzerSettings(fs, folder.Path(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->kind, AnalyzerKind::Simulated);
}

TEST(AnalyzerSettings, DamageIsRefusedByName) {
    test::ScratchFolder folder;
    PosixFileSystem fs;
    const std::string path = folder / "VELTRIM.analyzer.json";
    struct Case {
        std::string content, says;
    };
    // The padded file holds 70000 spaces, over the 65536 bytes of 64 KiB, and is refused for its
    // size before its unknown field "pad" is noticed. In the nested cases the outer object is
    // level 1 and the first array level 2, so the eighth array, at seven indexes, is level 9. The
    // 30000 arrays need about 60000 bytes, under the size limit, and must stop at that same level.
    const std::vector<Case> cases = {
        {"{\"analyzer\": ", "it is not JSON."},
        {"[1]", "the file: must be an object."},
        {"{}", "analyzer: is missing."},
        {"{\"analyzer\": 3}", "analyzer: must be a text."},
        {"{\"analyzer\": \"\"}", "analyzer: must name an analyzer."},
        {"{\"analyzer\": \"tape\"}", "analyzer: unknown analyzer \"tape\""},
        {"{\"analyzer\": \"sound\", \"volume\": 3}", "volume: is not a settings field."},
        {"{\"analyzer\": \"sound\", \"channel_map\": \"1,x\"}", "channel_map: the channel map"},
        {"{\"analyzer\": \"sound\", \"coupling_hz\": \"3\"}", "coupling_hz: must be a number."},
        {"{\"analyzer\": \"sound\", \"coupling_hz\": -1}", "coupling_hz: must be from 0 to 1000."},
        {"{\"analyzer\": \"sound\", \"coupling_hz\": 3, \"coupling_order\": 5}",
         "coupling_order: must be from 1 to 4."},
        {"{\"analyzer\": \"sound\", \"pad\": \"" + std::string(70000, ' ') + "\"}",
         "the file is over 64 KiB."},
        // Repeated fields are refused, not settled by the last one.
        {"{\"analyzer\": \"sound\", \"analyzer\": \"simulated\"}", "analyzer: is given twice."},
        {"{\"analyzer\": \"sound\", \"channel_map\": \"2,1\", \"channel_map\": \"1,2\"}",
         "channel_map: is given twice."},
        {"{\"analyzer\": " + test::NestedArrays(8, "\"sound\"") + "}",
         "analyzer[0][0][0][0][0][0][0]: is nested more than 8 levels deep."},
        {"{\"analyzer\": " + test::NestedArrays(30000, "\"sound\"") + "}",
         "analyzer[0][0][0][0][0][0][0]: is nested more than 8 levels deep."},
    };
    for (const Case& c : cases) {
        // Written directly, since the save function takes a choice and not raw text. Each case
        // overwrites the file of the one before.
        test::WriteBytes(path, std::vector<uint8_t>(c.content.begin(), c.content.end()));
        std::string error;
        EXPECT_FALSE(ReadAnalyzerSettings(fs, folder.Path(), error)) << c.content;
        // With a start position of 0, rfind can match only at the beginning, so this checks that
        // the message opens with the file's path.
        EXPECT_EQ(error.rfind("The analyzer settings " + path + " are refused: ", 0), 0u) << error;
        // Only a fragment is looked for, so the wording around it may change without breaking the
        // case.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace veltrim
