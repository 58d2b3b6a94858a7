// The toolkit's tables and settings: start values and the look-ups of the selected entries.

#include "toolkit/toolkit_settings.h"

#include "core/number_parse.h"

namespace veltrim {

// Assigning a fresh ToolkitSettings puts the selections back to their start entries in one step.
// The length unit is held in a local across that assignment, so a user on centimetres (LengthEU 1)
// stays on centimetres.
void InitToolkitTables(ToolkitSettings& settings) {
    const int lengthEU = settings.LengthEU;
    settings = ToolkitSettings{};
    settings.LengthEU = lengthEU;
}

void SetMaterialDensity(const ToolkitSettings& settings, float& materialDensity) {
    // at() throws std::out_of_range when the index lies outside the table, and materialDensity
    // then keeps its old value. MaterialIndex 1 gives 1.5815.
    materialDensity = MaterialDensities.at(settings.MaterialIndex);
}

std::string_view SelectedForceUnit(const ToolkitSettings& s) { return ForceUnits.at(s.ForceEU); }
float SelectedForceFactor(const ToolkitSettings& s) { return ForceFactor.at(s.ForceEU); }
std::string_view SelectedWeightUnit(const ToolkitSettings& s) { return WeightUnits.at(s.WeightEU); }
float SelectedWeightFactor(const ToolkitSettings& s) { return WeightFactor.at(s.WeightEU); }
std::string_view SelectedLengthUnit(const ToolkitSettings& s) { return LengthUnits.at(s.LengthEU); }
float SelectedLengthFactor(const ToolkitSettings& s) { return LengthFactor.at(s.LengthEU); }
std::string_view SelectedRotorWeightUnit(const ToolkitSettings& s) {
    return RotorWeightUnits.at(s.RotorWeightEU);
}
float SelectedRotorWeightFactor(const ToolkitSettings& s) {
    return RotorWeightFactor.at(s.RotorWeightEU);
}
std::string_view SelectedBalanceGradeExample(const ToolkitSettings& s) {
    return BalanceGradeExamples.at(s.BalanceGrade);
}
float SelectedBalanceGradeValue(const ToolkitSettings& s) {
    // The grade list holds text, so the number is parsed on each call: entry 2, "6.3", yields
    // 6.3f.
    return static_cast<float>(LeadingNumber(BalanceGrades.at(s.BalanceGrade)));
}

}  // namespace veltrim
