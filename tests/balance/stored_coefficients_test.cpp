// Stored influence coefficients: what a job's file holds, reading it back exactly, refusing
// broken files, and telling whether a file fits the job at hand.

#include "balance/stored_coefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "core/test_support.h"

namespace veltrim {
namespace {

// A two-plane job: tach on channel 1, a velocity pickup on channel 2 at 45° reading mm/s and an
// x probe on channel 4 at 90° reading µm (code page byte 0xB5), channel 3 unused.
class StoredCoefficientsTest : public ::testing::Test {
  protected:
    // Sets up one job that the tests share, with figures chosen so that a mistake in copying them
    // shows. Channel 2 becomes the first response and channel 4 the second, so a mix-up of channel
    // number and response index would be noticed.
    StoredCoefficientsTest() {
        g.MakeNewProject();
        // Clears every channel of the new project first, so that the response channels are exactly
        // the two set below, whatever types a new project starts with.
        for (int channel = 1; channel <= kChannels; ++channel) g.SetChannelType(channel, kUnused);
        g.SetChannelType(1, kTach);
        Sensor(2, kVelocity, "mm/s", 45);
        Sensor(4, kXProbe, "\xB5m", 90);
        // Runs after the channel types are in place. The tests that add or drop a response channel
        // later call it again before they compare.
        g.RecomputeDerived();
        g.Log.PlaneCount = 2;
        g.Log.ResponseCount = 2;
        // The two planes get different flags, so a file that swapped them or repeated one for both
        // would not compare equal to {true, false}.
        g.Log.Planes[0].KeepTrialWeights = kTrue;
        g.Log.Planes[1].KeepTrialWeights = kFalse;
        // Initial run and two trial runs; a third trial slot holds a speed that must not count.
        g.Log.Runs[0].Speed = 1790;
        // The mean of the three counted speeds, 1801, is none of the three, so taking a single
        // run's speed instead of the mean fails the test. Counting slot 3 as well would give 10403
        // / 4 = 2600.75.
        g.Log.Runs[1].Speed = 1800;
        g.Log.Runs[2].Speed = 1813;
        g.Log.Runs[3].Speed = 5000;
        // Values whose shortest decimal form is long or whose float is far from any short text.
        calcs.InfluenceCoeff(1, 1) = {0.1f, -1.0f / 3};
        // One very small value and the largest finite float: a decimal text with too few digits
        // would change them, or push the second one past the float range on reading.
        calcs.InfluenceCoeff(1, 2) = {1e-30f, std::numeric_limits<float>::max()};
        // The smallest denormal float is the first to vanish if tiny values are flushed to zero.
        // 16777217 is 2^24 + 1, which a float cannot hold; the literal rounds to 16777216, and
        // that is the value that must come back.
        calcs.InfluenceCoeff(2, 1) = {-std::numeric_limits<float>::denorm_min(), 16777217.0f};
        calcs.InfluenceCoeff(2, 2) = {2.5f, 0};
        // The first index is the plane and the second the response, both from 1. Copying more rows
        // than PlaneCount would carry this 99 into the file's coefficients.
        calcs.InfluenceCoeff(3, 1) = {99, 99};  // beyond the job's planes
    }
    // Sets type, units and mounting angle of one channel. Channel numbers count from 1 and the
    // setup arrays from 0, hence the - 1. The units are given as code page bytes, as the job holds
    // them, not as UTF-8.
    void Sensor(int channel, int16_t type, const std::string& units, double angle) {
        g.SetChannelType(channel, type);
        g.Setup.Channels.Units[channel - 1] = units;
        g.Setup.Channels.MountAngle[channel - 1] = angle;
    }

