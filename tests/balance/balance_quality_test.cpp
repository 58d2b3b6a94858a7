// The balance quality grade: the permissible residual unbalance from the standard's formula, its
// shares between the planes, and a job's residual unbalance against them, worked by hand.

#include "balance/balance_quality.h"

#include <gtest/gtest.h>

#include "balance/balance_report.h"
#include "balance/solution_assurance.h"
#include "balance_job_fixture.h"

namespace veltrim {
namespace {

TEST(BalanceQuality, PermissibleUnbalanceFollowsTheGradeFormula) {
    struct Case {
        double grade, massKg, rpm, gmm;
        double share;  // of gmm: the constant's 9549 stands 1.05e-4 from 9550, 3.1e-5 from 9549.3
    };
    const std::vector<Case> cases = {
        // G 6.3 at 3000 r/min allows e_per = 6.3 / (2 pi 3000 / 60) = 20.05 um, about the
        // 20 g mm/kg read off the standard's chart; 100 kg then allow 2005 g mm.
        // 9549 x 6.3 = 60158.7; / 3000 = 20.0529 exactly.
        {6.3, 100, 3000, 2005.29, 1e-6},
        {6.3, 1, 3000, 20.0529, 1e-6},
        {2.5, 1, 3000, 7.9575, 1e-6},  // 9549 x 2.5 = 23872.5; / 3000
        // The toolkit's tab at its defaults (1000 lb, 3600 RPM, G 2.5) with the exact constant
        // in place of its 5.9: 1000 * 6.015 * 2.5 / 3600 = 4.177 oz in = 3008 g mm. 6.015 is
        // 9549 x 0.45359237 / 720.078 = 6.01508 rounded, 1.3e-5 low.
        {2.5, 1000 * kKilogramsPerPound, 3600, 4.17708 * kGramsPerOunce * 25.4, 3e-5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PermissibleUnbalance(c.grade, c.massKg, c.rpm), c.gmm, c.share * c.gmm)
            << "G " << c.grade << ", " << c.massKg << " kg, " << c.rpm << " RPM";
    }
}

TEST(BalanceQuality, PlanesShareThePermissibleUnbalance) {
    struct Case {
        int planes;
        std::optional<std::array<double, 2>> bearings;
        std::vector<double> shares;
    };
    const std::vector<Case> cases = {
        {1, std::nullopt, {1000}},
        {2, std::nullopt, {500, 500}},
        // Centre of mass 400 from bearing A, 600 from B: plane 1 beside A takes 600 / 1000.
        {2, std::array<double, 2>{400, 600}, {600, 400}},
        // Close to bearing B: the shares stop at 30 % and 70 %.
        {2, std::array<double, 2>{950, 50}, {300, 700}},
        {3, std::array<double, 2>{400, 600}, {1000 / 3.0, 1000 / 3.0, 1000 / 3.0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> shares = PlaneShares(1000, c.planes, c.bearings);
        ASSERT_EQ(shares.size(), c.shares.size());
        for (std::size_t p = 0; p < shares.size(); ++p) EXPECT_NEAR(shares[p], c.shares[p], 1e-9);
    }
}

TEST(BalanceQuality, EveryTextRoundsTheUnbalanceAlike) {
    struct Case {
        double gmm;
        const char* text;
    };
    const Case cases[] = {
        {0.1234, "0.12 g.mm"},                        // three figures below 10
        {7.9575, "7.96 g.mm"},                        // G 2.5 for 1 kg at 3000 RPM
        {9.996, "10.0 g.mm"},                         // rounded up past a figure: one decimal fewer
        {10.7, "10.7 g.mm"},                          // the rotor command once said 10.7, solve 11
        {44.721, "44.7 g.mm"},                        // .4472 g at 100 mm
        {99.96, "100 g.mm"},                          // whole g mm from 100 on
        {200.529, "201 g.mm"},                        // G 6.3 for 10 kg at 3000 RPM
        {0.0526 * kGramsPerOunce * 150, "224 g.mm"},  // .0526 oz at 150 mm
        {4010.58, "4011 g.mm"},                       // G 6.3 for 120 kg at 1800 RPM
    };
    for (const Case& c : cases) EXPECT_EQ(UnbalanceText(c.gmm, "."), c.text) << c.gmm;
}

class BalanceQualityJob : public test::BalanceJobFixture {
  protected:
    // The single-plane job: initial 4 at 0, trial 2 at 90 with 10 at 0 removed, so the
    // coefficient is (2j - 4) / 10; a trim run of 0.2 at 0 still asks for
    // -0.2 / (-0.4 + 0.2j) = 0.4 + 0.2j, 0.4472 weight units.
    void SetUp() override {
        Job(1, 1);
        Reading(0, 1, 4.0);
        Reading(1, 1, Complex(0, 2));
        Reading(2, 1, 0.2);
        for (int slot = 0; slot <= 2; ++slot) g.Log.Runs[std::size_t(slot)].Speed = 2990;
        Weight(1, 10, 0, false);
        RotorData rotor;
        rotor.mass = 10;
        rotor.grade = 6.3;
        rotor.serviceSpeedRpm = 3000;
        rotor.planes = {{100, CorrectionWeightUnit::Gram}};
        g.Rotor = rotor;
    }
};

TEST_F(BalanceQualityJob, TheTrimRunsResidualIsJudgedAgainstTheGrade) {
    std::string why;
    std::optional<BalanceQuality> quality =
        AssessBalanceQuality(g, SolutionMethod::LeastSquares, why);
    ASSERT_TRUE(quality) << why;
    // 10 kg at G 6.3 and 3000 RPM: 200.5 g mm; 0.4472 g at 100 mm is 44.72 g mm.
    EXPECT_NEAR(quality->permissibleTotal, 200.529, 1e-3);
    ASSERT_EQ(quality->residualGmm.size(), 1u);
    EXPECT_NEAR(quality->residualGmm[0], 44.721, 1e-3);
    EXPECT_TRUE(quality->within[0]);
    EXPECT_EQ(quality->speedRpm, 3000);

    // The same weight in ounces is 12.68 g: 1268 g mm, outside.
    g.Rotor->planes[0].weightUnit = CorrectionWeightUnit::Ounce;
    quality = AssessBalanceQuality(g, SolutionMethod::LeastSquares, why);
    ASSERT_TRUE(quality);
    EXPECT_NEAR(quality->residualGmm[0], 0.447214 * 28.349523 * 100, 0.01);
    EXPECT_FALSE(quality->within[0]);
    const std::vector<std::string> lines = BalanceQualityLines(*quality, ".");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "Balance quality G 6.3 at 3000 RPM, rotor 10.0 kg: permissible residual unbalance "
              "201 g.mm");
    EXPECT_EQ(lines[1], "Judged on the least-squares trim correction.");
    EXPECT_EQ(lines[2],
              "Plane 1 (radius 100.0 mm, 100 % share):  residual 1268 g.mm of 201 g.mm permitted: "
              "OUTSIDE");

    // Without a service speed of its own, the trim run's measured speed.
    g.Rotor->serviceSpeedRpm = 0;
    quality = AssessBalanceQuality(g, SolutionMethod::LeastSquares, why);
    ASSERT_TRUE(quality);
    EXPECT_NEAR(quality->speedRpm, 2990, 1e-3);
}

// A rotor weighed in pounds is judged on its mass in kilograms: 264.555 lb x 0.45359237 = 120.0 kg,
// and 9549 x 6.3 x 120 / 1800 = 4010.6 g mm at G 6.3 and 1800 RPM.
TEST_F(BalanceQualityJob, ARotorWeighedInPoundsIsJudgedOnItsKilograms) {
    g.Rotor->mass = 264.555;
    g.Rotor->massUnit = MassUnit::Pound;
    g.Rotor->serviceSpeedRpm = 1800;
    EXPECT_NEAR(g.Rotor->MassKg(), 120.0, 1e-3);
    std::string why;
    const std::optional<BalanceQuality> quality =
        AssessBalanceQuality(g, SolutionMethod::LeastSquares, why);
    ASSERT_TRUE(quality) << why;
    EXPECT_NEAR(quality->permissibleTotal, 4010.6, 0.5);
}

// A radius entered in inches: the permissible unbalance in oz·in beside its g·mm. 200.53 g mm
// / (28.3495 g/oz * 25.4 mm/in) = 0.2785 oz in; the plane in mm says nothing of oz·in.
TEST_F(BalanceQualityJob, ARadiusInInchesGivesThePermissibleUnbalanceInOunceInches) {
    g.Rotor->planes[0] = {101.6, CorrectionWeightUnit::Gram, RadiusUnit::Inch};
    std::string why;
    std::optional<BalanceQuality> quality =
        AssessBalanceQuality(g, SolutionMethod::LeastSquares, why);
    ASSERT_TRUE(quality) << why;
    EXPECT_NEAR(OunceInches(quality->permissibleTotal), 0.27848, 1e-5);
    std::vector<std::string> lines = BalanceQualityLines(*quality, ".");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" g.mm (0.278 oz.in)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find(" g.mm (0.278 oz.in) permitted: within"), std::string::npos)
        << lines[2];

    g.Rotor->planes[0] = {101.6, CorrectionWeightUnit::Gram, RadiusUnit::Millimetre};
    quality = AssessBalanceQuality(g, SolutionMethod::LeastSquares, why);
    ASSERT_TRUE(quality) << why;
    for (const std::string& line : BalanceQualityLines(*quality, ".")) {
        EXPECT_EQ(line.find("oz"), std::string::npos) << line;
    }
}

TEST_F(BalanceQualityJob, NotJudgedWithoutWhatItNeeds) {
    struct Case {
        const char* why;
        std::function<void(GlobalValues&)> change;
    };
    const std::vector<Case> cases = {
        {"no rotor data", [](GlobalValues& g) { g.Rotor.reset(); }},
        // Alarm limits alone say nothing of the grade.
        {"no rotor data",
         [](GlobalValues& g) {
             g.Rotor = RotorData{};
             g.Rotor->alarmLimits = {0.1};
         }},
        {"no trim run", [](GlobalValues& g) { g.Log.Runs[2].Speed = 0; }},
        {"the rotor data give 2 correction radii for 1 planes",
         [](GlobalValues& g) { g.Rotor->planes.push_back(g.Rotor->planes[0]); }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(g);
        std::string why;
        EXPECT_FALSE(AssessBalanceQuality(g, SolutionMethod::LeastSquares, why));
        EXPECT_EQ(why, c.why);
    }
}

// The results report ends with each correction's half-widths at 95 % and the balance quality.
TEST_F(BalanceQualityJob, TheResultsReportEndsWithConfidenceAndQuality) {
    // Every average of 4 blocks scattering by 0.1 per part: 0.05 per part. The trim weight
    // w = -y W / (z1 - z0) moves by 2.236 per unit of the trim run and by 0.1 per unit of each
    // other run: |w| by 0.05 sqrt(5.02) = 0.1120, 0.2196 at 95 %, more than a fifth of 0.4472
    // but well within the 2.005 g the plane may keep at 100 mm, so the readings are steady
    // enough; its angle by 0.1120 / 0.4472 rad, 28 degrees at 95 %.
    for (int slot = 0; slot <= 2; ++slot) {
        const BalanceRun& run = g.Log.Runs[std::size_t(slot)];
        g.Spreads[std::size_t(slot)][1] = {4, 0.01, 0.01, 0, run.Amp1x[1], run.Phase1x[1]};
    }
    Solve(true);
    ASSERT_TRUE(g.SolutionValid);
    const std::string text = BalanceReportText(g, calcs, 45000);
    const std::string tail =
        "---Correction Confidence (95 %):   (BAL WT , ANGLE)\r\n"
        "\r\n"
        "   Balance Plane  1     .4472 @ 027\xB0   \xB1 .2196 @ \xB1 28\xB0\r\n"
        "\r\n"
        "---Balance Quality (ISO 21940-11):\r\n"
        "\r\n"
        "   Balance quality G 6.3 at 3000 RPM, rotor 10.0 kg: permissible residual unbalance "
        "201 g\xB7mm\r\n"
        "   Judged on the least-squares trim correction.\r\n"
        "   Plane 1 (radius 100.0 mm, 100 % share):  residual 44.7 g\xB7mm of 201 g\xB7mm "
        "permitted: within\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// One plane seen by two sensors with alarm limits of 1 and 2, the trial weight 1 @ 0 removed and
// adding 1 to both: coefficients 1 and 1. The trim run reads 0.5 and 2.
//   Least squares takes off the mean: w = -1.25, leaving 0.75 and 0.75 (shares .75 and .375).
//   Min-max weighs each against its limit: |0.5 + w| = |2 + w| / 2 at w = -1, leaving 0.5 and 1
//   (shares .5 and .5).
// 2 kg at G 6.3 and 1000 RPM permit 9549 * 6.3 * 2 / 1000 = 120.3 g mm: at 100 mm least squares
// leaves 125 g mm, outside; min-max 100 g mm, within.
class LimitedTwoSensorJob : public test::BalanceJobFixture {
  protected:
    void SetUp() override {
        Job(1, 2);
        const double initial[2] = {1, 4}, trim[2] = {0.5, 2};
        for (int s = 1; s <= 2; ++s) {
            Reading(0, s, initial[s - 1]);
            Reading(1, s, initial[s - 1] + 1);
            Reading(2, s, trim[s - 1]);
        }
        for (int slot = 0; slot <= 2; ++slot) g.Log.Runs[std::size_t(slot)].Speed = 1000;
        Weight(1, 1, 0, false);
        RotorData rotor;
        rotor.mass = 2;
        rotor.grade = 6.3;
        rotor.planes = {{100, CorrectionWeightUnit::Gram}};
        rotor.alarmLimits = {1, 2};
        g.Rotor = rotor;
    }
};

TEST_F(LimitedTwoSensorJob, TheQualityIsJudgedOnTheCorrectionOfTheMethodShown) {
    struct Case {
        SolutionMethod method;
        double residual;
        bool within;
        const char* judged;
        const char* plane;
    };
    const std::vector<Case> cases = {
        {SolutionMethod::LeastSquares, 125, false, "Judged on the least-squares trim correction.",
         "Plane 1 (radius 100.0 mm, 100 % share):  residual 125 g.mm of 120 g.mm permitted: "
         "OUTSIDE"},
        {SolutionMethod::MinMax, 100, true, "Judged on the min-max trim correction.",
         "Plane 1 (radius 100.0 mm, 100 % share):  residual 100 g.mm of 120 g.mm permitted: "
         "within"},
    };
    for (const Case& c : cases) {
        calcs.Method = c.method;
        Solve(true);
        ASSERT_TRUE(g.SolutionValid);
        const std::vector<std::string> text = BalanceQualityText(g, calcs);
        ASSERT_EQ(text.size(), 3u);
        EXPECT_EQ(text[0],
                  "Balance quality G 6.3 at 1000 RPM, rotor 2.0 kg: permissible residual "
                  "unbalance 120 g\xC2\xB7mm");
        EXPECT_EQ(text[1], c.judged);
        std::string why;
        const std::optional<BalanceQuality> quality = AssessBalanceQuality(g, c.method, why);
        ASSERT_TRUE(quality) << why;
        EXPECT_NEAR(quality->permissibleTotal, 120.317, 1e-3);
        EXPECT_NEAR(quality->residualGmm[0], c.residual, 1e-3 * c.residual);
        EXPECT_EQ(quality->within[0], c.within);
        EXPECT_EQ(BalanceQualityLines(*quality, ".")[2], c.plane);
        // The shown correction is the one judged: 1.25 or 1 weight units at 100 mm.
        EXPECT_NEAR(calcs.CorrectionWeights[0].magnitude * 100, c.residual, 1e-3 * c.residual);
    }
}

// The trial solution of the same job: the initial run reads 1 and 4. Least squares: w = -2.5,
// leaving 1.5 and 1.5, the largest share 1.5 / 1; min-max: w = -2, leaving 1 and 2, shares 1 and
// 1. Min-max's largest 1x (2) is above least squares' (1.5); its largest share is below.
TEST_F(LimitedTwoSensorJob, AlarmLimitsShowTheLargestShareByBothMethods) {
    const std::optional<MethodPeakShares> shares = PeakSharesByMethod(g, false);
    ASSERT_TRUE(shares);
    EXPECT_NEAR(shares->leastSquares, 1.5, 1e-9);
    EXPECT_NEAR(shares->minMax, 1.0, 1e-6);
    EXPECT_LE(shares->minMax, shares->leastSquares);
    struct Case {
        SolutionMethod method;
        const char* peak;
    };
    for (const Case& c : {Case{SolutionMethod::LeastSquares, "Largest predicted 1x: 1.500"},
                          Case{SolutionMethod::MinMax, "Largest predicted 1x: 2.000"}}) {
        calcs.Method = c.method;
        Solve(false);
        ASSERT_TRUE(g.SolutionValid);
        const SolutionAssurance assurance = AssureSolution(g, calcs);
        EXPECT_EQ(assurance.peakLine, c.peak);
        EXPECT_EQ(assurance.limitLine,
                  "Alarm limits in use. Largest 1x over its limit: Least Squares 150 %, "
                  "Min-Max 100 %");
        // The results report says the same.
        EXPECT_NE(BalanceReportText(g, calcs, 45000).find("\r\n---" + assurance.limitLine + "\r\n"),
                  std::string::npos);
    }
    // Without limits nothing is said of them.
    g.Rotor->alarmLimits.clear();
    Solve(false);
    EXPECT_EQ(AssureSolution(g, calcs).limitLine, "");
    EXPECT_FALSE(PeakSharesByMethod(g, false));
}

}  // namespace
}  // namespace veltrim
