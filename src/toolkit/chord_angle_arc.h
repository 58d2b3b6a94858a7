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

// How the tab shows the given quantity: the quantities that may be found (the first chosen), the
// given box's prompt, the colour of its captions and text, and the captions themselves.
struct GivenQuantityStyle {
    std::vector<std::string> findEntries;
    std::string prompt;
    ToolkitColour colour;
    std::string givenCaption;
    std::string givenUnit;      // the degree sign or the selected length unit
    bool givenIsAngle = false;  // the given box then holds whole degrees in the angle pattern
};

// given is the quantity given: "Angle", "Arc", anything else is treated as "Chord".
GivenQuantityStyle GivenStyle(const std::string& given, const ToolkitSettings& settings);

struct ChordAngleArcInputs {
    std::string given;
    std::string find;
    std::string radius;
    std::string givenValue;
};

struct ChordAngleArcResult {
    std::string found;     // starts with CR LF, so the result sits on the label's second line
    ToolkitColour colour;  // of the quantity found
};

// A radius of 0 or an unknown pair of selections leaves the found value at 0.
ChordAngleArcResult CalcChordAngleArc(const ChordAngleArcInputs& inputs,
                                      const ToolkitSettings& settings);

}  // namespace veltrim