    // Members are initialised in the order of declaration, and calcs is constructed from g and
    // messages, so both have to stand above it.
    GlobalValues g;
    test::RecordingMessages messages;
    BalanceCalcs calcs{g, messages};
};

// Checks every field of the record against the job of the fixture: the date is passed in by the
// caller, the rest is taken from g and calcs.
TEST_F(StoredCoefficientsTest, JobFiguresMakeTheFile) {
    const StoredCoefficients stored = CoefficientsOfJob(g, calcs, "2026-12-15");
    EXPECT_EQ(stored.date, "2026-12-15");
    EXPECT_EQ(stored.planes, 2);
    EXPECT_DOUBLE_EQ(stored.speedRpm, 1801.0);  // (1790 + 1800 + 1813) / 3 = 5403 / 3
    EXPECT_EQ(stored.keepTrialWeights, (std::vector<bool>{true, false}));
    // Ascending channel order, with the unused channel 3 and the tach on channel 1 left out. The
    // one byte 0xB5 of the job becomes the two bytes C2 B5, since JSON text is UTF-8.
    const std::vector<StoredChannel> channels = {{2, kVelocity, "mm/s", 45},
                                                 {4, kXProbe, "\xC2\xB5m", 90}};  // UTF-8 µm
    EXPECT_EQ(stored.channels, channels);
    ASSERT_EQ(stored.coefficients.size(), 2u);
    // Row 0 is plane 1 with one entry per response, so the file's rows are planes and its columns
    // are response channels.
    EXPECT_EQ(stored.coefficients[0],
              (std::vector<ComplexValue>{calcs.InfluenceCoeff(1, 1), calcs.InfluenceCoeff(1, 2)}));
    EXPECT_EQ(stored.coefficients[1],
              (std::vector<ComplexValue>{calcs.InfluenceCoeff(2, 1), calcs.InfluenceCoeff(2, 2)}));

    // A run without a speed reading does not count: (1790 + 1813) / 2 = 1801.5.
    g.Log.Runs[1].Speed = 0;
    // The stopped run must drop out of the divisor too: 3603 / 3 would give 1201 instead of
    // 1801.5.
    EXPECT_DOUBLE_EQ(CoefficientsOfJob(g, calcs, "2026-12-15").speedRpm, 1801.5);
}

TEST_F(StoredCoefficientsTest, FileReadsBackExactly) {
    const StoredCoefficients stored = CoefficientsOfJob(g, calcs, "2026-12-15");
    const std::string text = StoredCoefficientsJson(stored);
    // Short decimals stay short: 0.1f is written as 0.1, not as its 17-digit double.
    EXPECT_NE(text.find("\"re\": 0.1,"), std::string::npos) << text;
    // Types are written as words, not as the program's numeric constants, so a file does not
    // depend on those numbers.
    EXPECT_NE(text.find("\"type\": \"x probe\""), std::string::npos) << text;
    // The leading line break and two blanks pin the indented layout, and the bare 1 pins the
    // version as a number; the reader refuses it as a text.
    EXPECT_NE(text.find("\n  \"version\": 1,"), std::string::npos) << text;

    std::string error;
    const std::optional<StoredCoefficients> parsed = ParseStoredCoefficients(text, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, stored);  // float32 equality, bit for bit on every coefficient

    test::ScratchFolder folder;
    const std::string path = folder / "rotor.coefficients.json";
    ASSERT_TRUE(WriteStoredCoefficientsFile(path, stored, error)) << error;
    // Once the write has succeeded, the folder holds the target under its own name and no leftover
    // beside it.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"rotor.coefficients.json"});
    const std::optional<StoredCoefficients> read = ReadStoredCoefficientsFile(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, stored);
    // The file that was read fits the very job it came from. This also covers the units: the job's
    // 0xB5 has to match the file's UTF-8 form, or channel 4 would be reported as different.
    EXPECT_EQ(CoefficientsMismatch(*read, g, 1801), "");
}

TEST_F(StoredCoefficientsTest, FileProblemsNameTheFile) {
    test::ScratchFolder folder;
    std::string error;
    EXPECT_FALSE(ReadStoredCoefficientsFile(folder / "absent.json", error));
    EXPECT_EQ(error, folder / "absent.json" + ": cannot be opened");

    // A file past 1 MiB is refused before it is parsed: blanks are valid JSON padding.
    const std::string big = folder / "big.json";
    // The blanks alone fill the limit, so the document in front of them takes the file past it.
    // The stream is a temporary that closes at the end of this statement, which puts all bytes on
    // disk before the read below.
    std::ofstream(big) << StoredCoefficientsJson(CoefficientsOfJob(g, calcs, "2026-12-15"))
                       << std::string(kMaxCoefficientFileBytes, ' ');
    EXPECT_FALSE(ReadStoredCoefficientsFile(big, error));
    EXPECT_EQ(error, big + ": a coefficient file may hold at most 1 MiB");

    // A save into a folder that does not exist fails with the system's words and leaves nothing.
    EXPECT_FALSE(WriteStoredCoefficientsFile(folder / "no/such/folder.json",
                                             CoefficientsOfJob(g, calcs, "2026-12-15"), error));
    // Only part of the message is compared, because the rest of the wording is not what this case
    // is about.
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

    // JSON has no infinity: such a file could never be read back, so none is written.
    calcs.InfluenceCoeff(2, 2).im = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(WriteStoredCoefficientsFile(folder / "inf.json",
                                             CoefficientsOfJob(g, calcs, "2026-12-15"), error));
    EXPECT_EQ(error,
              folder / "inf.json" + ": the influence coefficients are not all finite numbers");

    // Nor one without a speed to check a later job against.
    calcs.InfluenceCoeff(2, 2).im = 1;
    // The infinite coefficient was put right just above, so the missing speed is the one fault
    // left. Slot 3 still holds 5000 rpm and must not stand in for the three runs of the job.
    for (int slot = 0; slot <= 2; ++slot) g.Log.Runs[slot].Speed = 0;
    EXPECT_FALSE(WriteStoredCoefficientsFile(folder / "still.json",
                                             CoefficientsOfJob(g, calcs, "2026-12-15"), error));
    // The reason after "cannot be saved" is worded as the parser words it for a file with
    // speed_rpm 0, field name first.
    EXPECT_EQ(error, folder / "still.json" +
                         ": the coefficients cannot be saved: speed_rpm: must be greater than 0");
    // None of the three refused writes left a target or a partial file, and reading absent.json
    // did not create it.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"big.json"});
}

// A valid file of two planes and two response channels; each refused case changes one piece.
const std::string kValid =
    R"({"format": "veltrim influence coefficients", "version": 1, "date": "2026-12-15",)"
    R"( "speed_rpm": 1800, "planes": 2, "keep_trial_weights": [true, false], "channels": [)"
    R"({"channel": 2, "type": "velocity", "units": "mm/s", "mount_angle": 45},)"
    R"( {"channel": 4, "type": "x probe", "units": "um", "mount_angle": 90}],)"
    R"( "coefficients": [[{"re": 0.5, "im": -0.25}, {"re": 1, "im": 2}],)"
    R"( [{"re": 3, "im": 4}, {"re": 5, "im": 6}]]})";

// Changes the first occurrence of a piece of kValid. If the piece is not there, the test is marked
// failed and the text comes back unchanged; calling replace with npos would throw
// std::out_of_range instead. Without that check, a case whose piece no longer occurs in kValid
// would be testing the valid file.
std::string Replaced(const std::string& from, const std::string& to) {
    std::string text = kValid;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(StoredCoefficientsReading, TheValidFileIsRead) {
    std::string error;
    const std::optional<StoredCoefficients> stored = ParseStoredCoefficients(kValid, error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(stored->speedRpm, 1800);
    // The second channel and the second plane are looked at, so a reader that filled in the first
    // entry alone would fail. The word "x probe" has to turn back into kXProbe.
    EXPECT_EQ(stored->channels[1], (StoredChannel{4, kXProbe, "um", 90}));
    EXPECT_EQ(stored->coefficients[1][0], (ComplexValue{3, 4}));
}

TEST(StoredCoefficientsReading, BrokenFilesAreRefusedNamingTheField) {
    // Puts channels 1, 3, 5, 6 and 7 in front of 2 and 4. That makes seven, with no number
    // repeated and all between 1 and 8, so the count is the one rule broken.
    const std::string sevenChannels =
        Replaced(R"({"channel": 2,)", R"({"channel": 1, "type": "velocity", "units": "", )"
                                      R"("mount_angle": 0}, {"channel": 3, "type": "velocity", )"
                                      R"("units": "", "mount_angle": 0}, {"channel": 5, "type": )"
                                      R"("velocity", "units": "", "mount_angle": 0}, {"channel": )"
                                      R"(6, "type": "velocity", "units": "", "mount_angle": 0}, )"
                                      R"({"channel": 7, "type": "velocity", "units": "", )"
                                      R"("mount_angle": 0}, {"channel": 2,)");
    // The message names the field by its path, counted from 0. Some cases pin which check speaks:
    // with one channel removed, the coefficient rows are measured against the channels left, so
    // coefficients[0] with its two entries is blamed. 18446744073709551615 is 2^64 - 1, which
    // becomes -1 in a signed 64-bit integer, yet must be reported as out of range.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"coefficients", "not valid JSON"},
        {Replaced("]]}", "]]"), "not valid JSON"},
        {Replaced("1800", "NaN"), "not valid JSON"},
        {"[1, 2]", "file: must be an object"},
        {Replaced("influence coefficients", "rotor"),
         R"(format: must be "veltrim influence coefficients")"},
        {Replaced(R"("version": 1)", R"("version": 2)"), "version: must be 1"},
        {Replaced(R"("version": 1)", R"("version": "1")"), "version: must be 1"},
        {Replaced(R"("date": "2026-12-15", )", ""), "date: is missing"},
        {Replaced("2026-12-15", "2026-02-30"), "date: must be a date as YYYY-MM-DD"},
        {Replaced("2026-12-15", "15.12.2026"), "date: must be a date as YYYY-MM-DD"},
        {Replaced(R"("date")", R"("comment": "", "date")"),
         "comment: is not a coefficient file field"},
        {Replaced("1800", R"("1800")"), "speed_rpm: must be a number"},
        {Replaced("1800", "0"), "speed_rpm: must be greater than 0"},
        {Replaced("1800", "-1800"), "speed_rpm: must be greater than 0"},
        {Replaced("1800", "1e400"), "not valid JSON: number overflow parsing '1e400'"},
        {Replaced(R"("planes": 2)", R"("planes": 0)"), "planes: must be from 1 to 8"},
        {Replaced(R"("planes": 2)", R"("planes": 9)"), "planes: must be from 1 to 8"},
        {Replaced(R"("planes": 2)", R"("planes": 2.5)"), "planes: must be a whole number"},
        {Replaced(R"("planes": 2)", R"("planes": 18446744073709551615)"),
         "planes: must be from 1 to 8"},
        {Replaced("[true, false]", "[true]"),
         "keep_trial_weights: must hold one entry per plane (2)"},
        {Replaced("[true, false]", "[true, 0]"), "keep_trial_weights[1]: must be true or false"},
        {Replaced("[true, false]", "true"), "keep_trial_weights: must be an array"},
        {Replaced(R"({"channel": 2, "type": "velocity", "units": "mm/s", "mount_angle": 45}, )",
                  ""),
         "coefficients[0]: must hold one entry per response channel (1)"},
        {sevenChannels, "channels: must hold from 1 to 6 response channels"},
        {Replaced(R"("channel": 4)", R"("channel": 9)"),
         "channels[1].channel: must be from 1 to 8"},
        {Replaced(R"("channel": 4)", R"("channel": 2)"),
         "channels[1].channel: channel 2 appears twice"},
        {Replaced(R"("x probe")", R"("tach")"),
         "channels[1].type: must be acceleration, velocity, x probe, y probe or z probe"},
        {Replaced(R"("x probe")", "2"), "channels[1].type: must be a text"},
        {Replaced(R"("units": "um")", R"("units": null)"), "channels[1].units: must be a text"},
        {Replaced(R"(, "mount_angle": 90)", ""), "channels[1].mount_angle: is missing"},
        {Replaced(R"(, [{"re": 3, "im": 4}, {"re": 5, "im": 6}])", ""),
         "coefficients: must hold one entry per plane (2)"},
        {Replaced(R"(, {"re": 5, "im": 6})", ""),
         "coefficients[1]: must hold one entry per response channel (2)"},
        {Replaced(R"({"re": 5, "im": 6})", "[5, 6]"), "coefficients[1][1]: must be an object"},
        {Replaced(R"("im": 6)", R"("im": 6, "abs": 1)"),
         "coefficients[1][1].abs: is not a coefficient file field"},
        {Replaced(R"(, "im": 6)", ""), "coefficients[1][1].im: is missing"},
        // Finite as a double, but beyond float's 3.4e38: the coefficient could not be kept.
        {Replaced(R"("re": 5)", R"("re": -1e39)"), "coefficients[1][1].re: is too large"},
        // 2^128 - 2^103, halfway between the largest float and 2^128, rounds to infinity.
        {Replaced(R"("re": 5)", R"("re": 3.4028235677973366e38)"),
         "coefficients[1][1].re: is too large"},
        {Replaced(R"("im": 4)", R"("im": true)"), "coefficients[1][0].im: must be a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseStoredCoefficients(c.text, error)) << c.text;
        // A substring is enough here because "not valid JSON" may be followed by the JSON parser's
        // own detail.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "text: " << c.text << "\nerror: " << error;
    }
}

// Four levels are all the file needs (a coefficient in its row); a value nested past eight is
// refused before a document is built, and so is a field given twice.
TEST(StoredCoefficientsReading, DeepNestingAndRepeatedFieldsAreRefusedNamingTheFile) {
    test::ScratchFolder folder;
    const std::string path = folder / "coefficients.json";
    struct Case {
        std::string text, error;
    };
    // A coefficient's "re" lies inside four levels: file object, coefficient array, plane row,
    // coefficient object. Four more arrays make eight, which is allowed, so the type check
    // answers. A fifth is level nine and is refused, at the path reached after four [0]. speed_rpm
    // lies one level deep, so its ninth level comes after seven [0].
    const std::vector<Case> cases = {
        {Replaced(R"("re": 3)", R"("re": )" + test::NestedArrays(4)),
         "coefficients[1][0].re: must be a number"},
        {Replaced(R"("re": 3)", R"("re": )" + test::NestedArrays(5)),
         "coefficients[1][0].re[0][0][0][0]: is nested more than 8 levels deep"},
        {Replaced(R"("speed_rpm": 1800)", R"("speed_rpm": )" + test::NestedArrays(200000)),
         "speed_rpm[0][0][0][0][0][0][0]: is nested more than 8 levels deep"},
        {Replaced(R"("planes": 2)", R"("planes": 2, "planes": 3)"), "planes: is given twice"},
        {Replaced(R"("re": 5, "im": 6)", R"("re": 5, "im": 6, "re": 7)"),
         "coefficients[1][1].re: is given twice"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so trunc drops the longer text of an earlier case.
        // The temporary stream is closed before the read on the next lines.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(ReadStoredCoefficientsFile(path, error));
        // The whole message is compared: the path once, then the field and its fault.
        EXPECT_EQ(error, path + ": " + c.error);
    }
}

TEST(StoredCoefficientsReading, TextPastOneMebibyteIsRefused) {
    std::string error;
    // The limit also holds for text handed over directly, not just for files, and the message then
    // carries no path.
    EXPECT_FALSE(
        ParseStoredCoefficients(kValid + std::string(kMaxCoefficientFileBytes, ' '), error));
    EXPECT_EQ(error, "a coefficient file may hold at most 1 MiB");
}

// Starts from a record that fits the job in every point. Each test then alters the job or the
// record and expects the one sentence that names the difference, or an empty text where it still
// fits.
class CoefficientsMismatchTest : public StoredCoefficientsTest {
  protected:
    // The base constructor has already set up the job with uneven speeds. They are levelled to
    // 1800 before the record is taken, so that 5 % is a round 90 rpm.
    CoefficientsMismatchTest() {
        for (int slot = 0; slot <= 2; ++slot) g.Log.Runs[slot].Speed = 1800;
        stored = CoefficientsOfJob(g, calcs, "2026-12-15");
    }
    StoredCoefficients stored;
};

TEST_F(CoefficientsMismatchTest, SpeedWithinFivePercentFits) {
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800), "");
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1872), "");  // 1800 * 1.04
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1728), "");  // 1800 * 0.96
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1890), "");  // exactly 5 % is not more than 5 %
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1980),       // 1800 * 1.10
              "The coefficients were measured at 1800 rpm; the machine runs at 1980 rpm now "
              "(more than 5 % away).");
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1620),  // 1800 * 0.90
              "The coefficients were measured at 1800 rpm; the machine runs at 1620 rpm now "
              "(more than 5 % away).");
    // Not a number compares false with everything, so neither a test for speed <= 0 nor one for a
    // deviation above 5 % would catch it; without a check of its own it would pass as a fit.
    // Infinity is positive and needs the same care.
    for (double none : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(CoefficientsMismatch(stored, g, none),
                  "There is no running speed in the initial run to check the coefficients "
                  "against.");
    }
}

