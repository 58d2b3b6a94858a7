// The chord/angle/arc calculator.

#include "toolkit/chord_angle_arc.h"

#include <cmath>

#include "balance/vectors.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "toolkit/calc_step.h"
#include "toolkit/result_text.h"

namespace veltrim {
namespace {

// The angle a chord spans, found by stepping a 32-bit float counter by 0.1 degree. A chord no
// shorter than the diameter never qualifies and leaves the counter just past 180.
float ChordAngle(float chord, float radius) {
    float s = 0;
    CalcStep(s, chord / (2.0 * radius));
    float a = 0;
    for (; a <= 180; a += 0.1f) {
        if (std::sin(a * kPi / 360.0) >= s) break;
    }
    return a;
}

}  // namespace

GivenQuantityStyle GivenStyle(const std::string& given, const ToolkitSettings& settings) {
    const std::string lengthUnit(SelectedLengthUnit(settings));
    if (given == "Angle") {
        return {{"Chord", "Arc"},
                "Enter Angle",
                kAngleColour,
                "Enter Angle:",
                std::string(kToolkitDegreeSign),
                true};
    }
    if (given == "Arc")
        return {{"Chord", "Angle"}, "Enter Length", kArcColour, "Enter Arc:", lengthUnit, false};
    return {{"Angle", "Arc"}, "Enter Length", kChordColour, "Enter Chord:", lengthUnit, false};
}

ChordAngleArcResult CalcChordAngleArc(const ChordAngleArcInputs& in,
                                      const ToolkitSettings& settings) {
    const std::string& given = in.given;
    const std::string& find = in.find;
    // The given angle a and the found angle are kept apart, so that a pair of selections the
    // calculator does not know leaves the found value at 0.
    float r = 0, a = 0, x = 0, angle = 0, chord = 0, arc = 0;
    CalcStep(r, LeadingNumber(in.radius) / SelectedLengthFactor(settings));
    // An angle is taken as entered, whatever the length unit.
    if (given == "Angle")
        CalcStep(a, LeadingNumber(in.givenValue));
    else
        CalcStep(x, LeadingNumber(in.givenValue) / SelectedLengthFactor(settings));

    if (given == "Chord" && find == "Angle") {
        angle = ChordAngle(x, r);
    } else if (given == "Chord" && find == "Arc") {
        angle = ChordAngle(x, r);
        CalcStep(arc, 2 * kPi * r * angle / 360);
    } else if (given == "Angle" && find == "Chord") {
        CalcStep(chord, 2.0 * r * std::sin(a * kPi / 360));
    } else if (given == "Angle" && find == "Arc") {
        CalcStep(arc, a / 360.0 * 2 * r * kPi);
    } else if (given == "Arc" && find == "Chord") {
        CalcStep(chord, 2.0 * r * std::sin(x / (2.0 * r)));
    } else if (given == "Arc" && find == "Angle") {
        CalcStep(angle, x / (2.0 * r * kPi) * 360);
    }

    if (find == "Angle") return {"\r\nAngle: " + AngleResultText(angle), kAngleColour};
    if (find == "Arc") return {"\r\nArc: " + LengthResultText(arc, settings), kArcColour};
    return {"\r\nChord: " + LengthResultText(chord, settings), kChordColour};
}

}  // namespace veltrim
