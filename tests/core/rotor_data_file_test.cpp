// The rotor data file beside a project: what it holds reads back as written, every field is
// checked, a refused file is named and never saved over, and only the spreads of the readings the
// project file keeps are kept.

#include "core/rotor_data_file.h"

#include <gtest/gtest.h>

#include <functional>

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

// The report's parties, a radius entered in inches and alarm limits kept without the rest.
TEST(RotorDataFile, KeepsPartiesInchesAndLimitsAlone) {
    RotorDataFile data;
    data.rotor = TwoPlaneRotor();
    data.rotor->planes[1] = {152.4, CorrectionWeightUnit::Ounce, RadiusUnit::Inch};
    data.parties = {"Northfield Mills", "", "ID fan 3", "F-103", "J. M\xC3\xBCller"};
    std::string error;
    std::optional<RotorDataFile> back = ParseRotorDataFile(RotorDataFileText(data), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, data);
    // The site left empty is not written; a radius in mm says nothing of its unit.
    const std::string text = RotorDataFileText(data);
    EXPECT_EQ(text.find("\"site\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"radius_unit\": \"mm\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"radius_unit\": \"in\""), std::string::npos) << text;

    RotorDataFile limits;
    limits.rotor = RotorData{};
    limits.rotor->alarmLimits = {0.1, 0.2};
    EXPECT_EQ(RotorDataProblem(*limits.rotor), "");
    back = ParseRotorDataFile(RotorDataFileText(limits), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, limits);
    EXPECT_FALSE(back->rotor->HasQualityData());
}

TEST(RotorDataFile, RefusesPartiesAndUnitsThatAreNotSound) {
    const std::string rotor = R"({"rotor": {"mass": 10, "mass_unit": "kg", "grade": 2.5, )";
    struct Case {
        std::string text, field;
    };
    const std::vector<Case> cases = {
        {R"({"report": {"owner": "x"}})", "report.owner: is not a rotor data field"},
        {R"({"report": {"customer": 7}})", "report.customer: must be a text"},
        {R"({"report": {"site": "Hall\n2"}})", "report.site: must be one line"},
        {R"({"report": {"tag": ")" + std::string(201, 'x') + R"("}})",
         "report.tag: must be at most 200 characters"},
        {rotor + R"("planes": [{"radius_mm": 5, "weight_unit": "g", "radius_unit": "cm"}]}})",
         "rotor.planes[0].radius_unit: must be mm or in"},
        {R"({"rotor": {}})", "rotor.alarm_limits: is missing"},
        {R"({"rotor": {"alarm_limits": [0.1], "planes": []}})", "rotor.mass: is missing"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseRotorDataFile(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.field), std::string::npos) << error << "\n" << c.text;
    }
}

TEST(RotorDataFile, APartyIsOneLineOfUtf8WithinItsLength) {
    struct Case {
        std::string text;
        std::string problem;  // "" when taken
    };
    const std::string one = "must be one line without tabs or other control characters";
    const std::vector<Case> cases = {
        {"", ""},
        {"Northfield Mills Ltd.", ""},
        {"M\xC3\xBChle \xE2\x80\x93 Halle 2", ""},  // Mühle – Halle 2
        // 200 characters of two bytes each are 200 characters, not 400.
        {[] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += "\xC3\xBC";
             return s;
         }(),
         ""},
        {std::string(201, 'x'), "must be at most 200 characters"},
        {"Hall\t2", one},
        {"Hall\r\n2", one},
        {"Hall\xC2\x85"
         "2",
         one},  // the next-line control character, U+0085
        {"\x7F", one},
        {"\xFF", "must be UTF-8 text"},
        {"\xC3", "must be UTF-8 text"},          // cut short
        {"\xC0\xAF", "must be UTF-8 text"},      // an overlong '/'
        {"\xED\xA0\x80", "must be UTF-8 text"},  // a surrogate half
    };
    for (const Case& c : cases) EXPECT_EQ(ReportPartyProblem(c.text), c.problem) << c.text;
}