TEST_F(CoefficientsMismatchTest, OtherPlaneCount) {
    g.Log.PlaneCount = 3;
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "The coefficient file is for 2 planes; this job has 3.");
}

TEST_F(CoefficientsMismatchTest, OtherResponseChannels) {
    // The probe moves from channel 4 to 3 with the same type, units and angle, so the number of
    // responses still agrees and the channel numbers alone differ.
    Sensor(4, kUnused, "", 0);
    Sensor(3, kXProbe, "\xB5m", 90);
    g.RecomputeDerived();
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "The coefficient file is for other response channels (file: 2, 4; job: 2, 3).");

    Sensor(4, kXProbe, "\xB5m", 90);  // a third sensor more than the file knows
    // Both channels of the file are now present again, yet the job is still refused: the two lists
    // must be equal, it is not enough that one contains the other.
    g.RecomputeDerived();
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "The coefficient file is for other response channels (file: 2, 4; job: 2, 3, 4).");
}

TEST_F(CoefficientsMismatchTest, SameChannelOtherwiseSetUp) {
    // Channel 4 remains a response channel with unchanged units and angle, so the list of channels
    // agrees and the type is what differs.
    Sensor(4, kVelocity, "\xB5m", 90);
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "Channel 4 is x probe in the coefficient file and velocity in this job.");
    // Put back before the next check, as are the angles further down, so that each message comes
    // from a single difference.
    Sensor(4, kXProbe, "\xB5m", 90);

    // Index 1 is channel 2. The difference of 0.4° is tolerated, while the full degree set next is
    // not.
    g.Setup.Channels.MountAngle[1] = 45.4;  // within half a degree
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800), "");
    g.Setup.Channels.MountAngle[1] = 46;
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "Channel 2 is mounted at 45° in the coefficient file and at 46° in this job.");
    g.Setup.Channels.MountAngle[1] = 22.5;
    // Whole angles are shown without decimals and others to a tenth, hence 45° beside 22.5°.
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "Channel 2 is mounted at 45° in the coefficient file and at 22.5° in this job.");
    g.Setup.Channels.MountAngle[1] = 45;

    g.Setup.Channels.Units[1] = "in/s";
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "Channel 2 reads mm/s in the coefficient file and in/s in this job.");
}

