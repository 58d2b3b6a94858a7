// The texts of the toolkit's weight, length and angle results.

#include "toolkit/result_text.h"

#include "core/number_format.h"
#include "toolkit/calc_step.h"

namespace veltrim {

// Turns a calculator's ounces, inches or degrees into label text: weights and lengths are
// multiplied in double by the selected unit's factor, stored through CalcStep in a float and
// formatted with the unit, while angles have no unit choice and are formatted directly.
std::string WeightResultText(float ounces, const ToolkitSettings& settings) {
    float shown = 0;
    CalcStep(shown, static_cast<double>(ounces) * SelectedWeightFactor(settings));
    return FormatValue(shown) + " " + std::string(SelectedWeightUnit(settings));
}

std::string LengthResultText(float inches, const ToolkitSettings& settings) {
    float shown = 0;
    CalcStep(shown, static_cast<double>(inches) * SelectedLengthFactor(settings));
    return FormatValue(shown) + " " + std::string(SelectedLengthUnit(settings));
}

std::string AngleResultText(float degrees) {
    return FormatAngle(degrees) + std::string(kToolkitDegreeSign);
}

}  // namespace veltrim
