#pragma once

// The toolkit's unit, material, stock-type and balance-grade tables and the settings that pick
// an entry of each; the settings outlive the toolkit dialog but are never saved to a file.

#include <array>
#include <string_view>

#include "core/toolkit_choices.h"

namespace veltrim {

inline constexpr std::array<std::string_view, 2> ForceUnits = {"LBS", "N"};
// Pound-force per unit: a force worked out in pound-force is divided by it.
inline constexpr std::array<float, 2> ForceFactor = {1.0f, 0.22481f};

inline constexpr std::array<std::string_view, 2> WeightUnits = {"oz", "gr"};
// Units per ounce. The gram factor is 454 / 16, not the exact 28.3495, so that results match
// those the operators are used to.
inline constexpr std::array<float, 2> WeightFactor = {1.0f, 454.0f / 16.0f};

inline constexpr std::array<std::string_view, 2> LengthUnits = {"in", "cm"};
inline constexpr std::array<float, 2> LengthFactor = {1.0f, 2.54f};

// The rotor weight of the trial-weight and tolerance calculators, chosen beside its box. Units
// per pound, as the other tables: an entered weight divided by it is pounds.
inline constexpr std::array<std::string_view, 2> RotorWeightUnits = {"LBS", "kg"};
inline constexpr std::array<float, 2> RotorWeightFactor = {1.0f, 0.453592f};

inline constexpr std::array<std::string_view, 5> Materials = {"Steel", "Aluminum", "Copper",
                                                              "Brass", "Iron"};
// Ounces per cubic inch, in the order of Materials.
inline constexpr std::array<float, 5> MaterialDensities = {4.5056f, 1.5815f, 5.1364f, 4.866f,
                                                           4.16f};

inline constexpr std::array<std::string_view, 2> StockTypes = {"Flat", "Round"};

// Balance quality grades in millimetres per second; a calculator uses the number the text reads.
inline constexpr std::array<std::string_view, 6> BalanceGrades = {"40",  "16",  "6.3",
                                                                  "2.5", "1.0", "0.4"};
inline constexpr std::array<std::string_view, 6> BalanceGradeExamples = {
    "Car Wheels and Rims",
    "Auto Drive Shafts, Crushing and Agricultural Equipment",
    "Process Rotors, Centrifuges, Fans, Flywheels, Pumps",
    "Turbines, Blowers, Machine Tools, Large and Medium Motors",
    "Jet Engines, Recorder Drives, Grinding Machines",
    "Armatures and Shafts Of Precision Grinding Machines",
};

// Run once at program start. LengthEU is left alone: it only ever starts at 0.
void InitToolkitTables(ToolkitSettings& settings);

// The density (ounces per cubic inch) of the material MaterialIndex selects.
void SetMaterialDensity(const ToolkitSettings& settings, float& materialDensity);

// The selected entries of the tables.
std::string_view SelectedForceUnit(const ToolkitSettings& settings);
float SelectedForceFactor(const ToolkitSettings& settings);
std::string_view SelectedWeightUnit(const ToolkitSettings& settings);
float SelectedWeightFactor(const ToolkitSettings& settings);
std::string_view SelectedLengthUnit(const ToolkitSettings& settings);
float SelectedLengthFactor(const ToolkitSettings& settings);
std::string_view SelectedRotorWeightUnit(const ToolkitSettings& settings);
float SelectedRotorWeightFactor(const ToolkitSettings& settings);
std::string_view SelectedBalanceGradeExample(const ToolkitSettings& settings);
// The grade as the number its text reads (2.5 for "2.5").
float SelectedBalanceGradeValue(const ToolkitSettings& settings);

}  // namespace veltrim