TEST_F(CoefficientsMismatchTest, MountingAnglesAWholeTurnApartAreTheSame) {
    // 359.8° and 0.1° are 0.3° apart across zero; 360° is 0°.
    stored.channels[0].mountAngle = 359.8;
    g.Setup.Channels.MountAngle[1] = 0.1;
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800), "");
    stored.channels[0].mountAngle = 360;
    g.Setup.Channels.MountAngle[1] = 0;
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800), "");
    // 360° is the same direction as 0°, so the mounting is 0.6° off and just past the half degree.
    // The message still shows both angles as they were entered, not brought into one turn.
    g.Setup.Channels.MountAngle[1] = -0.6;
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "Channel 2 is mounted at 360° in the coefficient file and at -0.6° in this job.");
    g.Setup.Channels.MountAngle[1] = 1;
    stored.channels[0].mountAngle = -0.04;  // rounds to the tenth -0.0, shown without a sign
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "Channel 2 is mounted at 0° in the coefficient file and at 1° in this job.");
    stored.channels[0].mountAngle = 360;
    // One degree apart across zero. The file's angle is shown as 360° and not as 0°, so the reader
    // finds the number that stands in the file.
    EXPECT_EQ(CoefficientsMismatch(stored, g, 1800),
              "Channel 2 is mounted at 360° in the coefficient file and at 1° in this job.");
}

}  // namespace
}  // namespace veltrim
