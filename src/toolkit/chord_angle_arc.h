#pragma once

// The chord/angle/arc calculator: of a circle's chord, the angle it spans and the arc length, one
// is given with the radius and another is found. The selectors' texts choose which.

#include <string>
#include <vector>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

// A colour of the tab's captions and result, as red, green and blue from 0 to 255.
struct ToolkitColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ToolkitColour&) const = default;
};

inline constexpr ToolkitColour kAngleColour{0, 255, 0};
inline constexpr ToolkitColour kChordColour{255, 0, 0};
inline constexpr ToolkitColour kArcColour{0, 0, 255};

// How the tab shows the given quantity: the entries CAA_cboFind offers (the first selected), the
// given box's prompt, the colour of its captions and text, and the captions themselves.
struct GivenQuantityStyle {
    std::vector<std::string> findEntries;
    std::string prompt;
    ToolkitColour colour;
    std::string CAA_lblAname;
    std::string CAA_lblAngLen;  // the degree sign or the selected length unit
    bool givenIsAngle = false;  // the given box then holds whole degrees in the angle pattern
};

// given is the text of CAA_cboGiven: "Angle", "Arc", anything else is treated as "Chord".
GivenQuantityStyle GivenStyle(const std::string& given, const ToolkitSettings& settings);

struct ChordAngleArcInputs {
    std::string CAA_cboGiven;
    std::string CAA_cboFind;
    std::string CAA_txtRadius;
    std::string CAA_txtAngLen;
};

struct ChordAngleArcLabels {
    std::string CAA_lblFind;  // starts with CR LF, so the result sits on the label's second line
    ToolkitColour colour;     // of the quantity found
};

// A radius of 0 or an unknown pair of selections leaves the found value at 0.
ChordAngleArcLabels CalcChordAngleArc(const ChordAngleArcInputs& inputs,
                                      const ToolkitSettings& settings);

}  // namespace veltrim
