/*
 * Keeps the channel table's texts in step with the channel configuration. The free functions hold
 * the rules: which cells a type shows and opens, what a list offers, which numbers pass and what a
 * new type resets. ChannelTable applies them: an edit is checked, stored in channels_, and its
 * text in texts_ is rebuilt from the stored value, so a refused entry changes neither. Defaults,
 * paste and fill work on the current cell or row. The channel type governs the rest of the row, so
 * a changed type refills all of it.
 */
#include "config/channel_table.h"

#include <cmath>
#include <limits>

#include "core/codepage.h"
#include "core/number_format.h"
#include "core/number_parse.h"

namespace veltrim {
namespace {

constexpr int kTachColumnFirst = kColRotation;
constexpr double kMaxPulsesPerRev = 10000;

// Text for a stored code, or an empty one when the code lies outside the names, so a bad code
// leaves the cell blank instead of reading past the array.
template <std::size_t N>
std::string NameAt(const std::array<std::string_view, N>& names, int code) {
    return code >= 0 && code < int(N) ? std::string(names[code]) : std::string();
}

template <std::size_t N>
std::vector<std::string> Entries(const std::array<std::string_view, N>& names) {
    return {names.begin(), names.end()};
}

// A column's text for channel `ch` as the table shows it, whatever the row's type.
std::string ValueText(const ChannelConfig& c, int ch, int column) {
    const std::size_t i = std::size_t(ch - 1);
    switch (column) {
        case kColNumber:
            return FormatPattern(ch, "##");
        case kColType:
            return NameAt(TypeNames, c.ChannelType[i]);
        case kColName:
            return c.ChannelName[i].Trimmed();
        case kColMin:
            return FormatValue(c.MinValue[i]);
        case kColMax:
            return FormatValue(c.MaxValue[i]);
        case kColUnits:
            return Cp1252ToUtf8(c.Units[i]);
        case kColFsv:
            return FormatValue(c.FullScaleVolts[i]);
        case kColSensitivity:
            return FormatValue(c.EuPerVolt[i]);
        case kColIntegration:
            return NameAt(IntegrationNames, c.Integration[i]);
        case kColIntUnits:
            return NameAt(IntUnitNames, c.IntegrationUnits[i]);
        case kColAngle:
            return FormatAngle(c.MountAngle[i]);
        case kColGap:
            return FormatValue(c.GapVolts[i]);
        case kColRunoutAmplitude:
            return FormatValue(c.RunoutAmplitude[i]);
        case kColRunoutPhase:
            return FormatAngle(c.RunoutPhase[i]);
        case kColRotation:
            return NameAt(RotationNames, c.Rotation[i]);
        // One number format for the count, so a fractional count is never shown rounded.
        case kColPulsesPerRev:
            return FormatValue(c.PulsesPerRev[i]);
        case kColTrigDir:
            return NameAt(SlopeNames, c.TriggerSlope[i]);
        case kColTrigVolts:
            return FormatValue(c.TriggerVolts[i]);
        default:
            return {};
    }
}

// Starting values that depend on the type; the other fields, such as full scale and trigger volts,
// get one common start in SetChannelDefaults.
struct TypeDefaults {
    std::string_view name;  // empty: the name is kept
    double angle;
    int16_t integration;
    double max;
    double millivoltsPerUnit;
};

// The row order must follow the channel type codes, because SetChannelDefaults uses the code as
// index. Each integration code must also be one IntegrationChoices offers where the type has a
// choice: 2 for acceleration, 1 for velocity.
constexpr std::array<TypeDefaults, 7> kDefaults{{
    {"Acceleration ", 0, 2, 5, 100},
    {"Velocity ", 0, 1, 5, 100},
    {"X Probe ", 45, 0, 5, 200},
    {"Y Probe ", 315, 0, 5, 200},
    {"Z Probe ", 0, 0, 5, 200},
    {"Tach ", 0, 0, 5000, 1000},
    {"", 0, 0, 1, 1000},
}};

std::string Refusal(std::string_view limit) {
    std::string text = "Invalid Value Entered. ";
    if (!limit.empty()) text += "\n" + std::string(limit);
    return text;
}

}  // namespace

// Cells the type does not use stay empty: an unused channel shows number and type only, a tach
// runs on to the trigger volts, and other types stop before the rotation column. The loop relies
// on consecutive column numbers.
ChannelRowTexts FillChannelRow(const ChannelConfig& channels, int ch) {
    ChannelRowTexts row;
    row[kColNumber] = ValueText(channels, ch, kColNumber);
    row[kColType] = ValueText(channels, ch, kColType);
    const int16_t type = channels.ChannelType[std::size_t(ch - 1)];
    if (type == kUnused) return row;
    const int last = type == kTach ? kColTrigVolts : kTachColumnFirst - 1;
    for (int column = kColName; column <= last; ++column) {
        row[column] = ValueText(channels, ch, column);
    }
    return row;
}

// The first entry doubles as the default unit that SetChannelDefaults stores, so reordering a list
// changes what a channel starts with. A type without units gets an empty list.
std::vector<std::string> UnitChoices(int16_t type) {
    switch (type) {
        case kAccelerometer:
            return {"g's"};
        case kVelocity:
            return {"ips", "mmps"};
        case kXProbe:
        case kYProbe:
        case kZProbe:
            return {"mils", "microns"};
        case kTach:
            return {"RPM"};
        default:
            return {};
    }
}

// Velocity gets the first two names only. They must stay the start of IntegrationNames, because
// CommitList stores the list position as the code and ValueText looks that code up in the full
// array.
std::vector<std::string> IntegrationChoices(int16_t type) {
    if (type == kAccelerometer) return Entries(IntegrationNames);
    if (type == kVelocity)
        return {std::string(IntegrationNames[0]), std::string(IntegrationNames[1])};
    return {};
}

CellEditorKind EditorKindOf(int column) {
    switch (column) {
        case kColType:
        case kColUnits:
        case kColFsv:
        case kColIntegration:
        case kColIntUnits:
        case kColRotation:
        case kColTrigDir:
            return CellEditorKind::List;
        case kColNumber:
            return CellEditorKind::None;
        default:
            return column > 0 && column < kChannelColumns ? CellEditorKind::Text
                                                          : CellEditorKind::None;
    }
}

// The range test comes first, since the type lookup indexes with ch - 1. The type cell stays open
// on an unused channel, as that is how it is put to use; rotation and the columns after it need a
// tach.
bool CellEditable(const ChannelConfig& channels, int ch, int column) {
    if (ch < 1 || ch > kChannels || EditorKindOf(column) == CellEditorKind::None) return false;
    const int16_t type = channels.ChannelType[std::size_t(ch - 1)];
    if (column == kColType) return true;
    if (type == kUnused) return false;
    if (column >= kTachColumnFirst) return type == kTach;
    if (column == kColIntegration) return type == kAccelerometer || type == kVelocity;
    return true;
}

// Except for units and full scale, an entry's position is the code the configuration stores, so
// these lists must keep the order of their name arrays.
std::vector<std::string> ListEntries(const ChannelConfig& channels, int ch, int column) {
    const int16_t type = channels.ChannelType[std::size_t(ch - 1)];
    switch (column) {
        case kColType:
            return Entries(TypeNames);
        case kColUnits:
            return UnitChoices(type);
        case kColFsv:
            return Entries(FsvChoices);
        case kColIntegration:
            return IntegrationChoices(type);
        case kColIntUnits:
            return Entries(IntUnitNames);
        case kColRotation:
            return Entries(RotationNames);
        case kColTrigDir:
            return Entries(SlopeNames);
        default:
            return {};
    }
}

// Finds the entry to preselect. Units are compared as UTF-8 and full scales as numbers, whatever
// their spelling; other columns compare the shown text. A stored value that matches nothing gives
// 0.
int ListPosition(const ChannelConfig& channels, int ch, int column) {
    const std::size_t i = std::size_t(ch - 1);
    const std::vector<std::string> entries = ListEntries(channels, ch, column);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const bool shown = column == kColUnits ? entries[k] == Cp1252ToUtf8(channels.Units[i])
                           : column == kColFsv
                               ? LeadingNumber(entries[k]) == channels.FullScaleVolts[i]
                               : ValueText(channels, ch, column) == entries[k];
        if (shown) return int(k);
    }
    return 0;
}

