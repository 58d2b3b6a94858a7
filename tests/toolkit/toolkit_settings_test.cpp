// The toolkit's tables, start values and material densities.

#include "toolkit/toolkit_settings.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

// Checks the start values, table lookups and unit factors of the toolkit settings. ToolkitSettings
// holds plain integer indexes, and the Selected functions turn an index into its caption, factor
// or example text. The tests share no state: each builds its own settings, changes the indexes it
// needs and looks up the results. Index 0 is the start choice for everything except the balance
// grade, which starts at 3.
TEST(ToolkitSettings, StartValues) {
    const ToolkitSettings s;
    EXPECT_EQ(s.ForceEU, 0);
    EXPECT_EQ(s.WeightEU, 0);
    EXPECT_EQ(s.LengthEU, 0);
    EXPECT_EQ(s.RotorWeightEU, 0);
    EXPECT_EQ(s.MaterialIndex, 0);
    EXPECT_EQ(s.StockType, 0);
    EXPECT_EQ(s.BalanceGrade, 3);
    EXPECT_EQ(SelectedForceUnit(s), "LBS");
    EXPECT_EQ(SelectedWeightUnit(s), "oz");
    EXPECT_EQ(SelectedLengthUnit(s), "in");
    EXPECT_EQ(SelectedRotorWeightUnit(s), "LBS");
    EXPECT_EQ(Materials[s.MaterialIndex], "Steel");
    EXPECT_EQ(StockTypes[s.StockType], "Flat");
    EXPECT_EQ(BalanceGrades[s.BalanceGrade], "2.5");
}

TEST(ToolkitSettings, InitResetsAllButTheLengthUnit) {
    // Each of the seven values differs from its start value, so a field the reset skips shows up.
    // Only the third, LengthEU, may keep its 1.
    ToolkitSettings s{1, 1, 1, 1, 4, 1, 0};
    InitToolkitTables(s);
    EXPECT_EQ(s, (ToolkitSettings{0, 0, 1, 0, 0, 0, 3}));
}

TEST(ToolkitSettings, UnitTables) {
    ToolkitSettings s{1, 1, 1, 1, 0, 0, 3};
    EXPECT_EQ(SelectedForceUnit(s), "N");
    // Pounds per newton: 10 N times 0.22481 is 2.2481 LBS. The other three factors run the
    // opposite way, giving the metric amount for one start unit, such as 2.54 cm per inch.
    EXPECT_FLOAT_EQ(SelectedForceFactor(s), 0.22481f);
    EXPECT_EQ(SelectedWeightUnit(s), "gr");
    EXPECT_FLOAT_EQ(SelectedWeightFactor(s), 28.375f);
    EXPECT_EQ(SelectedLengthUnit(s), "cm");
    EXPECT_FLOAT_EQ(SelectedLengthFactor(s), 2.54f);
    EXPECT_EQ(SelectedRotorWeightUnit(s), "kg");
    EXPECT_FLOAT_EQ(SelectedRotorWeightFactor(s), 0.453592f);  // kg per pound
    const ToolkitSettings base;
    EXPECT_EQ(SelectedForceFactor(base), 1.0f);
    EXPECT_EQ(SelectedWeightFactor(base), 1.0f);
    EXPECT_EQ(SelectedLengthFactor(base), 1.0f);
    EXPECT_EQ(SelectedRotorWeightFactor(base), 1.0f);
}

struct MaterialCase {
    int index;
    const char* name;
    float density;
};

TEST(ToolkitSettings, MaterialDensities) {
    const MaterialCase cases[] = {{0, "Steel", 4.5056f},
                                  {1, "Aluminum", 1.5815f},
                                  {2, "Copper", 5.1364f},
                                  {3, "Brass", 4.866f},
                                  {4, "Iron", 4.16f}};
    for (const MaterialCase& c : cases) {
        ToolkitSettings s;
        s.MaterialIndex = c.index;
        // No expected density is zero, so a call that leaves this output argument unwritten fails.
        float density = 0;
        SetMaterialDensity(s, density);
        EXPECT_EQ(Materials[c.index], c.name);
        // An exact match, without tolerance: the function has to deliver the very float written
        // here.
        EXPECT_EQ(density, c.density) << c.name;
    }
}

// One index ties together the caption, the numeric grade and the example text; reordering one
// table without the others breaks a row.
struct GradeCase {
    int index;
    const char* text;
    float value;
    const char* example;
};

TEST(ToolkitSettings, BalanceGrades) {
    const GradeCase cases[] = {
        {0, "40", 40.0f, "Car Wheels and Rims"},
        {1, "16", 16.0f, "Auto Drive Shafts, Crushing and Agricultural Equipment"},
        {2, "6.3", 6.3f, "Process Rotors, Centrifuges, Fans, Flywheels, Pumps"},
        {3, "2.5", 2.5f, "Turbines, Blowers, Machine Tools, Large and Medium Motors"},
        {4, "1.0", 1.0f, "Jet Engines, Recorder Drives, Grinding Machines"},
        {5, "0.4", 0.4f, "Armatures and Shafts Of Precision Grinding Machines"},
    };
    for (const GradeCase& c : cases) {
        ToolkitSettings s;
        s.BalanceGrade = c.index;
        EXPECT_EQ(BalanceGrades[c.index], c.text);
        EXPECT_EQ(SelectedBalanceGradeValue(s), c.value) << c.text;
        EXPECT_EQ(SelectedBalanceGradeExample(s), c.example);
    }
}

}  // namespace
}  // namespace veltrim
