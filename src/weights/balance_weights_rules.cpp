/*
 * Works out what a balance weights window shows from the shared data and writes typed entries
 * back, without touching a widget. SetupBPlane comes first: it repairs the stored plane, position
 * count and start angle, which the grid functions then use unchecked. Grid rows travel as text in
 * both directions, so what is stored or matched is the number the operator sees. ShowResults turns
 * the plane's correction into texts and dial pointers and, for fixed positions, leaves the split
 * pair in the calculations. Planes, windows and channels are counted from 1 and converted on array
 * access.
 */
#include "weights/balance_weights_rules.h"

#include <cmath>
#include <limits>

#include "balance/weight_geometry.h"
#include "balance/weight_text.h"
#include "core/number_format.h"
#include "core/number_parse.h"

namespace veltrim {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Needs a number of at least 1: 0 would wrap to the largest size_t. Window and tach channel
// numbers are range-checked before they get here.
std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

// Guards the per-window arrays of the layout. A window outside the range still works, but shows
// plane 1 and has no stored place.
bool ValidWindow(int windowNumber) {
    return windowNumber >= 1 && windowNumber <= kMaxBalanceWindows;
}

std::string RowNumber(int row) { return FormatPattern(row, "##"); }

// The angle of fixed position k (1-based) as the grid shows it.
std::string PositionText(float startAngle, int32_t locationCount, int k) {
    // With start 10, 8 positions and k 3 this is 10 + 2 * 45 = 100.
    return FormatAngle(static_cast<float>(startAngle + (k - 1) * 360.0 / locationCount));
}

}  // namespace

// Changes the data as well as reading it, because the repairs go through references into the
// stored values.
PlaneSettings SetupBPlane(GlobalValues& g, int windowNumber) {
    PlaneSettings shown;
    int plane = 1;
    if (ValidWindow(windowNumber)) {
        int16_t& stored = g.Layout.BalancePlane[Index(windowNumber)];
        if (stored < 1) stored = 1;
        // A plane beyond the present count falls back to 1, not to the last plane: 5 of 3 becomes
        // 1. The result is stored, so the layout agrees with the window.
        plane = stored > g.Log.PlaneCount ? 1 : stored;
        stored = static_cast<int16_t>(plane);
    }
    shown.plane = plane;
    // Captions and tooltips are filled for the disabled buttons too; the plane count decides just
    // which can be pressed.
    for (int k = 0; k < kMaxPlanes; ++k) {
        PlaneButton& button = shown.buttons[static_cast<std::size_t>(k)];
        button.caption = RowNumber(k + 1);
        button.tooltip = "Balance Plane " + Str(k + 1);
        button.enabled = k < g.Log.PlaneCount;
        button.selected = k + 1 == plane;
    }

    PlaneLocationConfig& locations = g.Setup.Planes;
    const std::size_t p = Index(plane);
    shown.locationMode = locations.LocationMode[p];
    int32_t& count = locations.LocationCount[p];
    // The count is repaired before the start angle, whose limit is computed from it.
    if (count < kMinFixedPositions || count > kMaxFixedPositions) count = 10;
    shown.locationCountText = Str(count);
    float& start = locations.StartAngle[p];
    // The start may not pass the spacing of the positions. For 10 positions that is 36, so 36
    // stays and 37 becomes 0.
    if (start < 0 || start > std::nearbyint(360.0 / count)) start = 0;  // halves to even
    shown.startAngleText = FormatAngle(start);
    shown.locationBoxesEnabled = shown.locationMode == 1;
    return shown;
}

// The returned text is formatted from the stored value after the attempt, so a refused entry
// brings the previous value back.
LocationBoxResult ApplyLocationEntry(PlaneLocationConfig& locations, int plane, int box,
                                     std::string_view typed) {
    const std::size_t p = Index(plane);
    int32_t& count = locations.LocationCount[p];
    float& start = locations.StartAngle[p];
    if (box == 1) {
        const LocationEntry entry = CheckLocationCount(typed);
        if (entry.message.empty()) count = int32_t(entry.value);
        return {entry.message, Str(count)};
    }
    // The start angle is checked against the count, so a count below the minimum is reset first,
    // and stays reset even if the angle is then refused.
    if (count < kMinFixedPositions) count = 10;
    const LocationEntry entry = CheckStartAngle(typed, count);
    if (entry.message.empty()) start = float(entry.value);
    return {entry.message, FormatAngle(start)};
}

int WeightGridRows(const PlaneLocationConfig& locations, int plane, int currentRows) {
    switch (locations.LocationMode[Index(plane)]) {
        case 0:
            return kWeightGridAnyRows;
        case 1:
            // One more than the positions, for the header row; the fill loop runs from 1 to rows -
            // 1.
            return locations.LocationCount[Index(plane)] + 1;
        default:
            return currentRows;
    }
}