// Finds the full-scale entry for what was typed, or -1. Numbers are compared over the whole list
// before prefixes, so a complete number wins over an earlier entry that merely begins with the
// same digits.
int FsvEntryTyped(std::string_view typed) {
    if (typed.empty()) return -1;
    if (const std::optional<double> value = ParseNumber(typed)) {
        for (std::size_t k = 0; k < FsvChoices.size(); ++k) {
            if (LeadingNumber(FsvChoices[k]) == *value) return int(k);
        }
    }
    for (std::size_t k = 0; k < FsvChoices.size(); ++k) {
        if (FsvChoices[k].starts_with(typed)) return int(k);
    }
    return -1;
}

// Wraps round without stopping on the number column: forwards from the last column leads to the
// type, and backwards from the type leads to the last.
int ColumnAfterListKey(int column, bool backwards) {
    if (backwards) return column > kColType ? column - 1 : kChannelColumns - 1;
    return column < kChannelColumns - 1 ? column + 1 : kColType;
}

// Resets the channel's fields by its type, which is left alone. An X probe, for example, starts at
// 45 degrees, 200 mV per unit, a range of 0 to 5, a full scale of 20 V and mils.
void SetChannelDefaults(ChannelConfig& c, int ch) {
    const std::size_t i = std::size_t(ch - 1);
    const int16_t type = c.ChannelType[i];
    // A code outside the known types, such as -1, falls back to the unused row instead of indexing
    // out of bounds.
    const TypeDefaults& d =
        kDefaults[type >= 0 && type < kUnused ? std::size_t(type) : std::size_t(kUnused)];
    if (!d.name.empty()) c.ChannelName[i].Assign(std::string(d.name) + Str(ch));
    c.MountAngle[i] = d.angle;
    c.Integration[i] = d.integration;
    c.MaxValue[i] = d.max;
    c.EuPerVolt[i] = d.millivoltsPerUnit;
    c.FullScaleVolts[i] = 20;
    c.GapVolts[i] = 0;
    c.RunoutAmplitude[i] = 0;
    c.RunoutPhase[i] = 0;
    c.IntegrationUnits[i] = 0;
    c.MinValue[i] = 0;
    c.PulsesPerRev[i] = 1;
    c.Rotation[i] = 0;
    c.TriggerSlope[i] = 0;
    c.TriggerVolts[i] = -1;
    const std::vector<std::string> units = UnitChoices(type);
    c.Units[i] = units.empty() ? std::string() : Utf8ToCp1252(units.front());
}

