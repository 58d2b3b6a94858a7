// The balance weights window's rules: plane buttons and location resets, the weights grid in both
// modes, weights read back as shown, the effective weight, the dial, the solution texts and the
// window numbers.

#include "weights/balance_weights_rules.h"

#include <gtest/gtest.h>

#include "core/test_support.h"

namespace veltrim {
namespace {

// Runs the balance window's rules on a project with three planes and two responses, without
// opening a window. The shared state is g: the setup functions correct bad stored settings in it,
// and the grid functions move weights between it and rows of text. A typed weight goes through
// WeightCellText into a grid row, then through ReadGridWeights into the plane, and FillWeightGrid
// shows it again. Plane, window and channel numbers count from 1, while the arrays behind them
// count from 0.
struct WeightsFixture : ::testing::Test {
    WeightsFixture() : calcs(g, messages) {
        // The counts are set after the new project is made, so that they hold whatever it starts
        // with.
        g.MakeNewProject();
        g.Log.PlaneCount = 3;
        g.Log.ResponseCount = 2;
    }
    PlaneTrialWeights& Plane(int p) { return g.Log.Planes[static_cast<std::size_t>(p - 1)]; }
    // Puts a plane into fixed mode, where the positions lie 360 / count degrees apart from the
    // start angle on. The values are written unchecked, so tests can also plant ones that are out
    // of range.
    void SetFixed(int p, int32_t count, float start) {
        g.Setup.Planes.LocationMode[static_cast<std::size_t>(p - 1)] = 1;
        g.Setup.Planes.LocationCount[static_cast<std::size_t>(p - 1)] = count;
        g.Setup.Planes.StartAngle[static_cast<std::size_t>(p - 1)] = start;
    }

