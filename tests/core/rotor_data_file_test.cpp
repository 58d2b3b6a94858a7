// The rotor data file beside a project: what it holds reads back as written, every field is
// checked, a refused file is named and never saved over, and only the spreads of the readings the
// project file keeps are kept.

#include "core/rotor_data_file.h"

#include <gtest/gtest.h>

#include "core/files_fixture.h"

namespace veltrim {
namespace {

RotorData TwoPlaneRotor() {
    RotorData rotor;
    rotor.mass = 120;
    rotor.massUnit = MassUnit::Pound;
    rotor.grade = 2.5;
    rotor.serviceSpeedRpm = 1780;
    rotor.planes = {{150, CorrectionWeightUnit::Gram}, {87.5, CorrectionWeightUnit::Ounce}};
    rotor.bearings = std::array<double, 2>{400, 600};
    rotor.alarmLimits = {0.1, 0.25};
    return rotor;
}

OneXSpread Spread(int32_t blocks, float amplitude, float phase) {
    return {blocks, 1.5e-6, 2.25e-6, -0.5e-6, amplitude, phase};
}

TEST(RotorDataFile, ReadsBackWhatWasWritten) {
    RotorDataFile data;
    data.rotor = TwoPlaneRotor();
    data.spreads[0][1] = Spread(8, 0.1234567f, 45.6789f);
    data.spreads[3][6] = Spread(1, 0.5f, 359.99f);
    std::string error;
    const std::optional<RotorDataFile> back = ParseRotorDataFile(RotorDataFileText(data), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, data);

    // Without rotor data or spreads the file says so, and reads back empty.
    const std::optional<RotorDataFile> empty =
        ParseRotorDataFile(RotorDataFileText(RotorDataFile{}), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_FALSE(empty->rotor);
}

TEST(RotorDataFile, RefusesWhatIsNotSound) {
    const std::string planes = R"("planes": [{"radius_mm": 150, "weight_unit": "g"}])";
    const std::string spread =
        R"("slot": 0, "channel": 2, "var_re": 1, "var_im": 1, "amplitude": 1, "phase": 10)";
    struct Case {
        std::string text, field;
    };
    const std::vector<Case> cases = {
        {"not json", "it is not JSON"},
        {R"({"rotors": {}})", "rotors: is not a rotor data field"},
        {R"({"rotor": {"mass": 10, "mass_unit": "kg", )" + planes + "}}",
         "rotor.grade: is missing"},
        {R"({"rotor": {"mass": 10, "mass_unit": "kg", "grade": 3, )" + planes + "}}",
         "rotor.grade: must be a grade"},
        {R"({"rotor": {"mass": -1, "mass_unit": "kg", "grade": 2.5, )" + planes + "}}",
         "rotor.mass: must be above 0"},
        {R"({"rotor": {"mass": 10, "mass_unit": "t", "grade": 2.5, )" + planes + "}}",
         "rotor.mass_unit: must be kg or lb"},
        {R"({"rotor": {"mass": 10, "mass_unit": "kg", "grade": 2.5, "planes": [{"radius_mm": 0, "weight_unit": "g"}]}})",
         "rotor.planes[0].radius_mm: must be above 0"},
        {R"({"rotor": {"mass": 10, "mass_unit": "kg", "grade": 2.5, "planes": [{"radius_mm": 5, "weight_unit": "lb"}]}})",
         "rotor.planes[0].weight_unit: must be g or oz"},
        {R"({"rotor": {"mass": 10, "mass_unit": "kg", "grade": 2.5, "bearings": [1], )" + planes +
             "}}",
         "rotor.bearings: must hold from 2 to 2 entries"},
        {R"({"spreads": [{"blocks": 0, "cov_re_im": 0, )" + spread + "}]}",
         "spreads[0].blocks: must be from 1 to"},
        {R"({"spreads": [{"blocks": 4, "cov_re_im": 2, )" + spread + "}]}",
         "spreads[0].cov_re_im: is larger than the two variances allow"},
        {R"({"spreads": [{"blocks": 4, "cov_re_im": 0, )" + spread +
             "}, {\"blocks\": 4, "
             "\"cov_re_im\": 0, " +
             spread + "}]}",
         "spreads[1]: run 0, channel 2 appears twice"},
        {R"({"spreads": [{"blocks": 4, "cov_re_im": 0, "slot": 16, "channel": 2, "var_re": 1, "var_im": 1, "amplitude": 1, "phase": 10}]})",
         "spreads[0].slot: must be from 0 to 15"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseRotorDataFile(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.field), std::string::npos) << error << "\n" << c.text;
    }
}

class ProjectRotorData : public test::FilesFixture {};

TEST_F(ProjectRotorData, SavedWithTheRunLogAndReadBack) {
    g.MakeNewProject();
    g.Rotor = TwoPlaneRotor();
    g.Log.Runs[0].Amp1x[1] = 0.25f;
    g.Log.Runs[0].Phase1x[1] = 30;
    g.Spreads[0][1] = Spread(6, 0.25f, 30);
    // A spread whose reading was typed over afterwards is not the reading's any more.
    g.Spreads[1][1] = Spread(6, 0.5f, 10);
    g.Log.Runs[1].Amp1x[1] = 0.4f;
    ASSERT_TRUE(files.SaveProject(kAllParts));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"VELTRIM.rotor.json", "VELTRIM.vtm"}));

