// The "Acquisition" tab's rules: the derived note's figures, every entry check with its message,
// the input-module switch and its 20000 Hz item, the plane list and the texts of stored values.

#include "config/analyzer_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrim {
namespace {

// The frequency, averages and plane refusals start with this line. The cutoff refusal has a
// heading of its own and does not use it.
constexpr const char* kInvalid = "Invalid Value Entered.\n";

// A new project's working copy: 2048 samples at 1000 Hz, one average, the 8-channel module.
struct SetupFixture : ::testing::Test {
    // The order matters: the copy is taken from g, so g must hold its defaults first. Tests that
    // name no value of their own rely on this start.
    SetupFixture() {
        g.SetDefaults();
        copy = MakeWorkingCopy(g);
    }
    // Types are given from channel 1 on. Channels past the end of the list become unused, so
    // nothing from an earlier call stays behind, and an empty list clears all channels. Types
    // beyond kChannels are ignored.
    void SetTypes(std::vector<int16_t> types) {
        for (std::size_t ch = 0; ch < kChannels; ++ch)
            copy.Channels.ChannelType[ch] = ch < types.size() ? types[ch] : int16_t(kUnused);
    }

    // Kept beside the copy so that a test can show that an entry changes the copy and leaves the
    // project as it was.
    GlobalValues g;
    ConfigWorkingCopy copy;
};

// The first three fields go into the configuration. The strings are the expected figures exactly
// as printed, so a trailing point or a left-out leading zero counts.
struct NoteCase {
    int32_t blockSize;
    double frequency;
    int16_t averages;
    const char* speeds;
    const char* blockTime;
    const char* averagedTime;
    const char* resolution;
};

// The speeds are rounded to whole numbers and keep their point, so 122.88 shows as "123.". Times
// and resolution take four digits with no zero before the point: 0.8 gives ".8000", 12.5 gives
// "12.50" and 400 gives "400.0".
TEST(DerivedNote, ShowsSpeedRangeTimesAndResolution) {
    // T = N / (2.56 F); speeds 120 / T and (N * 60 / 12.5) / T; A * T; 1 / T.
    const NoteCase cases[] = {
        // T = 2048 / 2560 = 0.8; 120 / 0.8 = 150; 9830.4 / 0.8 = 12288; 1 / 0.8 = 1.25
        {2048, 1000, 1, "150. - 12288.", ".8000", ".8000", "1.250"},
        // T = 512 / 25.6 = 20; 120 / 20 = 6; 2457.6 / 20 = 122.88; 20 * 20 = 400; 1 / 20 = 0.05
        {512, 10, 20, "6. - 123.", "20.00", "400.0", ".0500"},
        // T = 8192 / 51200 = 0.16; 120 / 0.16 = 750; 39321.6 / 0.16 = 245760; 50 * 0.16 = 8;
        // 1 / 0.16 = 6.25
        {8192, 20000, 50, "750. - 245760.", ".1600", "8.000", "6.250"},
        // T = 1024 / 12800 = 0.08; 120 / 0.08 = 1500; 4915.2 / 0.08 = 61440; 5 * 0.08 = 0.4;
        // 1 / 0.08 = 12.5
        {1024, 5000, 5, "1500. - 61440.", ".0800", ".4000", "12.50"},
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.speeds);
        // A fresh configuration for each case, so nothing carries over. The note is worked out
        // from the configuration alone and needs no working copy.
        AnalyzerConfig analyzer;
        analyzer.BlockSize = c.blockSize;
        analyzer.AnalysisFrequency = c.frequency;
        analyzer.Averages = c.averages;
        // The whole note is compared at once, so the padding that lines up the figures and the
        // \r\n breaks are fixed too. The last line ends without a break.
        EXPECT_EQ(DerivedNote(analyzer),
                  std::string("NOTE:  \r\n") + " Valid RPM Range:     " + c.speeds + " RPM\r\n" +
                      " Acq Time (1 Block):  " + c.blockTime + " Seconds\r\n" +
                      " Acq Time (w/ Avg):   " + c.averagedTime + " Seconds\r\n" +
                      " Freq. Resolution:    " + c.resolution + " Hz");
    }
}