// Stores a number in its field when it passes the column's rule and returns 0. Otherwise it shows
// the refusal and returns the column, leaving the field as it was; a column that holds no number
// is turned away without a message.
int ValidateNumber(ChannelConfig& c, int ch, int column, double v, MessageSink& messages) {
    const std::size_t i = std::size_t(ch - 1);
    // Gap and trigger volts are held to the full scale stored at this moment: with 20 V, a trigger
    // of -20 to 20 passes and a gap of 0 to 20.
    const double fsv = c.FullScaleVolts[i];
    auto refuse = [&](std::string_view limit) {
        messages.Show(Refusal(limit));
        return column;
    };
    // Needed ahead of the range tests: for a NaN both v < 0 and v > 360 are false, so it would
    // pass as an angle.
    if (!std::isfinite(v)) return refuse(kNotANumberMessage);
    switch (column) {
        case kColMin:
            c.MinValue[i] = v;
            break;
        case kColMax:
            c.MaxValue[i] = v;
            break;
        case kColFsv:
            // Typed only where any full scale is accepted; a sample at full scale is these
            // volts, so nothing but a positive number scales a reading.
            if (v <= 0) return refuse(kFullScaleLimit);
            c.FullScaleVolts[i] = v;
            break;
        case kColSensitivity:
            // Save turns mV/EU into 1000 / value: zero would scale every reading to infinity.
            // A negative sensitivity is an inverted sensor and stays allowed.
            if (v == 0) return refuse("mV/EU <> 0");
            c.EuPerVolt[i] = v;
            break;
        case kColAngle:
            if (v < 0 || v > 360) return refuse("0. < Angle <  360.");
            c.MountAngle[i] = v;
            break;
        case kColGap:
            // Two decimals where the full scale has them, so 0.01 V is not named as ".0".
            if (v < 0 || v > fsv)
                return refuse("0. < Gap Voltage <  " + FormatPattern(fsv, "#0.0#"));
            c.GapVolts[i] = v;
            break;
        case kColRunoutAmplitude:
            c.RunoutAmplitude[i] = v;
            break;
        case kColRunoutPhase:
            if (v < 0 || v > 360) return refuse("0. < Angle <  360.");
            c.RunoutPhase[i] = v;
            break;
        case kColPulsesPerRev:
            // Fractional counts pass: 1.5 is stored, while 0.5 is refused.
            if (v < 1 || v > kMaxPulsesPerRev) return refuse("1 < Pulses per Rev <  10,000");
            c.PulsesPerRev[i] = float(v);
            break;
        case kColTrigVolts:
            if (v < -fsv || v > fsv) {
                return refuse(FormatValue(-fsv) + " < Trigger Voltage < " + FormatValue(fsv));
            }
            c.TriggerVolts[i] = v;
            break;
        default:
            return column;
    }
    return 0;
}