std::vector<WeightGridRow> FillWeightGrid(GlobalValues& g, int plane, int rows) {
    const std::size_t p = Index(plane);
    PlaneTrialWeights& weights = g.Log.Planes[p];
    std::vector<WeightGridRow> grid;
    if (g.Setup.Planes.LocationMode[p] == 1) {
        const float start = g.Setup.Planes.StartAngle[p];
        const int32_t count = g.Setup.Planes.LocationCount[p];
        std::vector<float> positions;
        for (int k = 1; k < rows; ++k) {
            // The zero weight is a placeholder, overwritten once the stored weights have been
            // matched to the positions.
            grid.push_back({RowNumber(k), "0.00", PositionText(start, count, k)});
            // Positions are read back from the formatted angle, so weights are matched against the
            // angles on display rather than unrounded ones.
            positions.push_back(static_cast<float>(LeadingNumber(grid.back()[2])));
        }
        // This call also edits the log: entries that sit on no position are cleared. Filling the
        // grid in this mode is therefore not a pure read.
        const std::vector<std::string> shown = FitWeightsToPositions(weights, positions);
        for (std::size_t row = 0; row < grid.size(); ++row) grid[row][1] = shown[row];
        return grid;
    }
    for (int k = 1; k < rows; ++k) {
        // Rows past the stored entries stay blank, which also keeps the index below within the
        // arrays.
        if (k > kWeightEntries) {
            grid.push_back({RowNumber(k), "", ""});
            continue;
        }
        grid.push_back({RowNumber(k), FormatValue(weights.WeightMag[Index(k)]),
                        FormatAngle(weights.WeightAngle[Index(k)])});
    }
    return grid;
}

WeightCellEntry WeightCellText(int column, std::string_view typed) {
    const WeightCellEntry refused{false, "", std::string(kNotANumberMessage)};
    const bool blank = typed.find_first_not_of(" \t") == typed.npos;
    // Blank text counts as 0 here, so clearing a cell is a valid way to remove a weight.
    const std::optional<double> value = blank ? std::optional<double>(0) : ParseNumber(typed);
    if (!value || !std::isfinite(*value) || std::abs(*value) > std::numeric_limits<float>::max()) {
        return refused;
    }
    std::string shown;
    if (column == 1) {
        shown = FormatValue(*value);
    } else {
        // Whole degrees first (halves away from zero, as the angle format rounds), then one turn.
        const double turned = std::fmod(std::round(*value), 360.0);
        // fmod keeps the sign, so -30 needs the added turn to become 330. 359.6 has already
        // rounded to 360 and comes out as 0. Adding 0.0 turns a negative zero, such as from -0.4,
        // into a plain one.
        shown = FormatAngle(turned < 0 ? turned + 360.0 : turned + 0.0);
    }
    // The weight is stored as shown, and the shown digits may round past the float's largest.
    if (std::abs(LeadingNumber(shown)) > std::numeric_limits<float>::max()) return refused;
    return {true, shown, ""};
}

// In fixed mode, weights on rows 2 and 5 end up as the first two entries with their angles beside
// them. In the other mode rows of zero are kept, so row numbers and entry numbers stay the same.
void ReadGridWeights(PlaneTrialWeights& weights, bool fixedMode,
                     const std::vector<WeightGridRow>& rows) {
    int n = 0;
    for (const WeightGridRow& row : rows) {
        const auto weight = static_cast<float>(LeadingNumber(row[1]));
        const bool taken = fixedMode ? weight > 0 : true;
        // Once the entries are full, further rows are passed over, which keeps the writes inside
        // the arrays.
        if (!taken || n >= kWeightEntries) continue;
        weights.WeightMag[static_cast<std::size_t>(n)] = weight;
        weights.WeightAngle[static_cast<std::size_t>(n)] =
            static_cast<float>(LeadingNumber(row[2]));
        ++n;
    }
    // Without this, entries from an earlier, longer list would still count towards the effective
    // weight.
    for (int k = n; k < kWeightEntries; ++k) {
        weights.WeightMag[static_cast<std::size_t>(k)] = 0;
        weights.WeightAngle[static_cast<std::size_t>(k)] = 0;
    }
}

// An arithmetic fault while combining the weights leaves "n/a" in the text; other exceptions pass
// through to the caller.
std::string EffectiveWeightText(const PlaneTrialWeights& weights) {
    std::string magnitude = "n/a", angle = "n/a";
    try {
        const PolarVector effective = EffectiveWeight(weights).polar;
        magnitude = FormatValue(effective.magnitude);
        angle = FormatAngleInText(effective.angle);
    } catch (const ArithmeticFault&) {
    }
    return magnitude + "   @   " + angle + std::string(kDegreeUtf8) + " ";
}

