// The chord/angle/arc, arc-weight, stock and drill-bit calculators, against figures worked out by
// hand.

#include <gtest/gtest.h>

#include <string>

#include "toolkit/arc_weight.h"
#include "toolkit/chord_angle_arc.h"
#include "toolkit/drill_bit.h"
#include "toolkit/stock_weights.h"

namespace veltrim {
namespace {

const std::string kDeg = "\xC2\xB0";

ToolkitSettings Units(int weightEU, int lengthEU, int materialIndex = 0, int stockType = 0) {
    ToolkitSettings s;
    s.WeightEU = weightEU;
    s.LengthEU = lengthEU;
    s.MaterialIndex = materialIndex;
    s.StockType = stockType;
    return s;
}

float Density(const ToolkitSettings& s) {
    float density = 0;
    SetMaterialDensity(s, density);
    return density;
}

// The number that follows a caption in a result label.
double NumberAfter(const std::string& label, const std::string& caption) {
    const size_t at = label.find(caption);
    EXPECT_NE(at, std::string::npos) << caption;
    return at == std::string::npos ? 0 : std::stod(label.substr(at + caption.size()));
}

TEST(ToolkitGeometry, GivenStyle) {
    const GivenQuantityStyle angle = GivenStyle("Angle", Units(0, 1));
    EXPECT_EQ(angle.findEntries, (std::vector<std::string>{"Chord", "Arc"}));
    EXPECT_EQ(angle.prompt, "Enter Angle");
    EXPECT_EQ(angle.colour, (ToolkitColour{0, 255, 0}));
    EXPECT_EQ(angle.givenCaption, "Enter Angle:");
    EXPECT_EQ(angle.givenUnit, kDeg);  // the degree sign whatever the length unit
    EXPECT_TRUE(angle.givenIsAngle);

    const GivenQuantityStyle chord = GivenStyle("Chord", Units(0, 1));
    EXPECT_EQ(chord.findEntries, (std::vector<std::string>{"Angle", "Arc"}));
    EXPECT_EQ(chord.prompt, "Enter Length");
    EXPECT_EQ(chord.colour, (ToolkitColour{255, 0, 0}));
    EXPECT_EQ(chord.givenCaption, "Enter Chord:");
    EXPECT_EQ(chord.givenUnit, "cm");
    EXPECT_FALSE(chord.givenIsAngle);

    const GivenQuantityStyle arc = GivenStyle("Arc", Units(0, 0));
    EXPECT_EQ(arc.findEntries, (std::vector<std::string>{"Chord", "Angle"}));
    EXPECT_EQ(arc.prompt, "Enter Length");
    EXPECT_EQ(arc.colour, (ToolkitColour{0, 0, 255}));
    EXPECT_EQ(arc.givenCaption, "Enter Arc:");
    EXPECT_EQ(arc.givenUnit, "in");
    EXPECT_FALSE(arc.givenIsAngle);

    // Any other text is styled as a chord.
    EXPECT_EQ(GivenStyle("", Units(0, 0)).givenCaption, "Enter Chord:");
}

struct ChordCase {
    ChordAngleArcInputs in;
    int lengthEU;
    std::string label;
    ToolkitColour colour;
};

TEST(ToolkitGeometry, ChordAngleArc) {
    const ChordCase cases[] = {
        // 2 * 10 * sin(15 deg) = 5.1764; 30 / 360 * 20 * pi = 5.2360.
        {{"Angle", "Chord", "10.00", "  030"}, 0, "\r\nChord: 5.176 in", kChordColour},
        {{"Angle", "Arc", "10.00", "  030"}, 0, "\r\nArc: 5.236 in", kArcColour},
        // The angle is taken as entered in cm too; the lengths scale with the unit.
        {{"Angle", "Chord", "10.00", "  030"}, 1, "\r\nChord: 5.176 cm", kChordColour},
        {{"Angle", "Arc", "10.00", "  030"}, 1, "\r\nArc: 5.236 cm", kArcColour},
        // s = 5.176 / 20 = 0.2588 is first reached at 30.0 (sin 14.95 deg = 0.2580).
        {{"Chord", "Angle", "10", "5.176"}, 0, "\r\nAngle:   030" + kDeg, kAngleColour},
        {{"Chord", "Arc", "10", "5.176"}, 0, "\r\nArc: 5.236 in", kArcColour},
        // A chord as long as the diameter, or longer, never qualifies: the counter runs out.
        {{"Chord", "Angle", "10", "20"}, 0, "\r\nAngle:   180" + kDeg, kAngleColour},
        {{"Chord", "Angle", "10", "25"}, 0, "\r\nAngle:   180" + kDeg, kAngleColour},
        // 20 * sin(5.236 / 20) = 5.1764; 5.236 / (20 pi) * 360 = 30.00.
        {{"Arc", "Chord", "10", "5.236"}, 0, "\r\nChord: 5.176 in", kChordColour},
        {{"Arc", "Angle", "10", "5.236"}, 0, "\r\nAngle:   030" + kDeg, kAngleColour},
        // A radius of 0 leaves every found value at 0.
        {{"Angle", "Chord", "0", "30"}, 0, "\r\nChord:  0.00 in", kChordColour},
        {{"Angle", "Arc", "0", "30"}, 0, "\r\nArc:  0.00 in", kArcColour},
        {{"Chord", "Angle", "0", "5"}, 0, "\r\nAngle:   000" + kDeg, kAngleColour},
        {{"Chord", "Arc", "0", "5"}, 0, "\r\nArc:  0.00 in", kArcColour},
        {{"Arc", "Chord", "0", "5"}, 0, "\r\nChord:  0.00 in", kChordColour},
        {{"Arc", "Angle", "0", "5"}, 0, "\r\nAngle:   000" + kDeg, kAngleColour},
        // A pair the calculator does not know finds nothing.
        {{"Angle", "Angle", "10", "30"}, 0, "\r\nAngle:   000" + kDeg, kAngleColour},
    };
    for (const ChordCase& c : cases) {
        const ChordAngleArcResult labels = CalcChordAngleArc(c.in, Units(0, c.lengthEU));
        EXPECT_EQ(labels.found, c.label) << c.in.given << " " << c.in.find;
        EXPECT_EQ(labels.colour, c.colour) << c.label;
    }
}

struct EffectCase {
    ArcEffectInputs in;
    ToolkitSettings settings;
    std::string label;
    bool warns;
};

// theta = L / R * 57.29, E = W * 360 sin(theta / 2) / (theta pi).
TEST(ToolkitGeometry, ArcEffect) {
    const ArcEffectInputs arc{"20.00", "100.0", "10.00"};  // length, weight, radius
    const EffectCase cases[] = {
        // theta = 114.58, k = 0.84150.
        {arc, Units(0, 0), "Effective Weight:   84.15 oz\r\n\r\nDegrees of Arc:       115" + kDeg,
         false},
        // Both lengths in cm keep theta; the weight goes in and out in grams.
        {arc, Units(1, 1), "Effective Weight:   84.15 gr\r\n\r\nDegrees of Arc:       115" + kDeg,
         false},
        // theta = 229.16, k = 360 sin(114.58) / (229.16 pi) = 0.45474: warned, still shown.
        {{"40", "100", "10"},
         Units(0, 0),
         "Effective Weight:   45.47 oz\r\n\r\nDegrees of Arc:       229" + kDeg,
         true},
        // A radius of 0 leaves theta and the effect at 0.
        {{"20", "100", "0"},
         Units(0, 0),
         "Effective Weight:    0.00 oz\r\n\r\nDegrees of Arc:       000" + kDeg,
         false},
    };
    for (const EffectCase& c : cases) {
        const ArcEffectResult labels = CalcArcEffect(c.in, c.settings);
        EXPECT_EQ(labels.effectiveWeight, c.label);
        if (c.warns) {
            EXPECT_EQ(labels.message, "Arc is greater than 170" + kDeg);
            EXPECT_EQ(labels.title, "Calculating effect of weight added...");
        } else {
            EXPECT_EQ(labels.message, "");
        }
    }
}

TEST(ToolkitGeometry, ArcDesiredDefaults) {
    // From L = 100 / 5 = 20 the arc grows by D / E each round: 114.6, 136.2, 146.8, ..., 168.4
    // (E = 99.494), 169.2 degrees with L = 29.536, E = 0.67421 * 29.536 * 5 = 99.567.
    const ArcDesiredResult labels = CalcArcDesired({"100.0", "10.00", "5.000"}, Units(0, 0));
    EXPECT_EQ(labels.arc,
              "Arc Length:         29.54 in\r\n"
              "Weight of Arc:      147.7 oz\r\n"
              "Effective Weight:   99.57 oz\r\n"
              "Degrees of Arc:       169" +
                  kDeg);
    EXPECT_GE(NumberAfter(labels.arc, "Effective Weight:"), 99.5);
}

TEST(ToolkitGeometry, ArcDesiredHeldAt169Degrees) {
    // Radius 5: L = 20 gives 229 degrees, so the arc is held at 169 degrees,
    // L = 169 * 5 / 57.29 = 14.750, and p rises from 5 to 5 * 100 / 49.775 = 10.045.
    const ArcDesiredResult labels = CalcArcDesired({"100", "5", "5"}, Units(0, 0));
    const std::string& text = labels.arc;
    EXPECT_EQ(text.substr(0, text.find("\r\nEffective")),
              "Arc Length:         14.75 in\r\nWeight of Arc:      148.2 oz");
    EXPECT_NEAR(NumberAfter(text, "Effective Weight:"), 100, 0.01);
    EXPECT_NE(text.find("Degrees of Arc:       169" + kDeg), std::string::npos) << text;
}

TEST(ToolkitGeometry, ArcDesiredWithoutWeightPerLengthGivesUp) {
    // p = 0: L = D / 0 fails, every effect stays 0 and never nears D; the rounds run out.
    const ArcDesiredResult labels = CalcArcDesired({"100", "10", "0"}, Units(0, 0));
    EXPECT_EQ(labels.arc,
              "Arc Length:          0.00 in\r\n"
              "Weight of Arc:       0.00 oz\r\n"
              "Effective Weight:    0.00 oz\r\n"
              "Degrees of Arc:       000" +
                  kDeg);
}

struct StockCase {
    ToolkitSettings settings;
    StockLengthInputs lengthIn;
    std::string lengthLabel;
    StockWeightInputs weightIn;
    std::string weightLabel;
};

TEST(ToolkitGeometry, StockResults) {
    const StockLengthInputs toLength{"2.000", ".5000", "16.00"};  // thickness, width, weight
    const StockWeightInputs toWeight{"2.000", ".5000", "3.530"};  // thickness, width, length
    const StockCase cases[] = {
        // 16 / (2 * 0.5 * 4.5056) = 3.5511; 3.53 * 2 * 0.5 * 4.5056 = 15.905.
        {Units(0, 0), toLength, "Length:       3.551 in\r\n\r\nWeight:       16.00 oz", toWeight,
         "Weight:       15.90 oz\r\n\r\nLength:       3.530 in"},
        // 16 / (4.5056 * pi * 4 / 4) = 1.1304; pi * 3.53 * 4.5056 = 49.966.
        {Units(0, 0, 0, 1), toLength, "Length:       1.130 in\r\n\r\nWeight:       16.00 oz",
         toWeight, "Weight:       49.97 oz\r\n\r\nLength:       3.530 in"},
        // Aluminum, 1.5815: 16 / 1.5815 = 10.117; 3.53 * 1.5815 = 5.5827.
        {Units(0, 0, 1), toLength, "Length:       10.12 in\r\n\r\nWeight:       16.00 oz", toWeight,
         "Weight:       5.583 oz\r\n\r\nLength:       3.530 in"},
        // 16 / (1.5815 pi) = 3.2203; pi * 3.53 * 1.5815 = 17.539.
        {Units(0, 0, 1, 1), toLength, "Length:       3.220 in\r\n\r\nWeight:       16.00 oz",
         toWeight, "Weight:       17.54 oz\r\n\r\nLength:       3.530 in"},
        // cm and gr: (16 / 28.375) / (0.7874 * 0.19685 * 4.5056) = 0.80742 in = 2.0508 cm;
        // 1.3898 * 0.7874 * 0.19685 * 4.5056 = 0.97057 oz = 27.540 gr.
        {Units(1, 1), toLength, "Length:       2.051 cm\r\n\r\nWeight:       16.00 gr", toWeight,
         "Weight:       27.54 gr\r\n\r\nLength:       3.530 cm"},
        // Round stock has no thickness to check.
        {Units(0, 0, 0, 1),
         {"2", "0", "16"},
         "Length:       1.130 in\r\n\r\nWeight:       16.00 oz",
         {"2", "0", "3.53"},
         "Weight:       49.97 oz\r\n\r\nLength:       3.530 in"},
    };
    for (const StockCase& c : cases) {
        const std::string tail =
            "\r\nStock Type:   " + std::string(StockTypes[c.settings.StockType]) +
            "\r\nMaterial:     " + std::string(Materials[c.settings.MaterialIndex]);
        const StockLengthResult length =
            CalcStockLength(c.lengthIn, c.settings, Density(c.settings));
        EXPECT_EQ(length.length, c.lengthLabel + tail);
        EXPECT_EQ(length.message, "");
        const StockWeightResult weight =
            CalcStockWeight(c.weightIn, c.settings, Density(c.settings));
        EXPECT_EQ(weight.weight, c.weightLabel + tail);
        EXPECT_EQ(weight.message, "");
    }
}

TEST(ToolkitGeometry, StockZeroChecks) {
    const ToolkitSettings flat = Units(0, 0);
    const ToolkitSettings round = Units(0, 0, 0, 1);

    StockLengthResult length = CalcStockLength({"0", "0", "16"}, flat, 4.5056f);
    EXPECT_EQ(length.message, "\r\nWidth cannot be zero!\r\nThickness cannot be zero!");
    EXPECT_EQ(length.title, "Calculating length of flat stock...");
    EXPECT_EQ(length.length, "");
    length = CalcStockLength({"2", "abc", "16"}, flat, 4.5056f);  // reads as 0
    EXPECT_EQ(length.message, "\r\nThickness cannot be zero!");
    length = CalcStockLength({"0", ".5", "16"}, round, 4.5056f);
    EXPECT_EQ(length.message, "\r\nDiameter cannot be zero!");
    EXPECT_EQ(length.title, "Calculating length of round stock...");
    EXPECT_EQ(length.length, "");

    StockWeightResult weight = CalcStockWeight({"0", "0", "0"}, flat, 4.5056f);
    EXPECT_EQ(weight.message,
              "\r\nLength cannot be zero!\r\nWidth cannot be zero!\r\nThickness cannot be zero!");
    EXPECT_EQ(weight.title, "Calculating weight of flat stock...");
    EXPECT_EQ(weight.weight, "");
    weight = CalcStockWeight({"0", "0", "0"}, round, 4.5056f);
    EXPECT_EQ(weight.message, "\r\nLength cannot be zero!\r\nDiameter cannot be zero!");
    EXPECT_EQ(weight.title, "Calculating weight of round stock...");
    EXPECT_EQ(weight.weight, "");
    weight = CalcStockWeight({"2", ".5", "0"}, round, 4.5056f);
    EXPECT_EQ(weight.message, "\r\nLength cannot be zero!");
}

TEST(ToolkitGeometry, DrillDefaultsAndFields) {
    DrillState state{9, 9, 9, 9};
    SetDrillDefaults(Units(0, 0), state);
    EXPECT_EQ(state.drillDiaFindDepth, 0.5f);
    EXPECT_EQ(state.drillWeightFindDepth, 1);
    EXPECT_EQ(state.drillDiaFindWeight, 0.5f);
    EXPECT_EQ(state.drillDepthFindWeight, 1);
    SetDrillDefaults(Units(0, 1), state);
    EXPECT_EQ(state.drillDiaFindDepth, 1);
    EXPECT_EQ(state.drillWeightFindDepth, 10);
    EXPECT_EQ(state.drillDiaFindWeight, 1);
    EXPECT_EQ(state.drillDepthFindWeight, 2);

    EXPECT_EQ(DrillStateField(state, "DB_txtDIA1"), &state.drillDiaFindDepth);
    EXPECT_EQ(DrillStateField(state, "DB_txtWT"), &state.drillWeightFindDepth);
    EXPECT_EQ(DrillStateField(state, "DB_txtDIA2"), &state.drillDiaFindWeight);
    EXPECT_EQ(DrillStateField(state, "DB_txtDepth"), &state.drillDepthFindWeight);
    EXPECT_EQ(DrillStateField(state, "FRS_txtWD1"), nullptr);
}

struct DrillCase {
    ToolkitSettings settings;
    DrillState state;
    std::string depthLabel;
    std::string weightLabel;
};

// r = 0.25 in, h = 0.6009 r = 0.150225 in; the point weighs pi / 3 * r^2 * h * 4.5056 = 0.04430 oz.
TEST(ToolkitGeometry, DrillBit) {
    const DrillCase cases[] = {
        // Depth 0.150225 + (1 - 0.0443) / (pi * 0.0625 * 4.5056) = 1.2305;
        // V = pi * 0.0625 * 0.849775 + pi / 3 * 0.0625 * 0.150225 = 0.17669, * 4.5056 = 0.79607.
        {Units(0, 0), kInchDrillDefaults,
         "Depth:      1.231 in\r\rDiameter:   .5000 in\rWeight:     1.000 oz\rMaterial:   Steel",
         "Weight:     .7961 oz\r\rDiameter:   .5000 in\rDepth:      1.000 in\rMaterial:   Steel"},
        // 0.04 oz is less than the point: cbrt(3 * 0.04 * 0.6009^2 / (4.5056 pi)) = 0.14520;
        // a hole 0.1502 deep is the point alone: pi / 3 * (0.1502 / 0.6009)^2 * 0.1502 * 4.5056.
        {Units(0, 0),
         {0.5f, 0.04f, 0.5f, 0.1502f},
         "Depth:      .1452 in\r\rDiameter:   .5000 in\rWeight:     .0400 oz\rMaterial:   Steel",
         "Weight:     .0443 oz\r\rDiameter:   .5000 in\rDepth:      .1502 in\rMaterial:   Steel"},
        // A point weight just under and just over 0.04430 oz: both branches give h = 0.1502.
        {Units(0, 0),
         {0.5f, 0.04429f, 0.5f, 0.1f},
         "Depth:      .1502 in\r\rDiameter:   .5000 in\rWeight:     .0443 oz\rMaterial:   Steel",
         // pi / 3 * (0.1 / 0.6009)^2 * 0.1 * 4.5056 = 0.013067.
         "Weight:     .0131 oz\r\rDiameter:   .5000 in\rDepth:      .1000 in\rMaterial:   Steel"},
        {Units(0, 0),
         {0.5f, 0.04431f, 0.5f, 1},
         "Depth:      .1502 in\r\rDiameter:   .5000 in\rWeight:     .0443 oz\rMaterial:   Steel",
         "Weight:     .7961 oz\r\rDiameter:   .5000 in\rDepth:      1.000 in\rMaterial:   Steel"},
        // Aluminum: 0.79607 * 1.5815 / 4.5056 = 0.27943;
        // depth 0.150225 + (1 - 0.015549) / (pi * 0.0625 * 1.5815) = 3.3205.
        {Units(0, 0, 1), kInchDrillDefaults,
         "Depth:      3.320 in\r\rDiameter:   .5000 in\rWeight:     1.000 oz\rMaterial:   Aluminum",
         "Weight:     .2794 oz\r\rDiameter:   .5000 in\rDepth:      1.000 in\rMaterial:   "
         "Aluminum"},
        // The cm defaults with grams: r = 0.19685 in, h = 0.11829 in, point 0.021627 oz;
        // depth 0.11829 + (10 / 28.375 - 0.021627) / (pi r^2 * 4.5056) = 0.72138 in = 1.8323 cm;
        // V = pi r^2 (0.787402 - 0.11829) + pi / 3 r^2 h = 0.086256 in^3, 0.38863 oz = 11.028 gr.
        {Units(1, 1),
         {1, 10, 1, 2},
         "Depth:      1.832 cm\r\rDiameter:   1.000 cm\rWeight:     10.00 gr\rMaterial:   Steel",
         "Weight:     11.03 gr\r\rDiameter:   1.000 cm\rDepth:      2.000 cm\rMaterial:   Steel"},
    };
    for (const DrillCase& c : cases) {
        const float density = Density(c.settings);
        EXPECT_EQ(CalcDrillDepth(c.state, c.settings, density).depth, c.depthLabel);
        EXPECT_EQ(CalcDrillWeight(c.state, c.settings, density).weight, c.weightLabel);
    }
}

}  // namespace
}  // namespace veltrim