ChannelTable::ChannelTable(ChannelConfig& channels, MessageSink& messages)
    : channels_(channels), messages_(messages) {
    for (int ch = 1; ch <= kChannels; ++ch) Refill(ch);
}

// Row and column are checked separately, and one out of range keeps its old value: channel 0 with
// column 5 moves the column only. SetDefaults indexes with the row unchecked.
void ChannelTable::SetCurrentCell(int ch, int column) {
    if (ch >= 1 && ch <= kChannels) currentRow_ = ch;
    if (column >= 0 && column < kChannelColumns) currentColumn_ = column;
}

CellEditorKind ChannelTable::EditorKind(int column) const {
    if (column == kColFsv && anyFullScale_) return CellEditorKind::Text;
    return EditorKindOf(column);
}

// Returns false, with nothing changed, when the column has no list now, the type shuts the cell or
// the position lies outside the list. Where any full scale is accepted, that includes the
// full-scale column.
bool ChannelTable::CommitList(int ch, int column, int position) {
    if (EditorKind(column) != CellEditorKind::List || !CellEditable(channels_, ch, column)) {
        return false;
    }
    const std::vector<std::string> entries = ListEntries(channels_, ch, column);
    if (position < 0 || position >= int(entries.size())) return false;
    const std::size_t i = std::size_t(ch - 1);
    switch (column) {
        case kColType:
            // Picking the type already stored keeps the row's values. A different one replaces
            // them with its defaults, since the old units and scaling belong to the old type, and
            // other columns may now show.
            if (channels_.ChannelType[i] != position) {
                channels_.ChannelType[i] = int16_t(position);
                SetChannelDefaults(channels_, ch);
                Refill(ch);
                return true;
            }
            break;
        case kColUnits:
            channels_.Units[i] = Utf8ToCp1252(entries[position]);
            break;
        case kColFsv:
            channels_.FullScaleVolts[i] = LeadingNumber(entries[position]);
            break;
        case kColIntegration:
            channels_.Integration[i] = int16_t(position);
            break;
        case kColIntUnits:
            channels_.IntegrationUnits[i] = int16_t(position);
            break;
        case kColRotation:
            channels_.Rotation[i] = int16_t(position);
            break;
        case kColTrigDir:
            channels_.TriggerSlope[i] = int16_t(position);
            break;
        default:
            return false;
    }
    texts_[i][column] = ValueText(channels_, ch, column);
    return true;
}

bool ChannelTable::CommitText(int ch, int column, std::string_view typed) {
    if (EditorKind(column) != CellEditorKind::Text || !CellEditable(channels_, ch, column)) {
        return false;
    }
    const std::size_t i = std::size_t(ch - 1);
    // A number too large for a double reads as 0, which would pass as a Min or Max of 0 or be
    // refused for the wrong rule.
    const double value = LeadingNumberOverflows(typed) ? std::numeric_limits<double>::infinity()
                                                       : LeadingNumber(typed);
    if (column == kColName) {
        channels_.ChannelName[i].Assign(typed);
    } else if (ValidateNumber(channels_, ch, column, value, messages_) != 0) {
        return false;
    }
    texts_[i][column] = ValueText(channels_, ch, column);
    return true;
}