// 20000 and 50 are the upper ends of their ranges and must still be accepted. The window and FIFO
// setters give no result to check here; their effect is seen in the copy.
TEST_F(SetupFixture, AcceptedEntriesReachTheWorkingCopy) {
    EXPECT_TRUE(ApplyBlockSize(copy, "8192").accepted);
    EXPECT_TRUE(ApplyAnalysisFrequency(copy, "20000").accepted);
    EXPECT_TRUE(ApplyAverages(copy, "50").accepted);
    ApplyFftWindow(copy, 3);
    // FIFO text is rounded to the nearest whole number, not cut off: 250.6 becomes 251.
    ApplyFifoText(copy, "250.6");
    EXPECT_EQ(copy.Analyzer.BlockSize, 8192);
    EXPECT_EQ(copy.Analyzer.AnalysisFrequency, 20000);
    EXPECT_EQ(copy.Analyzer.Averages, 50);
    EXPECT_EQ(copy.Analyzer.FftWindow, 3);
    EXPECT_EQ(copy.Analyzer.FifoSize, 251);
    // The project itself keeps its configuration until Save.
    EXPECT_EQ(g.Setup.Analyzer.BlockSize, 2048);
    EXPECT_EQ(g.Setup.Analyzer.Averages, 1);
}

// An outsized FIFO number is not refused but held at the nearer end of the 32-bit range.
// Converting 1e12 straight to int32_t would be undefined.
TEST_F(SetupFixture, FifoTextBeyondTheStoredRangeKeepsToItsEnd) {
    ApplyFifoText(copy, "1e12");
    EXPECT_EQ(copy.Analyzer.FifoSize, 2147483647);
    ApplyFifoText(copy, "-1e12");
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be written as a plain negated int literal.
    EXPECT_EQ(copy.Analyzer.FifoSize, -2147483647 - 1);
}

