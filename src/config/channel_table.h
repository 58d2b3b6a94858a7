#pragma once

// The rules of the channel table on the configuration dialog's "Input Channels" tab: what each
// cell shows, which editor a cell takes, what an edit may store, and the Edit menu's copy and fill.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/records.h"

namespace veltrim {

inline constexpr int kChannelColumns = 18;

// The table's columns; column 0 holds the channel number.
enum ChannelColumn : int {
    kColNumber = 0,
    kColType,
    kColName,
    kColMin,
    kColMax,
    kColUnits,
    kColFsv,
    kColSensitivity,  // mV/EU while the dialog is open
    kColIntegration,
    kColIntUnits,
    kColAngle,
    kColGap,
    kColRunoutAmplitude,
    kColRunoutPhase,
    kColRotation,
    kColPulsesPerRev,
    kColTrigDir,
    kColTrigVolts,
};

inline constexpr std::array<std::string_view, kChannelColumns> ChannelHeaders{
    "NO.",      "Type",     "Name",        "Min  ",     "Max  ",     "Units",
    "FSV  ",    "mV/EU  ",  "Integration", "Int/Units", "Angle  ",   "GapVolt  ",
    "1xA Ref ", "1xP Ref ", "Rotation ",   "Trig/Rev ", "Trig Dir ", "Trig Volt "};

inline constexpr std::array<std::string_view, 7> TypeNames{
    "Acceleration", "Velocity", "X Displace", "Y Displace", "Z Displace", "Tach", "Unused"};
inline constexpr std::array<std::string_view, 3> IntegrationNames{"None", "Single", "Double"};
inline constexpr std::array<std::string_view, 4> IntUnitNames{"g's->ips->mils", "g's->mmps->micr",
                                                              "g's->ips->in", "g's->mmps->mm"};
inline constexpr std::array<std::string_view, 2> RotationNames{"CCW", "CW"};
inline constexpr std::array<std::string_view, 2> SlopeNames{"Neg", "Pos"};
inline constexpr std::array<std::string_view, 13> FsvChoices{"0.01", "0.02", "0.05", "0.10", "0.20",
                                                             "0.50", "1.00", "2.00", "5.00", "10.0",
                                                             "15.0", "20.0", "25.0"};

using ChannelRowTexts = std::array<std::string, kChannelColumns>;

// The texts of channel `ch`'s row (1..8): the number, the type, and the values its type shows;
// an Unused row shows only its number and type, a response row leaves the tach columns blank.
ChannelRowTexts FillChannelRow(const ChannelConfig& channels, int ch);

// The units a channel of `type` may carry, the first being its default; empty for Unused.
std::vector<std::string> UnitChoices(int16_t type);
// The integrations a channel of `type` offers: accelerometers up to double, velocity pickups
// up to single; no other type integrates.
std::vector<std::string> IntegrationChoices(int16_t type);

enum class CellEditorKind { None, List, Text };
CellEditorKind EditorKindOf(int column);
// Whether the cell of channel `ch`, `column` opens its editor: tach columns only on the tach,
// Integration only on accelerometers and velocity pickups, nothing but the type on Unused rows.
bool CellEditable(const ChannelConfig& channels, int ch, int column);

// The entries of a list column's editor for channel `ch`, and the one it opens on: the stored
// code, the stored unit or the stored full-scale voltage, else the first.
std::vector<std::string> ListEntries(const ChannelConfig& channels, int ch, int column);
int ListPosition(const ChannelConfig& channels, int ch, int column);

// The vendor analyzer's full-scale list as a number is typed into it ("2", "20", ".5"): the entry
// of that value, else the first entry the text begins, else -1. Several entries begin with "2",
// and the list's own letter search would step from "20.0" to "25.0" on a typed "2".
int FsvEntryTyped(std::string_view typed);

// Where Enter or Tab in a list editor moves along the row, wrapping at both ends.
int ColumnAfterListKey(int column, bool backwards);

// Resets channel `ch` to the defaults of its type; its units become the type's first choice.
void SetChannelDefaults(ChannelConfig& channels, int ch);

// Stores `value` typed into a numeric column of channel `ch` when it lies within the column's
// limits. Returns 0 when stored, else `column` after telling the operator why.
int ValidateNumber(ChannelConfig& channels, int ch, int column, double value,
                   MessageSink& messages);

inline constexpr std::string_view kFullScaleLimit = "Full Scale Volts > 0";

// The channel table as the operator edits it: the working copy's channels, the texts its cells
// show, the current cell and the channel held by Copy Channel.
class ChannelTable {
  public:
    ChannelTable(ChannelConfig& channels, MessageSink& messages);

    const std::string& CellText(int ch, int column) const { return texts_[ch - 1][column]; }
    const ChannelConfig& Channels() const { return channels_; }

    int CurrentRow() const { return currentRow_; }
    int CurrentColumn() const { return currentColumn_; }
    void SetCurrentCell(int ch, int column);

    // Stores a list editor's choice, or the text typed into a text cell; false when refused,
    // in which case the cell keeps its text. A changed type resets the row to its defaults.
    bool CommitList(int ch, int column, int position);
    bool CommitText(int ch, int column, std::string_view typed);

    // Channel `ch` of the working copy was changed from outside the table (Set from signal):
    // its row shows it again.
    void ChannelChanged(int ch) { Refill(ch); }
    // The sound and recording analyzers scale a sample at full scale to whatever volts the
    // interface has, so their full scale is typed as any positive number; the vendor analyzer's
    // inputs have fixed ranges, chosen from FsvChoices.
    void AcceptAnyFullScale(bool any) { anyFullScale_ = any; }
    bool AcceptsAnyFullScale() const { return anyFullScale_; }
    // The editor a cell of `column` takes while the table accepts what it accepts now.
    CellEditorKind EditorKind(int column) const;
    // Stores a measured value (a calibration's sensitivity or full scale) in a numeric column
    // under the limits a typed one meets; false, after saying why, when refused.
    bool StoreMeasured(int ch, int column, double value);

    // The Edit menu, on the current cell.
    void SetDefaults();
    void CopyChannel() { copySource_ = currentRow_; }
    bool PasteAvailable() const { return copySource_ != 0; }
    void PasteChannel();
    void FillDown() { Fill(+1); }
    void FillUp() { Fill(-1); }

  private:
    void Refill(int ch) { texts_[ch - 1] = FillChannelRow(channels_, ch); }
    void Fill(int step);
    bool ReceivesFill(int target, int column) const;
    void CopyField(int from, int to, int column);

    ChannelConfig& channels_;
    MessageSink& messages_;
    std::array<ChannelRowTexts, kChannels> texts_;
    int currentRow_ = 1;
    int currentColumn_ = kColType;
    int copySource_ = 0;
    bool anyFullScale_ = false;
};

}  // namespace veltrim