// Unlike CommitText, this does not ask for a text editor: a measured full scale is stored even
// while its column offers a list. The type rules and limits still hold.
bool ChannelTable::StoreMeasured(int ch, int column, double value) {
    if (!CellEditable(channels_, ch, column)) return false;
    if (ValidateNumber(channels_, ch, column, value, messages_) != 0) return false;
    texts_[std::size_t(ch - 1)][column] = ValueText(channels_, ch, column);
    return true;
}

void ChannelTable::SetDefaults() {
    SetChannelDefaults(channels_, currentRow_);
    Refill(currentRow_);
}

// copySource_ is a channel number, not a snapshot, so the paste takes the source's values as they
// are now. Fields the type hides are copied too.
void ChannelTable::PasteChannel() {
    if (copySource_ < 1 || copySource_ > kChannels || copySource_ == currentRow_) return;
    for (int column = kColType; column < kChannelColumns; ++column) {
        CopyField(copySource_, currentRow_, column);
    }
    Refill(currentRow_);
}

// Tach and unused channels are passed over, even when the type itself is filled. For the
// kind-bound columns the types must be equal: mils filled from an X probe reach other X probes but
// not a Y probe.
bool ChannelTable::ReceivesFill(int target, int column) const {
    const std::size_t t = std::size_t(target - 1);
    const int16_t type = channels_.ChannelType[t];
    if (type == kTach || type == kUnused || !CellEditable(channels_, target, column)) return false;
    // A unit or an integration means something only on a channel of the same kind.
    const bool kindBound =
        column == kColUnits || column == kColIntegration || column == kColIntUnits;
    return !kindBound || type == channels_.ChannelType[std::size_t(currentRow_ - 1)];
}

// The sign of step gives the direction, and it must not be 0, or the loop would not move on. A
// channel that cannot take the value is skipped without ending the fill.
void ChannelTable::Fill(int step) {
    const int column = currentColumn_;
    if (!CellEditable(channels_, currentRow_, column)) return;
    for (int target = currentRow_ + step; target >= 1 && target <= kChannels; target += step) {
        if (!ReceivesFill(target, column)) continue;
        CopyField(currentRow_, target, column);
        texts_[target - 1][column] = texts_[currentRow_ - 1][column];
        // A row given a new type shows what that type shows; its values stay as they were.
        if (column == kColType) Refill(target);
    }
}

// Copies the stored value without checking any rule; the caller must bring texts_ up to date, as
// PasteChannel and Fill do.
void ChannelTable::CopyField(int from, int to, int column) {
    ChannelConfig& c = channels_;
    const std::size_t f = std::size_t(from - 1);
    const std::size_t t = std::size_t(to - 1);
    switch (column) {
        case kColType:
            c.ChannelType[t] = c.ChannelType[f];
            break;
        case kColName:
            c.ChannelName[t] = c.ChannelName[f];
            break;
        case kColMin:
            c.MinValue[t] = c.MinValue[f];
            break;
        case kColMax:
            c.MaxValue[t] = c.MaxValue[f];
            break;
        case kColUnits:
            c.Units[t] = c.Units[f];
            break;
        case kColFsv:
            c.FullScaleVolts[t] = c.FullScaleVolts[f];
            break;
        case kColSensitivity:
            c.EuPerVolt[t] = c.EuPerVolt[f];
            break;
        case kColIntegration:
            c.Integration[t] = c.Integration[f];
            break;
        case kColIntUnits:
            c.IntegrationUnits[t] = c.IntegrationUnits[f];
            break;
        case kColAngle:
            c.MountAngle[t] = c.MountAngle[f];
            break;
        case kColGap:
            c.GapVolts[t] = c.GapVolts[f];
            break;
        case kColRunoutAmplitude:
            c.RunoutAmplitude[t] = c.RunoutAmplitude[f];
            break;
        case kColRunoutPhase:
            c.RunoutPhase[t] = c.RunoutPhase[f];
            break;
        case kColRotation:
            c.Rotation[t] = c.Rotation[f];
            break;
        case kColPulsesPerRev:
            c.PulsesPerRev[t] = c.PulsesPerRev[f];
            break;
        case kColTrigDir:
            c.TriggerSlope[t] = c.TriggerSlope[f];
            break;
        case kColTrigVolts:
            c.TriggerVolts[t] = c.TriggerVolts[f];
            break;
        default:
            break;
    }
}

}  // namespace veltrim
