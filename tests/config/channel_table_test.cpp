/*
 * Checks the channel table's rules on a plain ChannelConfig, with no dialog shown. Most of the
 * tests build a configuration through Channels, then either call the free functions for defaults,
 * choices, row texts and validation, or put a ChannelTable over the configuration and edit through
 * it. The table writes into the configuration it was given, so a test can commit a cell and then
 * look for the effect both in the fields and in CellText. Refusals arrive as texts in a
 * RecordingMessages, which separates a rejected value from a cell that takes no input. Channels
 * and rows count from 1, while the configuration's arrays count from 0.
 */
#include "config/channel_table.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/test_support.h"

namespace veltrim {
namespace {

using test::RecordingMessages;

// Channels of the given types, each at its type's defaults, the rest Unused.
ChannelConfig Channels(std::initializer_list<int16_t> types) {
    // The types must all be stored before the defaults are applied, because SetChannelDefaults
    // reads a channel's type to choose its values. The list may hold at most kChannels types,
    // since nothing here stops the index from running past the array. Channels({kTach, kXProbe})
    // gives channel 1 the tach, channel 2 the probe and leaves the others Unused.
    ChannelConfig c;
    c.ChannelType.fill(kUnused);
    int ch = 1;
    for (int16_t type : types) c.ChannelType[std::size_t(ch++ - 1)] = type;
    for (ch = 1; ch <= kChannels; ++ch) SetChannelDefaults(c, ch);
    return c;
}

// Fills the channel with leftovers from an earlier use before applying the defaults, so a field
// that SetChannelDefaults failed to reset would show up as the old value rather than pass by luck.
TEST(ChannelDefaults, EachTypeGetsItsNameLimitsSensitivityAndUnits) {
    struct Case {
        int16_t type;
        const char* name;
        double angle;
        int16_t integration;
        double max, millivolts;
        const char* units;
    };
    // Channel 3 throughout: the name ends in the number behind its sign blank.
    const Case cases[] = {
        {kAccelerometer, "Acceleration  3", 0, 2, 5, 100, "g's"},
        {kVelocity, "Velocity  3", 0, 1, 5, 100, "ips"},
        {kXProbe, "X Probe  3", 45, 0, 5, 200, "mils"},
        {kYProbe, "Y Probe  3", 315, 0, 5, 200, "mils"},
        {kZProbe, "Z Probe  3", 0, 0, 5, 200, "mils"},
        {kTach, "Tach  3", 0, 0, 5000, 1000, "RPM"},
        {kUnused, "kept", 0, 0, 1, 1000, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ChannelConfig c;
        // Index 2 is channel 3, the same channel that is passed as 3 to SetChannelDefaults below.
        c.ChannelType[2] = k.type;
        // The name survives only for kUnused, whose case expects "kept" back. The other types must
        // replace it with their own name.
        c.ChannelName[2].Assign("kept");
        c.Units[2] = "old";
        c.GapVolts[2] = 7;
        c.TriggerVolts[2] = 3;
        c.Rotation[2] = 1;
        SetChannelDefaults(c, 3);
        // Trimmed leaves the blanks inside the name alone, so the two before the digit still count
        // in the comparison.
        EXPECT_EQ(c.ChannelName[2].Trimmed(), k.name);
        EXPECT_EQ(c.MountAngle[2], k.angle);
        EXPECT_EQ(c.Integration[2], k.integration);
        EXPECT_EQ(c.MaxValue[2], k.max);
        EXPECT_EQ(c.EuPerVolt[2], k.millivolts);
        EXPECT_EQ(c.Units[2], k.units);
        // Shared by every type.
        EXPECT_EQ(c.FullScaleVolts[2], 20);
        EXPECT_EQ(c.GapVolts[2], 0);
        EXPECT_EQ(c.MinValue[2], 0);
        EXPECT_EQ(c.PulsesPerRev[2], 1.0f);
        EXPECT_EQ(c.Rotation[2], 0);
        EXPECT_EQ(c.TriggerSlope[2], 0);
        // The trigger level's default is -1 on non-tach types as well, even though their rows
        // leave that column blank.
        EXPECT_EQ(c.TriggerVolts[2], -1);
    }
}

// Ties the lists offered for a type to the cells that may be edited: a type with a single
// integration choice or none has no editable integration cell.
TEST(ChannelChoices, UnitsAndIntegrationsFollowTheType) {
    using V = std::vector<std::string>;
    EXPECT_EQ(UnitChoices(kAccelerometer), V{"g's"});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The one-element lists do without them.
    EXPECT_EQ(UnitChoices(kVelocity), (V{"ips", "mmps"}));
    for (int16_t probe : {kXProbe, kYProbe, kZProbe}) {
        EXPECT_EQ(UnitChoices(probe), (V{"mils", "microns"}));
    }
    EXPECT_EQ(UnitChoices(kTach), V{"RPM"});
    EXPECT_TRUE(UnitChoices(kUnused).empty());

    EXPECT_EQ(IntegrationChoices(kAccelerometer), (V{"None", "Single", "Double"}));
    EXPECT_EQ(IntegrationChoices(kVelocity), (V{"None", "Single"}));

    // Four types are given, so channel 5, used below as the Unused row, comes from the helper's
    // fill.
    const ChannelConfig c = Channels({kAccelerometer, kVelocity, kXProbe, kTach});
    EXPECT_TRUE(CellEditable(c, 1, kColIntegration));
    EXPECT_TRUE(CellEditable(c, 2, kColIntegration));
    EXPECT_FALSE(CellEditable(c, 3, kColIntegration));
    EXPECT_FALSE(CellEditable(c, 4, kColIntegration));
    EXPECT_FALSE(CellEditable(c, 5, kColIntegration));
    // Tach columns only on the tach; an Unused row edits only its type.
    EXPECT_TRUE(CellEditable(c, 4, kColPulsesPerRev));
    EXPECT_FALSE(CellEditable(c, 1, kColPulsesPerRev));
    EXPECT_TRUE(CellEditable(c, 5, kColType));
    EXPECT_FALSE(CellEditable(c, 5, kColName));
    EXPECT_FALSE(CellEditable(c, 1, kColNumber));
}

// Compares whole rows, so a text that lands in the wrong column fails just as a wrong text does.
// The accelerometer row shows that the four tach columns stay empty although the fields behind
// them hold defaults.
TEST(ChannelRow, ShowsWhatTheTypeShows) {
    const ChannelConfig c = Channels({kTach, kUnused, kAccelerometer});
    // FormatValue: 5000 -> "5000.", 1000 -> "1000.", 1 -> "1.000", -1 -> "-1.000", 0 -> " 0.00",
    // 20 -> "20.00", 100 -> "100.0", 5 -> "5.000"; angles "  000".
    const ChannelRowTexts tach{"1",     "Tach",  "Tach  1", " 0.00",          "5000.", "RPM",
                               "20.00", "1000.", "None",    "g's->ips->mils", "  000", " 0.00",
                               " 0.00", "  000", "CCW",     "1.000",          "Neg",   "-1.000"};
    EXPECT_EQ(FillChannelRow(c, 1), tach);
    const ChannelRowTexts unused{"2", "Unused"};
    EXPECT_EQ(FillChannelRow(c, 2), unused);
    const ChannelRowTexts accel{"3",
                                "Acceleration",
                                "Acceleration  3",
                                " 0.00",
                                "5.000",
                                "g's",
                                "20.00",
                                "100.0",
                                "Double",
                                "g's->ips->mils",
                                "  000",
                                " 0.00",
                                " 0.00",
                                "  000",
                                "",
                                "",
                                "",
                                ""};
    EXPECT_EQ(FillChannelRow(c, 3), accel);
}

// The field a numeric column stores into, read back for channel 1.
double Stored(const ChannelConfig& c, int column) {
    // Index 0 is channel 1, the only channel the validation test changes.
    switch (column) {
        case kColMin:
            return c.MinValue[0];
        case kColMax:
            return c.MaxValue[0];
        case kColSensitivity:
            return c.EuPerVolt[0];
        case kColAngle:
            return c.MountAngle[0];
        case kColGap:
            return c.GapVolts[0];
        case kColRunoutAmplitude:
            return c.RunoutAmplitude[0];
        case kColRunoutPhase:
            return c.RunoutPhase[0];
        case kColPulsesPerRev:
            return c.PulsesPerRev[0];
        case kColTrigVolts:
            return c.TriggerVolts[0];
        default:
            // No accepted case uses -999, so a column added to the cases but not to this switch
            // fails the comparison instead of passing unnoticed.
            return -999;
    }
}

// One attempt to store a number in channel 1, with the outcome expected of it.
struct ValidationCase {
    int column;
    // Put into the channel before the value is tried, because the gap and trigger limits are taken
    // from it: a trigger of 5.5 is refused at 5 V full scale but would fit at 20.
    double fsv;
    double value;
    const char* refusal;  // nullptr: accepted
};

// Tries values on and just beyond the limits. The ends themselves are accepted, although the
// messages are worded with "<": an angle of 360 is stored and 360.5 is refused.
TEST(ChannelValidation, EveryLimitWithItsMessage) {
    const std::string head = "Invalid Value Entered. \n";
    const ValidationCase cases[] = {
        {kColMin, 20, -1e6, nullptr},
        {kColMax, 20, 1e6, nullptr},
        {kColRunoutAmplitude, 20, -3, nullptr},
        {kColSensitivity, 20, -100, nullptr},  // an inverted sensor
        {kColSensitivity, 20, 0, "mV/EU <> 0"},
        {kColAngle, 20, 0, nullptr},
        {kColAngle, 20, 360, nullptr},
        {kColAngle, 20, 360.5, "0. < Angle <  360."},
        {kColAngle, 20, -1, "0. < Angle <  360."},
        {kColRunoutPhase, 20, 360, nullptr},
        {kColRunoutPhase, 20, -0.1, "0. < Angle <  360."},
        {kColRunoutPhase, 20, 360.5, "0. < Angle <  360."},
        {kColGap, 20, 20, nullptr},  // equal to the full scale
        {kColGap, 20, 20.01, "0. < Gap Voltage <  20.0"},
        {kColGap, 20, -1, "0. < Gap Voltage <  20.0"},
        {kColGap, 0.01, 0.02, "0. < Gap Voltage <  0.01"},
        {kColPulsesPerRev, 20, 1, nullptr},
        {kColPulsesPerRev, 20, 10000, nullptr},
        {kColPulsesPerRev, 20, 2.5, nullptr},
        {kColPulsesPerRev, 20, 0.5, "1 < Pulses per Rev <  10,000"},
        {kColPulsesPerRev, 20, 10001, "1 < Pulses per Rev <  10,000"},
        {kColTrigVolts, 20, -20, nullptr},
        {kColTrigVolts, 20, 20, nullptr},
        // FormatValue(20) is "00.00" of 20: "20.00".
        {kColTrigVolts, 20, -20.5, "-20.00 < Trigger Voltage < 20.00"},
        {kColTrigVolts, 5, 5.5, "-5.000 < Trigger Voltage < 5.000"},
    };
    for (const ValidationCase& k : cases) {
        SCOPED_TRACE(::testing::Message() << "column " << k.column << " value " << k.value);
        // A fresh tach for each case, so a value stored by one case cannot affect the next, and
        // the pulse and trigger columns belong to the channel's type.
        ChannelConfig c = Channels({kTach});
        c.FullScaleVolts[0] = k.fsv;
        // Taken after the full scale is set, so that the comparison after a refusal sees only what
        // ValidateNumber did.
        const ChannelConfig before = c;
        RecordingMessages messages;
        const int result = ValidateNumber(c, 1, k.column, k.value, messages);
        if (k.refusal) {
            // A refusal returns the number of the offending column, and 0 means accepted. This
            // works as a signal because none of the columns validated here is column 0.
            EXPECT_EQ(result, k.column);
            EXPECT_EQ(c, before);
            EXPECT_EQ(messages.texts, std::vector<std::string>{head + k.refusal});
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(messages.texts.empty());
            // Exact equality is fine whether the field is a float or a double, because the
            // accepted values are whole numbers of modest size or 2.5, which both hold exactly.
            EXPECT_EQ(Stored(c, k.column), k.value);
        }
    }
}

TEST(ChannelTableEdits, TypeChangeResetsTheRowAndBlanksTheTachColumns) {
    ChannelConfig c = Channels({kTach, kAccelerometer});
    // Neither value is a default of either type, so both must be gone if the type change really
    // resets the row.
    c.MinValue[0] = 9;
    c.MountAngle[0] = 30;
    RecordingMessages messages;
    ChannelTable table(c, messages);
    // The tach columns must show something first, or finding them blank after the change would
    // prove nothing.
    ASSERT_EQ(table.CellText(1, kColRotation), "CCW");

    // The position in the type list is the type code itself, so kAccelerometer can be passed as
    // the entry to choose.
    ASSERT_TRUE(table.CommitList(1, kColType, kAccelerometer));
    EXPECT_EQ(c.ChannelName[0].Trimmed(), "Acceleration  1");
    EXPECT_EQ(c.MinValue[0], 0);
    EXPECT_EQ(c.MaxValue[0], 5);
    EXPECT_EQ(c.Units[0], "g's");
    EXPECT_EQ(c.Integration[0], 2);
    // Relies on the four tach columns lying next to each other, from the rotation to the trigger
    // voltage.
    for (int column = kColRotation; column <= kColTrigVolts; ++column) {
        EXPECT_EQ(table.CellText(1, column), "") << column;
    }
    EXPECT_EQ(table.CellText(1, kColType), "Acceleration");
    EXPECT_EQ(table.CellText(1, kColAngle), "  000");

    // Choosing the same type again keeps the row's own values.
    c.MinValue[0] = 4;
    ASSERT_TRUE(table.CommitList(1, kColType, kAccelerometer));
    EXPECT_EQ(c.MinValue[0], 4);
}

// CommitText returns false in two situations: a value refused by validation, which also produces a
// message, and a cell that takes no text, which stays silent.
TEST(ChannelTableEdits, RefusedTextKeepsTheCellAndValue) {
    ChannelConfig c = Channels({kTach, kAccelerometer});
    RecordingMessages messages;
    ChannelTable table(c, messages);
    EXPECT_FALSE(table.CommitText(2, kColSensitivity, "0"));
    EXPECT_EQ(table.CellText(2, kColSensitivity), "100.0");
    EXPECT_EQ(c.EuPerVolt[1], 100);
    EXPECT_EQ(messages.texts.size(), 1u);

    // The leading number counts; text without one is 0.
    EXPECT_TRUE(table.CommitText(2, kColAngle, "90 deg"));
    EXPECT_EQ(table.CellText(2, kColAngle), "  090");
    EXPECT_TRUE(table.CommitText(2, kColMin, "abc"));
    EXPECT_EQ(c.MinValue[1], 0);

    // Names are cut to sixteen characters.
    EXPECT_TRUE(table.CommitText(2, kColName, "Outboard bearing vertical"));
    EXPECT_EQ(c.ChannelName[1].Utf8(), "Outboard bearing");

    // Cells that take no text store nothing.
    EXPECT_FALSE(table.CommitText(2, kColPulsesPerRev, "3"));
    EXPECT_FALSE(table.CommitText(3, kColName, "x"));
    // Still the one message from the refused sensitivity. The tach column on an accelerometer and
    // the name of an Unused row were turned down without another.
    EXPECT_EQ(messages.texts.size(), 1u);
}

// A number too large for a double is no Min or Max of 0, and no sensitivity of 0 either: it is
// refused as no number, and the stored value stays.
TEST(ChannelTableEdits, ANumberBeyondADoubleIsRefusedAsNoNumber) {
    ChannelConfig c = Channels({kTach, kAccelerometer});
    // Values other than 0, so that an overflow wrongly read as 0 would change them and be noticed.
    c.MinValue[1] = 1;
    c.MaxValue[1] = 10;
    const ChannelConfig before = c;
    RecordingMessages messages;
    ChannelTable table(c, messages);
    for (int column : {kColMin, kColMax, kColSensitivity}) {
        for (const char* typed : {"1e999", "-2.5E+400"}) {
            SCOPED_TRACE(::testing::Message() << "column " << column << " " << typed);
            // Without this the list would grow from pass to pass and the comparison with a single
            // message would fail from the second one on.
            messages.texts.clear();
            EXPECT_FALSE(table.CommitText(2, column, typed));
            EXPECT_EQ(messages.texts, std::vector<std::string>{
                                          "Invalid Value Entered. \nThe value is not a number."});
        }
    }
    // One comparison covers the six refused attempts together, since none of them may have touched
    // any field.
    EXPECT_EQ(c, before);
    EXPECT_EQ(table.CellText(2, kColMax), "10.00");
    // A number too small to hold is 0 indeed.
    EXPECT_TRUE(table.CommitText(2, kColMin, "1e-999"));
    EXPECT_EQ(c.MinValue[1], 0);
}

// A list opens on the entry that matches the stored value and falls back to its first entry when
// nothing matches, as with the unknown unit and the integration the type does not offer.
TEST(ChannelTableEdits, ListsOpenOnTheStoredValue) {
    ChannelConfig c = Channels({kVelocity, kTach});
    c.FullScaleVolts[0] = 5;
    c.Units[0] = "mmps";
    EXPECT_EQ(ListPosition(c, 1, kColFsv), 8);  // "5.00"
    EXPECT_EQ(ListPosition(c, 1, kColUnits), 1);
    c.Units[0] = "furlongs";
    EXPECT_EQ(ListPosition(c, 1, kColUnits), 0);
    c.Integration[0] = 2;  // a velocity pickup offers no double integration
    EXPECT_EQ(ListPosition(c, 1, kColIntegration), 0);
    EXPECT_EQ(ListPosition(c, 2, kColType), kTach);

    RecordingMessages messages;
    ChannelTable table(c, messages);
    ASSERT_TRUE(table.CommitList(1, kColFsv, 0));
    EXPECT_EQ(c.FullScaleVolts[0], 0.01);
    // The cell shows the stored number in the table's own format, so the text differs from the
    // "0.01" that the list offers.
    EXPECT_EQ(table.CellText(1, kColFsv), ".0100");
    // A velocity pickup offers only None and Single, at positions 0 and 1, so position 2 is out of
    // range and is refused.
    EXPECT_FALSE(table.CommitList(1, kColIntegration, 2));
}

// The sound and recording analyzers take whatever full scale the interface has, typed; the vendor
// analyzer keeps its list of ranges.
TEST(ChannelTableEdits, AnyPositiveFullScaleIsTypedForTheStreamAnalyzers) {
    ChannelConfig c = Channels({kTach, kAccelerometer});
    RecordingMessages messages;
    ChannelTable table(c, messages);
    EXPECT_EQ(table.EditorKind(kColFsv), CellEditorKind::List);
    EXPECT_FALSE(table.CommitText(2, kColFsv, "1.228"));  // the vendor analyzer's list only
    EXPECT_EQ(c.FullScaleVolts[1], 20);

    table.AcceptAnyFullScale(true);
    EXPECT_EQ(table.EditorKind(kColFsv), CellEditorKind::Text);
    // The switch works both ways: once full scale is typed, a choice from the list is no longer
    // accepted for it.
    EXPECT_FALSE(table.CommitList(2, kColFsv, 0));
    struct Case {
        const char* typed;
        bool stored;
        double volts;  // what the channel holds afterwards
    };
    const Case cases[] = {
        {"1.228", true, 1.228}, {"3.1", true, 3.1},  {"7.75 V", true, 7.75},
        {"0", false, 7.75},     {"-2", false, 7.75}, {"volts", false, 7.75},
        {"1e999", false, 7.75}, {"25", true, 25},    {"0.0005", true, 0.0005},
    };
    // The order of the cases matters, because they share one channel. The refused ones expect the
    // 7.75 that the third case left behind, so moving them would change the volts they must find.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        messages.texts.clear();
        EXPECT_EQ(table.CommitText(2, kColFsv, k.typed), k.stored);
        EXPECT_EQ(c.FullScaleVolts[1], k.volts);
        EXPECT_EQ(messages.texts.size(), k.stored ? 0u : 1u);
    }
    // The cases end on 0.0005, so a known value is typed again before the cell text is checked.
    table.CommitText(2, kColFsv, "1.228");
    EXPECT_EQ(table.CellText(2, kColFsv), "1.228");
    messages.texts.clear();
    table.CommitText(2, kColFsv, "0");
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Invalid Value Entered. \nFull Scale Volts > 0"});
    // The trigger level's limits follow the typed full scale.
    EXPECT_TRUE(table.CommitText(1, kColFsv, "1.228"));
    EXPECT_FALSE(table.CommitText(1, kColTrigVolts, "1.3"));
    // With 1.228 V full scale the trigger may lie between -1.228 and 1.228, so 1.3 was refused
    // above and 1.2 is stored. At the former 20 V both would have fitted.
    EXPECT_TRUE(table.CommitText(1, kColTrigVolts, "1.2"));
}

// A number typed into the vendor analyzer's full-scale list picks the entry of that value; a
// beginning no value fits yet picks the first entry it begins.
TEST(ChannelListKeys, ANumberTypedIntoTheFullScaleListPicksItsValue) {
    const struct {
        const char* typed;
        const char* entry;
    } cases[] = {{"2", "2.00"}, {"20", "20.0"},  {"25", "25.0"},   {"2.", "2.00"}, {".5", "0.50"},
                 {"0", "0.01"}, {"0.0", "0.01"}, {"0.05", "0.05"}, {"15", "15.0"}, {"1", "1.00"}};
    for (const auto& c : cases) {
        const int entry = FsvEntryTyped(c.typed);
        // Stops the test at a -1, which would otherwise be turned into a huge index on the next
        // line.
        ASSERT_GE(entry, 0) << c.typed;
        EXPECT_EQ(FsvChoices[std::size_t(entry)], c.entry) << c.typed;
    }
    EXPECT_EQ(FsvEntryTyped("3"), -1);  // no range of 3 V: the list stays where it was
    EXPECT_EQ(FsvEntryTyped(""), -1);
}

// The second argument chooses the direction, true being backwards. Wrapping goes between the
// trigger voltage and the type, so the channel number, which cannot be edited, is never landed on.
TEST(ChannelListKeys, MoveAlongTheRowAndWrap) {
    EXPECT_EQ(ColumnAfterListKey(kColType, false), kColName);
    EXPECT_EQ(ColumnAfterListKey(kColTrigDir, false), kColTrigVolts);
    EXPECT_EQ(ColumnAfterListKey(kColTrigVolts, false), kColType);
    EXPECT_EQ(ColumnAfterListKey(kColType, true), kColTrigVolts);
    EXPECT_EQ(ColumnAfterListKey(kColUnits, true), kColMax);
}

// Fills start from the current cell and pass over rows that do not qualify instead of stopping
// there: the angle gets past the tach on 2 and the Unused row on 4 to reach channel 5.
TEST(ChannelTableFill, DownSkipsTachAndUnusedRows) {
    // 1 accel, 2 tach, 3 velocity, 4 unused, 5 accel, 6..8 unused.
    ChannelConfig c = Channels({kAccelerometer, kTach, kVelocity, kUnused, kAccelerometer});
    RecordingMessages messages;
    ChannelTable table(c, messages);
    ASSERT_TRUE(table.CommitText(1, kColAngle, "30"));
    table.SetCurrentCell(1, kColAngle);
    table.FillDown();
    EXPECT_EQ(c.MountAngle[1], 0);  // tach
    EXPECT_EQ(c.MountAngle[2], 30);
    EXPECT_EQ(c.MountAngle[3], 0);  // unused
    EXPECT_EQ(c.MountAngle[4], 30);
    EXPECT_EQ(table.CellText(3, kColAngle), "  030");
    EXPECT_EQ(table.CellText(2, kColAngle), "  000");
    EXPECT_EQ(table.CellText(4, kColAngle), "");

    // Units and integration go only to channels of the same type.
    ASSERT_TRUE(table.CommitList(1, kColIntegration, 1));
    table.SetCurrentCell(1, kColIntegration);
    table.FillDown();
    EXPECT_EQ(c.Integration[2], 1);  // velocity default, untouched
    // Channel 5 is an accelerometer like channel 1, so its default of 2 (Double) is replaced by
    // the 1 (Single) just chosen.
    EXPECT_EQ(c.Integration[4], 1);
    EXPECT_EQ(table.CellText(5, kColIntegration), "Single");

    // Fill Up from the last accelerometer reaches channel 3 but not the tach above it.
    ASSERT_TRUE(table.CommitText(5, kColGap, "2.5"));
    table.SetCurrentCell(5, kColGap);
    table.FillUp();
    EXPECT_EQ(c.GapVolts[2], 2.5);
    EXPECT_EQ(c.GapVolts[1], 0);
    // The tach on channel 2 is skipped, not treated as the end, so the gap of 2.5 still reaches
    // channel 1.
    EXPECT_EQ(c.GapVolts[0], 2.5);
}

// Unlike choosing a type from the list, filling the type down does not apply the new type's
// defaults. The former velocity channel becomes an accelerometer that keeps its maximum of 7 and
// its "ips".
TEST(ChannelTableFill, TypeFillCopiesTheCodeAloneAndTheRowShowsIt) {
    ChannelConfig c = Channels({kAccelerometer, kVelocity});
    c.MaxValue[1] = 7;
    RecordingMessages messages;
    ChannelTable table(c, messages);
    table.SetCurrentCell(1, kColType);
    table.FillDown();
    EXPECT_EQ(c.ChannelType[1], kAccelerometer);
    EXPECT_EQ(c.MaxValue[1], 7);
    EXPECT_EQ(c.Units[1], "ips");
    EXPECT_EQ(table.CellText(2, kColType), "Acceleration");
    // Channel 3 was Unused and stays so: a type fill does not bring unused rows into use.
    EXPECT_EQ(c.ChannelType[2], kUnused);
}

TEST(ChannelTableFill, ATachColumnNeverSpreadsToResponseRows) {
    ChannelConfig c = Channels({kTach, kAccelerometer});
    RecordingMessages messages;
    ChannelTable table(c, messages);
    ASSERT_TRUE(table.CommitText(1, kColPulsesPerRev, "4"));
    table.SetCurrentCell(1, kColPulsesPerRev);
    table.FillDown();
    // The stored default is checked as well as the blank cell, because a value spread into the
    // field would not be visible in the row.
    EXPECT_EQ(c.PulsesPerRev[1], 1.0f);
    EXPECT_EQ(table.CellText(2, kColPulsesPerRev), "");
}

TEST(ChannelTableCopy, PasteCopiesEveryFieldOfTheChannel) {
    ChannelConfig c = Channels({kTach, kXProbe, kAccelerometer});
    c.GapVolts[1] = 8;
    c.RunoutAmplitude[1] = 0.3;
    c.ChannelName[1].Assign("Shaft X");
    RecordingMessages messages;
    ChannelTable table(c, messages);
    EXPECT_FALSE(table.PasteAvailable());
    // Copy and paste work on the row of the current cell and ignore its column, which is why two
    // different columns are chosen here.
    table.SetCurrentCell(2, kColGap);
    table.CopyChannel();
    EXPECT_TRUE(table.PasteAvailable());
    table.SetCurrentCell(3, kColName);
    table.PasteChannel();
    EXPECT_EQ(c.ChannelName[2], c.ChannelName[1]);
    // The type is copied along with the rest, so the accelerometer turns into an X probe.
    EXPECT_EQ(c.ChannelType[2], kXProbe);
    EXPECT_EQ(c.GapVolts[2], 8);
    EXPECT_EQ(c.RunoutAmplitude[2], 0.3);
    EXPECT_EQ(c.MountAngle[2], 45);
    EXPECT_EQ(c.EuPerVolt[2], 200);
    EXPECT_EQ(c.Units[2], "mils");
    // Starts at 1 to leave out the channel number, the one column that must differ between the two
    // rows.
    for (int column = 1; column < kChannelColumns; ++column) {
        EXPECT_EQ(table.CellText(3, column), table.CellText(2, column)) << column;
    }

    // Pasting onto the copied channel itself changes nothing.
    table.SetCurrentCell(2, kColName);
    // Taken after the first paste, so that only the paste of channel 2 onto itself is measured.
    const ChannelConfig before = c;
    table.PasteChannel();
    EXPECT_EQ(c, before);
}

}  // namespace
}  // namespace veltrim