TEST(RotorDataFile, RotorDataProblemHoldsTheFilesLimits) {
    struct Case {
        std::function<void(RotorData&)> change;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {[](RotorData&) {}, ""},
        {[](RotorData& r) { r.mass = 2e7; },
         "The rotor's mass must be above 0 and at most 10000000."},
        {[](RotorData& r) { r.planes[0].radiusMm = 2e6; },
         "Each correction radius must be above 0 and at most 1000000 mm."},
        {[](RotorData& r) { r.serviceSpeedRpm = 2e6; },
         "The service speed must be above 0 and at most 1000000 RPM."},
        {[](RotorData& r) { r.planes.push_back(r.planes[0]); },
         "Bearing distances apply to a job of two balance planes only; this one has 3."},
        {[](RotorData& r) { r.alarmLimits[1] = 0; },
         "Each alarm limit must be above 0 and at most 1000000000."},
        {[](RotorData& r) { r = RotorData{}; },
         "The rotor data need the mass, grade and correction radii, or the alarm limits."},
    };
    for (const Case& c : cases) {
        RotorData rotor = TwoPlaneRotor();
        c.change(rotor);
        EXPECT_EQ(RotorDataProblem(rotor), c.problem);
    }
}

class ProjectRotorData : public test::FilesFixture {};

// The parties alone make the file, read back; another project opened forgets them.
TEST_F(ProjectRotorData, PartiesAloneAreKeptAndForgotten) {
    g.MakeNewProject();
    g.Parties.customer = "Northfield Mills";
    g.Parties.technician = "J. Marsh";
    ASSERT_TRUE(files.SaveProject(kAllParts));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"VELTRIM.rotor.json", "VELTRIM.vtm"}));
    const ReportParties saved = g.Parties;
    files.ForgetRotorData();
    EXPECT_TRUE(g.Parties.Empty());
    ASSERT_EQ(files.ReadRotorData(), ReadResult::Read);
    EXPECT_EQ(g.Parties, saved);
    EXPECT_FALSE(g.Rotor);
}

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