    // The order matters: members are constructed as declared, and calcs is built from g and
    // messages.
    GlobalValues g;
    test::RecordingMessages messages;
    BalanceCalcs calcs;
};

TEST_F(WeightsFixture, PlaneButtonsFollowThePlaneCountAndAStoredPlaneOutOfRangeShowsPlaneOne) {
    // The fixture has three planes, so 5 is out of range. The correction is written back to the
    // layout as well as returned.
    g.Layout.BalancePlane[1] = 5;  // window 2
    const PlaneSettings shown = SetupBPlane(g, 2);
    EXPECT_EQ(shown.plane, 1);
    EXPECT_EQ(g.Layout.BalancePlane[1], 1);
    for (int k = 0; k < kMaxPlanes; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown.buttons[k].enabled, k < 3);
        EXPECT_EQ(shown.buttons[k].selected, k == 0);
        EXPECT_EQ(shown.buttons[k].caption, std::to_string(k + 1));
        EXPECT_EQ(shown.buttons[k].tooltip, "Balance Plane  " + std::to_string(k + 1));
    }
    g.Layout.BalancePlane[0] = -2;
    EXPECT_EQ(SetupBPlane(g, 1).plane, 1);
    EXPECT_EQ(g.Layout.BalancePlane[0], 1);
    // The plane count itself is still a valid plane.
    g.Layout.BalancePlane[0] = 3;
    EXPECT_EQ(SetupBPlane(g, 1).plane, 3);
}

TEST_F(WeightsFixture, LocationSettingsOutOfRangeAreReset) {
    struct Case {
        int32_t count;
        float start;
        int32_t countAfter;
        float startAfter;
        const char* countText;
        const char* startText;
    };
    // The count is corrected first, because the start angle may be at most one spacing, 360 /
    // count. With 8 positions that is 45, so the last row stays as it is.
    const Case cases[] = {
        {1, 10, 10, 10, " 10", "  010"},   // too few positions: ten, and 10 <= 36 stays
        {361, 0, 10, 0, " 10", "  000"},   // too many
        {10, 40, 10, 0, " 10", "  000"},   // beyond 360 / 10
        {10, 36, 10, 36, " 10", "  036"},  // the limit itself is allowed
        {10, -1, 10, 0, " 10", "  000"},  {8, 45, 8, 45, " 8", "  045"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SetFixed(1, c.count, c.start);
        const PlaneSettings shown = SetupBPlane(g, 1);
        EXPECT_EQ(g.Setup.Planes.LocationCount[0], c.countAfter);
        EXPECT_EQ(g.Setup.Planes.StartAngle[0], c.startAfter);
        EXPECT_EQ(shown.locationCountText, c.countText);
        EXPECT_EQ(shown.startAngleText, c.startText);
        EXPECT_EQ(shown.locationMode, 1);
        EXPECT_TRUE(shown.locationBoxesEnabled);
    }
    g.Setup.Planes.LocationMode[0] = 0;
    EXPECT_FALSE(SetupBPlane(g, 1).locationBoxesEnabled);
}

TEST_F(WeightsFixture, LocationEntriesAreStoredOrRefusedWithThePreviousValueShown) {
    SetFixed(1, 10, 0);
    // The third argument picks the box: 0 is the starting angle, 1 the number of positions.
    LocationBoxResult shown = ApplyLocationEntry(g.Setup.Planes, 1, 0, "40");
    EXPECT_EQ(shown.message, "Invalid Value Entered.\n0. < Starting Angle <   036");  // 360 / 10
    EXPECT_EQ(shown.shownText, "  000");
    EXPECT_EQ(g.Setup.Planes.StartAngle[0], 0);
    // The count is stored as a whole number, and the box shows what was stored rather than what
    // was typed.
    shown = ApplyLocationEntry(g.Setup.Planes, 1, 1, "36.4");
    EXPECT_EQ(shown.message, "");
    EXPECT_EQ(shown.shownText, " 36");
    EXPECT_EQ(g.Setup.Planes.LocationCount[0], 36);
    EXPECT_EQ(ApplyLocationEntry(g.Setup.Planes, 1, 1, "361").shownText, " 36");  // kept
    g.Setup.Planes.LocationCount[0] = 1;  // below two: ten positions before the angle is checked
    shown = ApplyLocationEntry(g.Setup.Planes, 1, 0, "36");
    EXPECT_EQ(shown.message, "");
    EXPECT_EQ(g.Setup.Planes.LocationCount[0], 10);
    EXPECT_EQ(shown.shownText, "  036");
}

TEST_F(WeightsFixture, TheGridHasTenEntriesInAnyModeAndOneRowPerPositionInFixedMode) {
    // Row counts include the heading: ten entries make 11 rows, 36 positions make 37. The last
    // argument comes back unchanged in mode 2 below.
    EXPECT_EQ(WeightGridRows(g.Setup.Planes, 1, 5), 11);
    SetFixed(1, 36, 0);
    EXPECT_EQ(WeightGridRows(g.Setup.Planes, 1, 5), 37);
    g.Setup.Planes.LocationMode[0] = 2;
    EXPECT_EQ(WeightGridRows(g.Setup.Planes, 1, 5), 5);

    Plane(1).WeightMag[0] = 1.5f;
    Plane(1).WeightAngle[0] = 45;
    g.Setup.Planes.LocationMode[0] = 0;
    const std::vector<WeightGridRow> any = FillWeightGrid(g, 1, 11);
    // The filled grid leaves out the heading, so 11 rows give 10 entries. ASSERT stops the test
    // before the indexing below could run past the end.
    ASSERT_EQ(any.size(), 10u);
    EXPECT_EQ(any[0], (WeightGridRow{"1", "1.500", "  045"}));
    EXPECT_EQ(any[9], (WeightGridRow{"10", " 0.00", "  000"}));
}

TEST_F(WeightsFixture, AWeightTypedOnAFixedPositionBecomesTheFirstEntry) {
    SetFixed(1, 36, 0);
    std::vector<WeightGridRow> grid = FillWeightGrid(g, 1, 37);
    ASSERT_EQ(grid.size(), 36u);
    // Texts are compared exactly: an empty weight is 0.00 without a leading blank here, but has
    // one in the any-location grid.
    EXPECT_EQ(grid[3], (WeightGridRow{"4", "0.00", "  030"}));  // 3 x 10 degrees
    EXPECT_EQ(grid[35][2], "  350");

    grid[3][1] = WeightCellText(1, "2.5").cellText;
    // With true the rows are read as fixed positions: those without weight are skipped and the
    // rest packed from entry 0 on, each with the angle of its row. Row 4 thus lands in entry 0 at
    // 30 degrees.
    ReadGridWeights(Plane(1), true, grid);
    EXPECT_EQ(Plane(1).WeightMag[0], 2.5f);
    EXPECT_EQ(Plane(1).WeightAngle[0], 30);
    EXPECT_EQ(Plane(1).WeightMag[1], 0);
    // Filled again, the weight shows on its own row.
    EXPECT_EQ(FillWeightGrid(g, 1, 37)[3][1], "2.500");
}

TEST_F(WeightsFixture, OnlyTheFirstTenWeightedRowsAreStored) {
    SetFixed(1, 36, 0);
    std::vector<WeightGridRow> grid = FillWeightGrid(g, 1, 37);
    // Twelve weights on every second row, 20 degrees apart. The plane holds ten entries, so the
    // last two, at 200 and 220 degrees, are dropped.
    for (int row = 0; row < 12; ++row) grid[static_cast<std::size_t>(2 * row)][1] = "1";
    ReadGridWeights(Plane(1), true, grid);
    for (int k = 0; k < kWeightEntries; ++k) {
        EXPECT_EQ(Plane(1).WeightAngle[k], 20 * k);  // rows 1, 3, 5, ... are 0, 20, 40, ... degrees
        EXPECT_EQ(Plane(1).WeightMag[k], 1);
    }
}

TEST_F(WeightsFixture, SwitchingToFixedDropsTheWeightsOffThePositions) {
    Plane(1).WeightMag = {1, 2, 3};
    Plane(1).WeightAngle = {30, 36, 72};
    SetFixed(1, 10, 0);
    // Filling the grid in fixed mode also changes the plane: a weight whose angle matches no
    // position is set to zero in the stored data, not just hidden.
    const std::vector<WeightGridRow> grid = FillWeightGrid(g, 1, 11);
    EXPECT_EQ(Plane(1).WeightMag[0], 0);  // 30 is no position of 0, 36, 72, ...
    EXPECT_EQ(Plane(1).WeightMag[1], 2);
    EXPECT_EQ(grid[1][1], "2.000");
    EXPECT_EQ(grid[2][1], "3.000");
    EXPECT_EQ(grid[0][1], "0.00");
}

TEST_F(WeightsFixture, WeightsAreStoredAsDisplayed) {
    std::vector<WeightGridRow> grid = FillWeightGrid(g, 1, 11);
    grid[0][1] = WeightCellText(1, "1.23456").cellText;
    grid[0][2] = WeightCellText(2, "45.6").cellText;
    grid[1][1] = WeightCellText(1, "-1").cellText;  // the same weight half a turn round
    grid[1][2] = WeightCellText(2, "-30").cellText;
    EXPECT_EQ(grid[0][1], "1.235");
    EXPECT_EQ(grid[0][2], "  046");
    EXPECT_EQ(grid[1][1], "-1.000");
    EXPECT_EQ(grid[1][2], "  330");
    // With false each row keeps its own entry and both cells are read. The plane gets the rounded
    // text, so 1.23456 is stored as 1.235 and 45.6 as 46.
    ReadGridWeights(Plane(1), false, grid);
    EXPECT_FLOAT_EQ(Plane(1).WeightMag[0], 1.235f);
    EXPECT_EQ(Plane(1).WeightAngle[0], 46);
    EXPECT_EQ(Plane(1).WeightMag[1], -1);
    EXPECT_EQ(Plane(1).WeightAngle[1], 330);
}

TEST(WeightCellText, AnglesAreWholeDegreesWithinOneTurn) {
    // Rounding comes before wrapping, and halves go away from zero: -30.5 becomes -31, then 329.
    // Wrapping first would give 329.5 and show 330. Likewise 359.5 becomes 360, then 0. Empty text
    // counts as zero.
    const std::pair<const char*, const char*> cases[] = {
        {"-30", "  330"}, {"-30.4", "  330"}, {"-30.5", "  329"}, {"359.5", "  000"},
        {"720", "  000"}, {"-720", "  000"},  {"-0", "  000"},    {"405", "  045"},
        {"", "  000"},    {"  12 ", "  012"},
    };
    for (const auto& [typed, shown] : cases) {
        const WeightCellEntry entry = WeightCellText(2, typed);
        EXPECT_TRUE(entry.accepted) << typed;
        EXPECT_EQ(entry.cellText, shown) << typed;
    }
}

TEST(WeightCellText, TextThatIsNoNumberOrNoFloatIsRefused) {
    // The whole text has to be a finite number that fits a float. 4e38 would fit a double, yet is
    // refused.
    for (const char* typed :
         {"2,5", "abc", "3 gr", "1e39", "-1e39", "1e999", "nan", "inf", "4e38"}) {
        for (int column : {1, 2}) {
            const WeightCellEntry entry = WeightCellText(column, typed);
            EXPECT_FALSE(entry.accepted) << typed << " in column " << column;
            EXPECT_EQ(entry.message, "The value is not a number.") << typed;
        }
    }
    // 3.4028E+38 is the float's largest, but it shows as 3.403E+38, which is beyond it.
    EXPECT_FALSE(WeightCellText(1, "3.4028e38").accepted);
    // Rounded to four digits this is still below the float's limit, so it is accepted.
    EXPECT_EQ(WeightCellText(1, "3.4e38").cellText, "3.400E+38");
}

TEST_F(WeightsFixture, EffectiveWeightAndPointers) {
    Plane(1).WeightMag = {1, 0, 1};
    Plane(1).WeightAngle = {0, 200, 90};
    // 1 at 0 and 1 at 90: sqrt 2 = 1.414 at 45; the entry of weight 0 shows no pointer.
    EXPECT_EQ(EffectiveWeightText(Plane(1)), "1.414   @   045\xC2\xB0 ");
    // Slots 0 to 9 belong to the ten entries and slot 10 to the effective weight. Slot 11 gets a
    // marker value to show that the call leaves it alone.
    DialPointers pointers{};
    pointers[11] = {123, true};
    ShowWeightPointers(Plane(1), pointers);
    EXPECT_TRUE(pointers[0].visible);
    EXPECT_FALSE(pointers[1].visible);
    EXPECT_TRUE(pointers[2].visible);
    EXPECT_EQ(pointers[2].angle, 90);
    EXPECT_FALSE(pointers[3].visible);
    EXPECT_TRUE(pointers[10].visible);
    EXPECT_NEAR(pointers[10].angle, 45, 1e-4);
    EXPECT_EQ(pointers[11].angle, 123);  // the solution's pointers are not the weights'
}

TEST_F(WeightsFixture, TheDialPutsScaleZeroAtTheTachAndTurnsAgainstRotation) {
    g.TachChannel = 2;
    struct Case {
        double mount;
        int16_t rotation;
        double zero;
        bool clockwise;
    };
    // The zero angle is 360 minus the mount angle, so a mount of 0 gives 360, not 0, and -30 gives
    // 30. Rotation 0 turns the scale clockwise; the other values tried, 1 and 7, do not.
    const Case cases[] = {{90, 0, 270, true},
                          {90, 1, 270, false},
                          {0, 0, 360, true},
                          {-30, 1, 30, false},
                          {45, 7, 315, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mount);
        g.Setup.Channels.MountAngle[1] = c.mount;
        g.Setup.Channels.Rotation[1] = c.rotation;
        const DialScale scale = SetupDialScale(g, {0, false});
        EXPECT_EQ(scale.zeroAngle, c.zero);
        EXPECT_EQ(scale.clockwise, c.clockwise);
    }
    // Without a tach channel there is no mount angle to use, and the zero angle passed in is kept.
    g.TachChannel = 0;
    EXPECT_EQ(SetupDialScale(g, {12, true}).zeroAngle, 12);
}

TEST_F(WeightsFixture, TheSolutionAtAnyLocationWithItsInfluenceCoefficients) {
    calcs.CorrectionWeights[0] = {2.5f, 300};
    // The text shows weight per unit of response, the reciprocal of the stored magnitude: 1 / 0.5
    // = 2.000, with the angle left at 40. A zero coefficient has no reciprocal and shows n/a.
    calcs.InfluenceCoeff(1, 1) = PolarToRect(0.5f, 40);
    calcs.InfluenceCoeff(1, 2) = {0, 0};
    const SolutionTexts shown = ShowResults(g, calcs, 1, false, {});
    EXPECT_EQ(shown.caption, "Trial Balance Solution");
    EXPECT_EQ(shown.results, "BAL WTS , ANGLE  \r\n  2.500 @ 300\xC2\xB0");
    EXPECT_EQ(shown.influence,
              "Influence Coefficients:  \r\n    (Wt/EU , Angle)      \r\n"
              "2.000 @ 040\xC2\xB0\r\n"
              "n/a @ 090\xC2\xB0\r\n");  // a zero vector lies at 90 degrees
    // The pointers are optional, so their presence is asserted before the angle is read.
    ASSERT_TRUE(shown.solution);
    EXPECT_EQ(shown.solution->angle, 300);
    EXPECT_FALSE(shown.secondSolution);
    g.TrimMode = kTrue;
    EXPECT_EQ(ShowResults(g, calcs, 1, false, {}).caption, "Trim Balance Solution");
}

TEST_F(WeightsFixture, TheSolutionAtFixedLocationsIsSplitOntoTheGridPositions) {
    SetFixed(2, 10, 0);
    calcs.CorrectionWeights[1] = {10, 50};
    std::vector<std::string> positions;
    // The split works on the angle texts of the grid's third column. The correction at 50 degrees
    // falls between the positions 36 and 72.
    for (const WeightGridRow& row : FillWeightGrid(g, 2, 11)) positions.push_back(row[2]);
    const SolutionTexts shown = ShowResults(g, calcs, 2, true, positions);
    // 10 sin 22 / sin 36 = 6.373 at 36, 10 sin 14 / sin 36 = 4.116 at 72.
    EXPECT_EQ(shown.results, "BAL WTS , ANGLE  \r\n  6.373 @ 036\xC2\xB0\r\n  4.116 @ 072\xC2\xB0");
    ASSERT_TRUE(shown.solution && shown.secondSolution);
    EXPECT_EQ(shown.solution->angle, 36);
    EXPECT_EQ(shown.secondSolution->angle, 72);
    // ShowResults also stores the two parts in calcs, under the plane's index, besides returning
    // the texts.
    EXPECT_EQ(calcs.SplitWeightsLow[1].angle, 36);
    EXPECT_NEAR(calcs.SplitWeightsHigh[1].magnitude, 4.116, 5e-4);
}

TEST(BalanceWindowNumbers, AWindowOpenedAfterAnotherClosedTakesTheCountAsItsNumber) {
    WindowLayout layout;
    // A negative count is treated as zero, so the first window gets number 1.
    layout.BalanceWindowCount = -3;
    EXPECT_EQ(OpenBalanceWindow(layout), 1);
    EXPECT_EQ(OpenBalanceWindow(layout), 2);
    // Closing lowers the count from 2 to 1, and the next opening raises it to 2 again. The number
    // is simply the count after opening.
    CloseBalanceWindow(layout);  // the first of the two
    EXPECT_EQ(OpenBalanceWindow(layout), 2);

    SaveBalanceWindowRect(layout, 2, {10, 20, 4875, 5715});
    SaveBalanceWindowRect(layout, 9, {1, 1, 1, 1});  // no such window: nothing stored
    const StoredRect stored = BalanceWindowRect(layout, 2);
    EXPECT_EQ(stored.top, 10);
    EXPECT_EQ(stored.width, 4875);
    // Each side of the rectangle is judged by itself: a width of 0 or a top of -1 counts as not
    // stored, while the left edge stays available.
    layout.BalanceWidth[1] = 0;
    layout.BalanceTop[1] = -1;
    EXPECT_FALSE(BalanceWindowRect(layout, 2).width);
    EXPECT_FALSE(BalanceWindowRect(layout, 2).top);
    EXPECT_TRUE(BalanceWindowRect(layout, 2).left);
    // Window numbers start at 1, so 0 yields no stored value.
    EXPECT_FALSE(BalanceWindowRect(layout, 0).left);
}

}  // namespace
}  // namespace veltrim
