// The balance quality grade: the permissible residual unbalance from the standard's formula, its
// shares between the planes, and a job's residual unbalance against them, worked by hand.

#include "balance/balance_quality.h"

#include <gtest/gtest.h>

#include "balance/balance_report.h"
#include "balance_job_fixture.h"

namespace veltrim {
namespace {

TEST(BalanceQuality, PermissibleUnbalanceFollowsTheGradeFormula) {
    struct Case {
        double grade, massKg, rpm, gmm;
    };
    const std::vector<Case> cases = {
        // G 6.3 at 3000 r/min allows e_per = 6.3 / (2 pi 3000 / 60) = 20.05 um, about the
        // 20 g mm/kg read off the standard's chart; 100 kg then allow 2005 g mm.
        {6.3, 100, 3000, 9549 * 6.3 * 100 / 3000.0},
        {6.3, 1, 3000, 20.0529},
        {2.5, 1, 3000, 7.9575},
        // The toolkit's tab at its defaults (1000 lb, 3600 RPM, G 2.5) with the exact constant
        // in place of its 5.9: 1000 * 6.015 * 2.5 / 3600 = 4.177 oz in = 3008 g mm.
        {2.5, 1000 * kKilogramsPerPound, 3600, 4.17708 * kGramsPerOunce * 25.4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PermissibleUnbalance(c.grade, c.massKg, c.rpm), c.gmm, 2e-4 * c.gmm)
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
    std::optional<BalanceQuality> quality = AssessBalanceQuality(g, why);
    ASSERT_TRUE(quality) << why;
    // 10 kg at G 6.3 and 3000 RPM: 200.5 g mm; 0.4472 g at 100 mm is 44.72 g mm.
    EXPECT_NEAR(quality->permissibleTotal, 200.529, 1e-3);
    ASSERT_EQ(quality->residualGmm.size(), 1u);
    EXPECT_NEAR(quality->residualGmm[0], 44.721, 1e-3);
    EXPECT_TRUE(quality->within[0]);
    EXPECT_EQ(quality->speedRpm, 3000);

    // The same weight in ounces is 12.68 g: 1268 g mm, outside.
    g.Rotor->planes[0].weightUnit = CorrectionWeightUnit::Ounce;
    quality = AssessBalanceQuality(g, why);
    ASSERT_TRUE(quality);
    EXPECT_NEAR(quality->residualGmm[0], 0.447214 * 28.349523 * 100, 0.01);
    EXPECT_FALSE(quality->within[0]);
    const std::vector<std::string> lines = BalanceQualityLines(*quality, ".");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "Balance quality G 6.3 at 3000 RPM: permissible residual unbalance 201 g.mm");
    EXPECT_EQ(lines[1], "Plane 1:  residual 1268 g.mm of 201 g.mm permitted: OUTSIDE");

    // Without a service speed of its own, the trim run's measured speed.
    g.Rotor->serviceSpeedRpm = 0;
    quality = AssessBalanceQuality(g, why);
    ASSERT_TRUE(quality);
    EXPECT_NEAR(quality->speedRpm, 2990, 1e-3);
}

// A radius entered in inches: the permissible unbalance in oz·in beside its g·mm. 200.53 g mm
// / (28.3495 g/oz * 25.4 mm/in) = 0.2785 oz in; the plane in mm says nothing of oz·in.
TEST_F(BalanceQualityJob, ARadiusInInchesGivesThePermissibleUnbalanceInOunceInches) {
    g.Rotor->planes[0] = {101.6, CorrectionWeightUnit::Gram, RadiusUnit::Inch};
    std::string why;
    std::optional<BalanceQuality> quality = AssessBalanceQuality(g, why);
    ASSERT_TRUE(quality) << why;
    EXPECT_NEAR(OunceInches(quality->permissibleTotal), 0.27848, 1e-5);
    std::vector<std::string> lines = BalanceQualityLines(*quality, ".");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" g.mm (0.278 oz.in)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" g.mm (0.278 oz.in) permitted: within"), std::string::npos)
        << lines[1];

    g.Rotor->planes[0] = {101.6, CorrectionWeightUnit::Gram, RadiusUnit::Millimetre};
    quality = AssessBalanceQuality(g, why);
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
        EXPECT_FALSE(AssessBalanceQuality(g, why));
        EXPECT_EQ(why, c.why);
    }
}

// The results report ends with each correction's half-widths at 95 % and the balance quality.
TEST_F(BalanceQualityJob, TheResultsReportEndsWithConfidenceAndQuality) {
    // Every average of 4 blocks scattering by 0.1 per part: 0.05 per part. The trim weight
    // w = -y W / (z1 - z0) moves by 2.236 per unit of the trim run and by 0.1 per unit of each
    // other run: |w| by 0.05 sqrt(5.02) = 0.1120, 0.2196 at 95 %, more than a fifth of 0.4472;
    // its angle by 0.1120 / 0.4472 rad, 28 degrees at 95 %.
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
        "   Readings too unsteady: average more blocks\r\n"
        "\r\n"
        "---Balance Quality (ISO 21940-11):\r\n"
        "\r\n"
        "   Balance quality G 6.3 at 3000 RPM: permissible residual unbalance 201 g\xB7mm\r\n"
        "   Plane 1:  residual 45 g\xB7mm of 201 g\xB7mm permitted: within\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
}  // namespace veltrim