// The run records of the file: a stamp for each run, and each kind of analyzer, read back as
// written; every field of them is checked.
TEST(RotorDataFile, RunRecordsReadBackAndAreChecked) {
    RotorDataFile data;
    data.spreads[0][1] = Spread(4, 0.25f, 30);
    const RunAnalyzer analyzers[] = {{RunAnalyzerKind::Simulated, "", 0},
                                     {RunAnalyzerKind::Hardware, "", 0},
                                     {RunAnalyzerKind::Sound, "hw:1,0", 44100},
                                     {RunAnalyzerKind::Sound, "default", 0},
                                     {RunAnalyzerKind::Recording, "/site/fan 7.flac", 0}};
    for (std::size_t k = 0; k < std::size(analyzers); ++k) {
        // A day count with a fraction of a millisecond: it must come back to the last bit.
        data.runs[k] = {RunStamp{46391.278211529825 + double(k) / 7, int32_t(k * 111), 40 + int(k)},
                        analyzers[k]};
    }
    data.runs[6] = {RunStamp{45000.5, 999, -3}, std::nullopt};  // a run with a spread only
    std::string error;
    const std::optional<RotorDataFile> back = ParseRotorDataFile(RotorDataFileText(data), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->runs, data.runs);

    // A recording whose path is not UTF-8 (a Linux path may be any bytes) is still kept.
    data.runs[7] = {RunStamp{45000.5, 1, 1},
                    RunAnalyzer{RunAnalyzerKind::Recording, "/r\xFF.wav", 0}};
    const std::optional<RotorDataFile> odd = ParseRotorDataFile(RotorDataFileText(data), error);
    ASSERT_TRUE(odd) << error;
    EXPECT_EQ(odd->runs[7].analyzer->source, "/r\xEF\xBF\xBD.wav");

    const std::string stamp =
        R"("acquired_at": 46391.5, "milliseconds": 512, "last_block_number": 40)";
    struct Case {
        std::string runs, field;
    };
    const std::vector<Case> cases = {
        {"{}", "runs: must be an array"},
        {R"([{"slot": 0, "milliseconds": 512, "last_block_number": 40}])",
         "runs[0].acquired_at: is missing"},
        {R"([{"slot": 16, )" + stamp + "}]", "runs[0].slot: must be from 0 to 15"},
        {R"([{"slot": 1, )" + stamp + R"(}, {"slot": 1, )" + stamp + "}]",
         "runs[1]: run 1 appears twice"},
        {R"([{"slot": 0, "acquired_at": 0, "milliseconds": 1, "last_block_number": 1}])",
         "runs[0].acquired_at: must be a day count"},
        {R"([{"slot": 0, "acquired_at": 46391.5, "milliseconds": 1000, "last_block_number": 1}])",
         "runs[0].milliseconds: must be from 0 to 999"},
        {R"([{"slot": 0, "acquired_at": 46391.5, "milliseconds": 1, "last_block_number": 1.5}])",
         "runs[0].last_block_number: must be a whole number"},
        {R"([{"slot": 0, "stamp": 1, )" + stamp + "}]", "runs[0].stamp: is not a rotor data field"},
        {R"([{"slot": 0, )" + stamp + R"(, "analyzer": {"kind": "tape"}}])",
         "runs[0].analyzer.kind: must be simulated, hardware, sound or recording"},
        {R"([{"slot": 0, )" + stamp + R"(, "analyzer": {"kind": "sound"}}])",
         "runs[0].analyzer.device: is missing"},
        {R"([{"slot": 0, )" + stamp + R"(, "analyzer": {"kind": "sound", "device": ""}}])",
         "runs[0].analyzer.device: must not be empty"},
        {R"([{"slot": 0, )" + stamp +
             R"(, "analyzer": {"kind": "sound", "device": "hw:1", "rate": 0}}])",
         "runs[0].analyzer.rate: must be from 1 to 1000000"},
        {R"([{"slot": 0, )" + stamp + R"(, "analyzer": {"kind": "recording", "device": "x"}}])",
         "runs[0].analyzer.device: is not a rotor data field"},
        {R"([{"slot": 0, )" + stamp + R"(, "analyzer": {"kind": "simulated", "file": "x"}}])",
         "runs[0].analyzer.file: is not a rotor data field"},
    };
    for (const Case& c : cases) {
        const std::string text = R"({"runs": )" + c.runs + "}";
        EXPECT_FALSE(ParseRotorDataFile(text, error)) << text;
        EXPECT_NE(error.find(c.field), std::string::npos) << error << "\n" << text;
    }
}

// Acquisition took run `slot` at `when` with `analyzer`: the reading, the header's stamp, the
// spread of the reading and the record of the stamp with its analyzer, as block processing and
// the cycle leave them.
void Acquired(GlobalValues& g, int slot, DayCount when, float amplitude,
              const RunAnalyzer& analyzer) {
    g.Log.Runs[slot].Speed = 1780;
    g.Log.Runs[slot].Amp1x[1] = amplitude;
    g.Log.Runs[slot].Phase1x[1] = 30;
    RunHeader& header = g.Log.RunHeaders[slot];
    header.AcquiredAt = when;
    header.Milliseconds = 125;
    header.LastBlockNumber = 8;
    g.Spreads[slot][1] = Spread(8, amplitude, 30);
    g.TakenRuns[slot] = {StampOf(header), analyzer};
}

const RunAnalyzer kSoundCard{RunAnalyzerKind::Sound, "hw:1", 48000};
const RunAnalyzer kRecording{RunAnalyzerKind::Recording, "/site/fan.flac", 0};