    GlobalValues other;
    other.ProjectPath = g.ProjectPath;
    ProjectFiles reader(other, fs, messages, clock);
    ASSERT_EQ(reader.ReadRotorData(), ReadResult::Read);
    EXPECT_EQ(other.Rotor, g.Rotor);
    EXPECT_EQ(other.Spreads[0][1], g.Spreads[0][1]);
    EXPECT_FALSE(other.Spreads[1][1].Measured());
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ProjectRotorData, NoFileForAProjectWithoutRotorDataOrSpreads) {
    g.MakeNewProject();
    ASSERT_TRUE(files.SaveProject(kAllParts));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"VELTRIM.vtm"});
    EXPECT_EQ(files.ReadRotorData(), ReadResult::Missing);
    EXPECT_FALSE(g.Rotor);
}

TEST_F(ProjectRotorData, ARefusedFileIsNamedAndNeverSavedOver) {
    g.MakeNewProject();
    const std::vector<uint8_t> damaged = {'{', '"', 'r'};
    test::WriteBytes(files.RotorFile(), damaged);
    EXPECT_EQ(files.ReadRotorData(), ReadResult::Refused);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(files.RotorFile()), std::string::npos);
    EXPECT_FALSE(g.Rotor);

    g.Rotor = TwoPlaneRotor();
    ASSERT_TRUE(files.SaveProject(kAllParts));
    EXPECT_EQ(test::ReadBytes(files.RotorFile()), damaged);
    // Another project opened afterwards is saved as usual.
    files.ForgetRotorData();
    g.Rotor = TwoPlaneRotor();
    EXPECT_TRUE(files.SaveRotorData());
    EXPECT_NE(test::ReadBytes(files.RotorFile()), damaged);
}

// A value nested far deeper than the file ever needs (400 KB, well under the 1 MiB cap) and a
// field given twice are refused before a document is built, naming the file and the field.
TEST_F(ProjectRotorData, DeepNestingAndRepeatedFieldsAreRefusedNamingTheFile) {
    g.MakeNewProject();
    const std::string rest =
        R"(, "mass_unit": "kg", "grade": 2.5, "planes": [{"radius_mm": 150, "weight_unit": "g"}]})";
    struct Case {
        std::string text, reason;
    };
    const std::vector<Case> cases = {
        // Eight levels: the nesting passes, the mass is refused as no number.
        {R"({"rotor": {"mass": )" + test::NestedArrays(6) + rest + "}",
         "rotor.mass: must be a number."},
        {R"({"rotor": {"mass": )" + test::NestedArrays(7) + rest + "}",
         "rotor.mass[0][0][0][0][0][0]: is nested more than 8 levels deep."},
        {R"({"rotor": {"mass": )" + test::NestedArrays(200000) + rest + "}",
         "rotor.mass[0][0][0][0][0][0]: is nested more than 8 levels deep."},
        {R"({"rotor": {"mass": 10, "mass": 20)" + rest + "}", "rotor.mass: is given twice."},
        {R"({"spreads": [], "spreads": []})", "spreads: is given twice."},
    };
    for (const Case& c : cases) {
        messages.texts.clear();
        test::WriteBytes(files.RotorFile(), std::vector<uint8_t>(c.text.begin(), c.text.end()));
        EXPECT_EQ(files.ReadRotorData(), ReadResult::Refused);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "Unable to read " + files.RotorFile() +
                                         ".\nThe rotor data are refused: " + c.reason);
        EXPECT_FALSE(g.Rotor);
    }
}

TEST_F(ProjectRotorData, AnUnwrittenRunKeepsTheSpreadOfItsRecord) {
    g.MakeNewProject();
    g.Log.Runs[2].Amp1x[1] = 0.3f;
    g.Spreads[2][1] = Spread(5, 0.3f, 0);
    ASSERT_TRUE(files.SaveProject(kAllParts));
    // Acquisition writes into run 2 again without the operator writing it.
    g.Log.CurrentRun = 2;
    g.Acq.WritesRun = true;
    BeginLiveReadings(g);
    g.Log.Runs[2].Amp1x[1] = 0.7f;
    g.Spreads[2][1] = Spread(5, 0.7f, 0);
    const RunSpreads kept = SpreadsOfRecordedRuns(g);
    EXPECT_EQ(kept[2][1], Spread(5, 0.3f, 0));
    // Once written, the new reading's spread is the one kept.
    g.Live.Keep(2);
    EXPECT_EQ(SpreadsOfRecordedRuns(g)[2][1], Spread(5, 0.7f, 0));
}

}  // namespace
}  // namespace veltrim
