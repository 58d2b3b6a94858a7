#pragma once

// What a balance weights window shows and stores, without the window: the plane buttons and
// location settings, the rows of the weights grid, the weights read back from it, the effective
// weight, the dial's scale and pointers, the solution texts and the window's number and place.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "balance/balance_calcs.h"
#include "core/global_values.h"
#include "core/window_rect.h"

namespace veltrim {

inline constexpr int kWeightGridAnyRows = kWeightEntries + 1;  // with the header row
inline constexpr int kDialPointers = 13;

struct PlaneButton {
    std::string caption;  // "1".."8"
    std::string tooltip;  // "Balance Plane  1"
    bool enabled = false;
    bool selected = false;
};

// The "Balance Planes" frame of a window.
struct PlaneSettings {
    int plane = 1;
    std::array<PlaneButton, kMaxPlanes> buttons{};
    int locationMode = 0;           // which of "Any Loc." (0) and "Fixed Loc." (1) is selected
    std::string startAngleText;     // "  000"
    std::string locationCountText;  // " 10"
    bool locationBoxesEnabled = false;
};

// The plane window `windowNumber` (1..8) shows and its location settings. Out-of-range values in
// the data are reset first: the window's plane to 1, the plane's location count to 10 and its
// start angle to 0.
PlaneSettings SetupBPlane(GlobalValues& g, int windowNumber);

// A typed location setting of `plane`: box 0 the start angle, box 1 the number of positions.
// An accepted entry is stored; either way `shownText` is what the box shows afterwards (the stored
// value), and `message` is the refusal to show, empty when accepted.
struct LocationBoxResult {
    std::string message;
    std::string shownText;
};
LocationBoxResult ApplyLocationEntry(PlaneLocationConfig& locations, int plane, int box,
                                     std::string_view typed);

// Rows of the weights grid with its header: ten entries in "Any Loc.", one per position in
// "Fixed Loc."; any other mode keeps `currentRows`.
int WeightGridRows(const PlaneLocationConfig& locations, int plane, int currentRows);

using WeightGridRow = std::array<std::string, 3>;  // "NO.", "Weight", "Angle"

// The texts of grid rows 1..rows-1 for `plane`: its ten entries in "Any Loc."; in "Fixed Loc." the
// positions with the weight on each, after the entries on no position are cleared from the data.
std::vector<WeightGridRow> FillWeightGrid(GlobalValues& g, int plane, int rows);

// What a typed weights cell comes to. An accepted entry's `cellText` is the value as it is stored:
// a weight in the shared number format (negative allowed: the same weight half a turn round), an
// angle in whole degrees reduced to 0..359 (-30 is 330). A blank cell is 0. Text that is not one
// number, or a number a 32-bit float cannot hold, is refused with `message`.
struct WeightCellEntry {
    bool accepted = false;
    std::string cellText;
    std::string message;
};
WeightCellEntry WeightCellText(int column, std::string_view typed);

// Stores the weights the grid shows, read back from its texts so each is stored as displayed. In
// "Any Loc." row k is entry k; in "Fixed Loc." the rows carrying a weight are packed into the
// first entries in row order, at most ten. Later entries are cleared.
void ReadGridWeights(PlaneTrialWeights& weights, bool fixedMode,
                     const std::vector<WeightGridRow>& rows);

// `lblEffWt`: "1.000   @   045° ".
std::string EffectiveWeightText(const PlaneTrialWeights& weights);

struct DialPointer {
    double angle = 0;
    bool visible = false;
};
using DialPointers = std::array<DialPointer, kDialPointers>;  // pointer k at index k - 1

// Pointers 1..10 on the entries that carry a weight, 11 on the effective weight; 12 and 13 are
// left as they are.
void ShowWeightPointers(const PlaneTrialWeights& weights, DialPointers& pointers);

// Where the dial's scale starts (a screen angle, degrees clockwise from the top) and its sense.
struct DialScale {
    double zeroAngle = 0;
    bool clockwise = true;
};
// Scale 0 at the tach's mounting angle; the scale grows against the shaft's rotation: clockwise on
// screen for a counter-clockwise shaft (rotation 0), counter-clockwise for a clockwise one (1). Any
// other rotation keeps the sense of `previous`.
DialScale SetupDialScale(const GlobalValues& g, DialScale previous);

// The "Balance Solution" frame of one window.
struct SolutionTexts {
    std::string caption;    // "Trial Balance Solution" or "Trim Balance Solution"
    std::string results;    // lblResults
    std::string influence;  // lblInfCoeff
    std::optional<DialPointer> solution, secondSolution;  // pointers 12 and 13
};

// The solution of `plane` as a window shows it. In "Fixed Loc." the correction is split onto the
// two grid positions around it (`positionTexts`, the grid's angle column), and the split weights
// of the plane are stored in `calcs`.
SolutionTexts ShowResults(const GlobalValues& g, BalanceCalcs& calcs, int plane, bool fixedMode,
                          const std::vector<std::string>& positionTexts);

// The number of a window that opens: the count of open balance weights windows with it.
int OpenBalanceWindow(WindowLayout& layout);
void CloseBalanceWindow(WindowLayout& layout);
// Windows numbered outside 1..8 store nothing.
void SaveBalanceWindowRect(WindowLayout& layout, int windowNumber, const WindowRect& rect);
// The stored parts of window `windowNumber`'s rectangle (none for a number outside 1..8).
StoredRect BalanceWindowRect(const WindowLayout& layout, int windowNumber);

}  // namespace veltrim