// The project file is renamed into place before the rotor data file: a save cut short between
// the two leaves the spread and analyzer of the run before beside the new run. The run taken
// again reads the very same 1x (a rotor that did not change), so only its stamp tells.
TEST_F(ProjectRotorData, ASpreadLeftFromTheRunBeforeReadsAsNotRecorded) {
    g.MakeNewProject();
    Acquired(g, 0, 46391.25, 0.25f, kSoundCard);
    Acquired(g, 1, 46391.26, 0.5f, kSoundCard);
    ASSERT_TRUE(files.SaveProject(kAllParts));
    const std::vector<uint8_t> sideFileBefore = test::ReadBytes(files.RotorFile());

    // Run 1 taken again from a recording, a minute later, reading the same 1x; the program is
    // killed after the project file's rename, so the rotor data file stays as it was.
    Acquired(g, 1, 46391.26 + 1.0 / 1440, 0.5f, kRecording);
    ASSERT_TRUE(files.SaveProject(kRunLogPart));
    test::WriteBytes(files.RotorFile(), sideFileBefore);

    GlobalValues opened;
    opened.ProjectPath = g.ProjectPath;
    ProjectFiles reader(opened, fs, messages, clock);
    ASSERT_EQ(reader.ReadProject(kAllParts), ReadResult::Read);
    ASSERT_EQ(reader.ReadRotorData(), ReadResult::Read);
    EXPECT_TRUE(messages.texts.empty());
    // The run the project holds is the second one: nothing beside it is its own.
    EXPECT_EQ(opened.Log.Runs[1].Amp1x[1], 0.5f);
    EXPECT_FALSE(SpreadOfReading(opened, 1, 2));
    EXPECT_FALSE(AnalyzerOfRun(opened, 1));
    EXPECT_EQ(RunAnalyzerText(AnalyzerOfRun(opened, 1)), "not recorded");
    // Run 0 was not taken again: its records still belong to it.
    EXPECT_EQ(SpreadOfReading(opened, 0, 2), Spread(8, 0.25f, 30));
    EXPECT_EQ(AnalyzerOfRun(opened, 0), kSoundCard);

    // The next save keeps run 0's records and nothing of the stale ones.
    ASSERT_TRUE(reader.SaveProject(kRunLogPart));
    std::string error;
    const std::vector<uint8_t> bytes = test::ReadBytes(files.RotorFile());
    const std::optional<RotorDataFile> saved =
        ParseRotorDataFile(std::string(bytes.begin(), bytes.end()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->runs[0].analyzer, kSoundCard);
    EXPECT_EQ(saved->runs[1], RunRecord{});
    EXPECT_FALSE(saved->spreads[1][1].Measured());
}

// A rotor data file written before runs were stamped has spreads and no runs: a spread is the
// run's while the run holds its reading, and the next save ties it to the run's stamp.
TEST_F(ProjectRotorData, AnOlderFileWithoutStampsStillReads) {
    g.MakeNewProject();
    Acquired(g, 0, 46391.25, 0.25f, kSoundCard);
    g.TakenRuns = {};
    g.Spreads = {};
    ASSERT_TRUE(files.SaveProject(kAllParts));
    const std::string older =
        R"({"spreads": [{"slot": 0, "channel": 2, "blocks": 8, "var_re": 1.5e-06,)"
        R"( "var_im": 2.25e-06, "cov_re_im": -5e-07, "amplitude": 0.25, "phase": 30},)"
        R"( {"slot": 0, "channel": 3, "blocks": 8, "var_re": 1e-06, "var_im": 1e-06,)"
        R"( "cov_re_im": 0, "amplitude": 0.75, "phase": 10}]})";
    test::WriteBytes(files.RotorFile(), std::vector<uint8_t>(older.begin(), older.end()));

    ASSERT_EQ(files.ReadRotorData(), ReadResult::Read);
    EXPECT_EQ(SpreadOfReading(g, 0, 2), Spread(8, 0.25f, 30));
    EXPECT_FALSE(SpreadOfReading(g, 0, 3));  // channel 3 reads 0, not the spread's 0.75
    EXPECT_FALSE(AnalyzerOfRun(g, 0));

    ASSERT_TRUE(files.SaveProject(kRunLogPart));
    std::string error;
    const std::vector<uint8_t> bytes = test::ReadBytes(files.RotorFile());
    const std::optional<RotorDataFile> saved =
        ParseRotorDataFile(std::string(bytes.begin(), bytes.end()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->runs[0].stamp, (RunStamp{46391.25, 125, 8}));
    EXPECT_FALSE(saved->runs[0].analyzer);
    EXPECT_EQ(saved->spreads[0][1], Spread(8, 0.25f, 30));
}

}  // namespace
}  // namespace veltrim