// Both ends belong to the range although the message prints "<": 10 and 20000 are accepted on
// module 0, while 9.99 and 20001 are not. Module 1 lowers the upper end to 10000.
TEST_F(SetupFixture, AnalysisFrequencyRunsFromTenToTheModulesUpperLimit) {
    const std::string on8 = std::string(kInvalid) + "10. < Analysis frequency < 20000.";
    const std::string on16 = std::string(kInvalid) + "10. < Analysis frequency < 10000.";
    struct Case {
        int32_t module;
        const char* text;
        // Zero can stand for a refusal because no accepted frequency is below 10.
        double stored;  // 0 when refused
    };
    // A number followed by other text counts, so "500 Hz" stores 500, while text without a number
    // is refused.
    const Case cases[] = {
        {0, "10", 10},
        {0, "9.99", 0},
        {0, "20000", 20000},
        {0, "20001", 0},
        {1, "10000", 10000},
        {1, "20000", 0},
        {1, "10000.01", 0},
        {0, "abc", 0},
        {0, "500 Hz", 500},
        {0, "-50", 0},
        // Just above the limit, though a 32-bit float would round it down onto it: a stored
        // frequency above 20000 Hz makes the project unreadable.
        {0, "20000.0005", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        copy.Analyzer.InputModule = c.module;
        // Put back before each case, so that a refused entry is seen to leave 1000 and not the
        // value of the case before.
        copy.Analyzer.AnalysisFrequency = 1000;
        const SetupEntry entry = ApplyAnalysisFrequency(copy, c.text);
        const bool accepted = c.stored != 0;
        EXPECT_EQ(entry.accepted, accepted);
        // The limit in the message follows the module, not the text that was typed.
        EXPECT_EQ(entry.message, accepted ? "" : c.module == 0 ? on8 : on16);
        EXPECT_EQ(copy.Analyzer.AnalysisFrequency, accepted ? c.stored : 1000);
    }
}

// The entry is rounded first and then checked, so 0.6 passes as 1 and 50.4 as 50. 1e9 is refused
// although it does not fit the 16-bit field; it must not wrap round into the range.
TEST_F(SetupFixture, AveragesRunFromOneToFiftyAfterRounding) {
    const std::string message = std::string(kInvalid) + "1 < Number of Averages < 50";
    struct Case {
        const char* text;
        int16_t stored;  // 0 when refused
    };
    const Case cases[] = {{"1", 1},     {"50", 50}, {"0", 0}, {"51", 0},  {"0.6", 1},
                          {"50.4", 50}, {"-3", 0},  {"", 0},  {"1e9", 0}, {" 20 ", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case enters 7, so a value left alone cannot be mistaken for one that was stored.
        copy.Analyzer.Averages = 7;
        const SetupEntry entry = ApplyAverages(copy, c.text);
        EXPECT_EQ(entry.accepted, c.stored != 0);
        EXPECT_EQ(entry.message, c.stored != 0 ? "" : message);
        EXPECT_EQ(copy.Analyzer.Averages, c.stored != 0 ? c.stored : 7);
        if (c.stored != 0) {
            // The box gets the stored number back, not the typed text: "0.6" is shown as "1" and "
            // 20 " as "20".
            EXPECT_EQ(entry.shownText, std::to_string(c.stored));
        }
    }
}

// The upper limit is the working copy's current analysis frequency, so it moves with that entry.
// Zero and the limit itself are accepted. Unlike the frequency entry, text without a number counts
// as 0 and is stored.
TEST_F(SetupFixture, CutoffRunsFromZeroToTheAnalysisFrequencyAndIsRewritten) {
    copy.Analyzer.AnalysisFrequency = 1000;
    const std::string message = "Invalid Cutoff Frequency (Hz)\n0. < Value < 1000.";
    struct Case {
        // 0 is the single integration cutoff, 1 the double one.
        int box;
        const char* text;
        bool accepted;
        const char* shown;
        float stored;
    };
    // The shown text has four digits but the stored value is not rounded to match: "12.345" shows
    // as "12.35" while 12.345 is kept. Zero shows as " 0.00", with a leading blank.
    const Case cases[] = {
        {0, "1000", true, "1000.", 1000}, {1, "0", true, " 0.00", 0},
        {0, "7.5", true, "7.500", 7.5f},  {1, "12.345", true, "12.35", 12.345f},
        {0, "-0.1", false, "", 0},        {1, "1000.1", false, "", 0},
        {0, "x", true, " 0.00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The two cutoffs start with different values, so an entry that reached the wrong box
        // would show up in the checks below.
        copy.Analyzer.LowCutoffSingle = 5;
        copy.Analyzer.LowCutoffDouble = 15;
        const SetupEntry entry = ApplyCutoff(copy, c.box, c.text);
        EXPECT_EQ(entry.accepted, c.accepted);
        EXPECT_EQ(entry.message, c.accepted ? "" : message);
        EXPECT_EQ(entry.shownText, c.shown);
        const float expected = c.accepted ? c.stored : (c.box == 0 ? 5 : 15);
        EXPECT_EQ(c.box == 0 ? copy.Analyzer.LowCutoffSingle : copy.Analyzer.LowCutoffDouble,
                  expected);
        // The other cutoff is never touched.
        EXPECT_EQ(c.box == 0 ? copy.Analyzer.LowCutoffDouble : copy.Analyzer.LowCutoffSingle,
                  c.box == 0 ? 15 : 5);
    }
}

// A sound device reaches its rate / 2.56, whatever the Tavrix's module: 18750 Hz at 48 kHz,
// 17226.5 Hz at 44.1 kHz (17226.56 kept below the rate), 8613.2 Hz at 22.05 kHz, and no more
// than the 20000 Hz a project holds at 96 kHz.
TEST_F(SetupFixture, ASoundDeviceOffersTheHighestFrequencyItsRateAllows) {
    // The expected lists take the first eight steps, up to 2000, which all four rates reach. What
    // follows depends on the rate and comes from the case's tail.
    const std::vector<std::string> steps = {"10",  "20",   "50",   "100",  "200",
                                            "500", "1000", "2000", "5000", "10000"};
    struct Case {
        double rate;
        std::vector<std::string> tail;  // after the steps below 5000
        const char* highest;
    };
    // The last item is cut to one decimal, not rounded. 44100 / 2.56 is 17226.56; rounded up to
    // 17226.6 it would need 17226.6 * 2.56 = 44100.1 samples a second, more than the device gives.
    // At 22050 Hz the 10000 step drops out because it lies above 8613.2.
    const std::vector<Case> cases = {
        {48000, {"5000", "10000", "18750"}, "18750."},
        {44100, {"5000", "10000", "17226.5"}, "17226.5"},
        {22050, {"5000", "8613.2"}, "8613.2"},
        {96000, {"5000", "10000", "20000"}, "20000."},
    };
    for (const Case& c : cases) {
        // Both modules must give the same list. With a sound rate set, module 1 loses its 10000 Hz
        // limit and reaches 18750 Hz at 48 kHz.
        for (int32_t module : {0, 1}) {
            std::vector<std::string> expected(steps.begin(), steps.begin() + 8);
            expected.insert(expected.end(), c.tail.begin(), c.tail.end());
            EXPECT_EQ(AnalysisFrequencyItems(module, c.rate), expected) << c.rate << ", " << module;
            copy.Analyzer.InputModule = module;
            // The entry check takes the rate from the working copy, whereas the list function is
            // given it as an argument. Both have to be set for the two to agree.
            copy.SoundRate = c.rate;
            copy.Analyzer.AnalysisFrequency = 1000;
            // The highest item offered must itself be accepted; a limit and a list text rounded
            // differently would refuse the operator's own choice.
            EXPECT_TRUE(ApplyAnalysisFrequency(copy, c.tail.back()).accepted) << c.rate;
            EXPECT_EQ(copy.Analyzer.AnalysisFrequency, std::stod(c.tail.back())) << c.rate;
            // 20001 lies above the limits of all four rates, so one entry serves to bring up each
            // message.
            const SetupEntry above = ApplyAnalysisFrequency(copy, "20001");
            EXPECT_FALSE(above.accepted) << c.rate;
            EXPECT_EQ(above.message,
                      std::string(kInvalid) + "10. < Analysis frequency < " + c.highest)
                << c.rate;
        }
    }
}

TEST_F(SetupFixture, SixteenChannelsLowerTwentyKilohertzAndEightChannelsOfferItAgain) {
    // Asserted, not just expected, because back() on an empty list would be undefined.
    ASSERT_EQ(AnalysisFrequencyItems(0).size(), 11u);
    EXPECT_EQ(AnalysisFrequencyItems(0).back(), "20000");
    ASSERT_TRUE(ApplyAnalysisFrequency(copy, "20000").accepted);

    // True tells the caller that the switch lowered the frequency, here from 20000 to 10000.
    EXPECT_TRUE(SelectInputModule(copy, 1));
    EXPECT_EQ(copy.Analyzer.InputModule, 1);
    EXPECT_EQ(copy.Analyzer.AnalysisFrequency, 10000);
    const std::vector<std::string> items16 = AnalysisFrequencyItems(1);
    EXPECT_EQ(items16, (std::vector<std::string>{"10", "20", "50", "100", "200", "500", "1000",
                                                 "2000", "5000", "10000"}));

    // Going back changes the limit but not the frequency: the earlier 20000 is not remembered, and
    // the operator has to enter it again.
    EXPECT_FALSE(SelectInputModule(copy, 0));
    EXPECT_EQ(copy.Analyzer.InputModule, 0);
    EXPECT_EQ(copy.Analyzer.AnalysisFrequency, 10000);
    EXPECT_TRUE(ApplyAnalysisFrequency(copy, "20000").accepted);
}

// The result is false when the frequency fits the new module, even though the module itself has
// changed.
TEST_F(SetupFixture, SwitchingModulesLeavesAFrequencyBothReachAlone) {
    copy.Analyzer.AnalysisFrequency = 5000;
    EXPECT_FALSE(SelectInputModule(copy, 1));
    EXPECT_EQ(copy.Analyzer.AnalysisFrequency, 5000);
    // A stored frequency between the two limits cannot stay on the 16-channel module either.
    copy.Analyzer.InputModule = 0;
    // Set directly because 15000 is not an item of the list. It shows that the switch compares
    // with the limit and does not just look for 20000.
    copy.Analyzer.AnalysisFrequency = 15000;
    EXPECT_TRUE(SelectInputModule(copy, 1));
    EXPECT_EQ(copy.Analyzer.AnalysisFrequency, 10000);
}

// The last argument says whether an acquisition is running. At 20000 Hz a switch to module 1 would
// lower the frequency in mid-run, so it is shut until the run ends. At 10000 Hz nothing would
// change and it stays open.
TEST_F(SetupFixture, WhileAcquiringTheModuleSwitchThatLowersTheFrequencyIsShut) {
    copy.Analyzer.AnalysisFrequency = 20000;
    EXPECT_TRUE(InputModuleOpen(copy, 0, true));
    EXPECT_FALSE(InputModuleOpen(copy, 1, true));
    EXPECT_TRUE(InputModuleOpen(copy, 1, false));
    copy.Analyzer.AnalysisFrequency = 10000;
    EXPECT_TRUE(InputModuleOpen(copy, 1, true));
}

// With no response channel there is no count to fall back on, so the zero stays and index -1
// selects no entry.
TEST_F(SetupFixture, NoResponseChannelAndNoPlaneCountShowAnEmptyListAndZero) {
    SetTypes({});
    copy.Log.PlaneCount = 0;
    const PlaneChoices planes = ShowPlaneList(copy);
    EXPECT_TRUE(planes.entries.empty());
    EXPECT_EQ(planes.shownCount, 0);
    EXPECT_EQ(planes.shownIndex, -1);
    EXPECT_EQ(copy.Log.PlaneCount, 0);
}

TEST_F(SetupFixture, PlaneListHoldsOneEntryPerResponseChannel) {
    // Tach and unused channels add nothing; every other type is a response channel.
    SetTypes({kTach, kAccelerometer, kUnused, kVelocity, kXProbe});
    // Two planes select the entry at index 1, as the list counts from zero.
    copy.Log.PlaneCount = 2;
    PlaneChoices planes = ShowPlaneList(copy);
    EXPECT_EQ(planes.entries, (std::vector<std::string>{" 1", " 2", " 3"}));
    EXPECT_EQ(planes.shownCount, 2);
    EXPECT_EQ(planes.shownIndex, 1);

    // A count above the list (channels taken away on the other tab) is shown as it is; Save
    // clips it.
    copy.Log.PlaneCount = 5;
    planes = ShowPlaneList(copy);
    EXPECT_EQ(planes.shownCount, 5);
    EXPECT_EQ(planes.shownIndex, -1);
    EXPECT_EQ(copy.Log.PlaneCount, 5);
}

// Showing the list also writes to the copy: a zero count is replaced by the number of response
// channels, here 2. Code that calls ShowPlaneList must expect that change.
TEST_F(SetupFixture, AnUnchosenPlaneCountBecomesTheResponseCountShown) {
    SetTypes({kTach, kAccelerometer, kYProbe});
    copy.Log.PlaneCount = 0;
    const PlaneChoices planes = ShowPlaneList(copy);
    EXPECT_EQ(planes.shownCount, 2);
    EXPECT_EQ(planes.shownIndex, 1);
    EXPECT_EQ(copy.Log.PlaneCount, 2);
}

TEST_F(SetupFixture, PlaneEntriesChosenOrTypedSetThePlaneCount) {
    SetTypes({kTach, kAccelerometer, kVelocity, kZProbe});
    // The argument is the zero-based place in the list, so 2 chooses the third entry and stores 3
    // planes.
    ChoosePlaneEntry(copy, 2);
    EXPECT_EQ(copy.Log.PlaneCount, 3);
    const std::string message = std::string(kInvalid) + "1 < Number of Balance Planes < 3";
    struct Case {
        const char* text;
        int16_t stored;  // 0 when refused
    };
    // The upper limit is the number of response channels, 3 here, so 4 is refused. A leading blank
    // is allowed since the list's own entries begin with one.
    const Case cases[] = {{"1", 1}, {" 2", 2}, {"3", 3}, {"4", 0}, {"0", 0}, {"two", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        copy.Log.PlaneCount = 3;
        const SetupEntry entry = ApplyPlaneText(copy, c.text);
        EXPECT_EQ(entry.accepted, c.stored != 0);
        EXPECT_EQ(entry.message, c.stored != 0 ? "" : message);
        EXPECT_EQ(copy.Log.PlaneCount, c.stored != 0 ? c.stored : 3);
        if (c.stored != 0) {
            EXPECT_EQ(entry.shownText, " " + std::to_string(c.stored));
        }
    }
}

// Plain numbers drop trailing zeros and the point. A stored cutoff shows one decimal, which
// differs from the four digits given back after typing: 5 is "5.0" here, while a typed 7.5 comes
// back as "7.500".
TEST(StoredValueTexts, FollowTheBoxesPatterns) {
    EXPECT_EQ(PlainNumberText(2048), "2048");
    EXPECT_EQ(PlainNumberText(1000), "1000");
    EXPECT_EQ(PlainNumberText(12.5), "12.5");
    EXPECT_EQ(CutoffText(5), "5.0");
    EXPECT_EQ(CutoffText(15), "15.0");
    EXPECT_EQ(CutoffText(0.25f), "0.3");  // 0.25 to one decimal, half away from zero
    EXPECT_EQ(FifoText(100), "100");
    EXPECT_EQ(FifoText(0), "0");
}

}  // namespace
}  // namespace veltrim