void ShowWeightPointers(const PlaneTrialWeights& weights, DialPointers& pointers) {
    for (int k = 0; k < kWeightEntries; ++k) {
        pointers[static_cast<std::size_t>(k)] = {
            weights.WeightAngle[static_cast<std::size_t>(k)],
            weights.WeightMag[static_cast<std::size_t>(k)] > 0};
    }
    DialPointer& effective = pointers[kWeightEntries];
    // The effective pointer stays visible even when its angle cannot be worked out, and then
    // points to 0.
    effective.visible = true;
    try {
        effective.angle = EffectiveWeight(weights).polar.angle;
    } catch (const ArithmeticFault&) {
        effective.angle = 0;
    }
}

DialScale SetupDialScale(const GlobalValues& g, DialScale previous) {
    if (g.TachChannel < 1 || g.TachChannel > kChannels) return previous;
    const std::size_t tach = Index(g.TachChannel);
    DialScale scale = previous;
    // A mounting angle of 90 gives 270, and -30 gives 390, which is brought back to 30. An angle
    // of 0 gives 360, the same direction as 0, and is left so.
    scale.zeroAngle = 360 - g.Setup.Channels.MountAngle[tach];
    if (scale.zeroAngle > 360) scale.zeroAngle -= 360;
    switch (g.Setup.Channels.Rotation[tach]) {
        case 0:
            scale.clockwise = true;
            break;
        case 1:
            scale.clockwise = false;
            break;
        default:
            break;
    }
    return scale;
}

SolutionTexts ShowResults(const GlobalValues& g, BalanceCalcs& calcs, int plane, bool fixedMode,
                          const std::vector<std::string>& positionTexts) {
    SolutionTexts shown;
    shown.caption = g.TrimMode != kFalse ? "Trim Balance Solution" : "Trial Balance Solution";
    const std::size_t p = Index(plane);
    const PolarVector correction = calcs.CorrectionWeights[p];
    shown.results = "BAL WTS , ANGLE  " + std::string(kLineBreak) + "  ";
    if (!fixedMode) {
        shown.solution = DialPointer{correction.angle, true};
        shown.results += WeightText(correction, kDegreeUtf8);
    } else {
        // The grid's texts are parsed again here, so the split uses the positions as shown.
        std::vector<float> positions;
        for (const std::string& text : positionTexts) {
            positions.push_back(static_cast<float>(LeadingNumber(text)));
        }
        // With positions every 36 degrees from 0, a correction at 50 lies between 36 and 72.
        const PositionPair pair = NeighbourPositions(positions, correction.angle);
        SplitResult split;
        SplitCorrection(pair.lower, pair.upper, correction.angle, correction.magnitude, split);
        // The split's own angles, as the report and the mounted weights have them: a position
        // listed at 360 is 0.
        calcs.SplitWeightsLow[p] = {split.lowerMagnitude, split.lowerAngle};
        calcs.SplitWeightsHigh[p] = {split.upperMagnitude, split.upperAngle};
        // Both pointers are set for a split, while the unsplit branch leaves the second one empty
        // for the caller to test.
        shown.solution = DialPointer{split.lowerAngle, true};
        shown.secondSolution = DialPointer{split.upperAngle, true};
        shown.results += WeightText(calcs.SplitWeightsLow[p], kDegreeUtf8) +
                         std::string(kLineBreak) + "  " +
                         WeightText(calcs.SplitWeightsHigh[p], kDegreeUtf8);
    }
    shown.influence = "Influence Coefficients:  " + std::string(kLineBreak) +
                      "    (Wt/EU , Angle)      " + std::string(kLineBreak);
    // Responses are numbered from 1 and give a line apiece.
    for (int r = 1; r <= g.Log.ResponseCount; ++r) {
        shown.influence +=
            CoefficientText(calcs.InfluenceCoeff(plane, r), kDegreeUtf8) + std::string(kLineBreak);
    }
    return shown;
}

int OpenBalanceWindow(WindowLayout& layout) {
    // A negative stored count is reset first, so the number handed out is at least 1.
    if (layout.BalanceWindowCount < 0) layout.BalanceWindowCount = 0;
    return ++layout.BalanceWindowCount;
}

void CloseBalanceWindow(WindowLayout& layout) { --layout.BalanceWindowCount; }

void SaveBalanceWindowRect(WindowLayout& layout, int windowNumber, const WindowRect& rect) {
    if (!ValidWindow(windowNumber)) return;
    const std::size_t w = Index(windowNumber);
    layout.BalanceTop[w] = rect.top;
    layout.BalanceLeft[w] = rect.left;
    layout.BalanceWidth[w] = rect.width;
    layout.BalanceHeight[w] = rect.height;
}

StoredRect BalanceWindowRect(const WindowLayout& layout, int windowNumber) {
    // An empty result stands for no stored place.
    if (!ValidWindow(windowNumber)) return {};
    const std::size_t w = Index(windowNumber);
    return UsableParts({layout.BalanceTop[w], layout.BalanceLeft[w], layout.BalanceWidth[w],
                        layout.BalanceHeight[w]});
}

}  // namespace veltrim
