// The confidence of each correction, carried from the readings' spread by linear propagation,
// against a Monte Carlo run of the same job: the readings drawn again and again from their spread
// and the job solved by the balance arithmetic each time.

#include "balance/correction_confidence.h"

#include <gtest/gtest.h>

#include <random>

#include "balance_job_fixture.h"

namespace veltrim {
namespace {

class CorrectionConfidenceTest : public test::BalanceJobFixture {
  protected:
    static constexpr int kBlocks = 10;

    // Two planes and three sensors; every reading averaged over kBlocks blocks that scatter by
    // `share` of its amplitude, more across than along it.
    void TwoPlaneJob(double share) {
        TwoPlanesThreeSensors();
        for (int slot = 0; slot <= 2; ++slot) {
            for (int channel = 2; channel <= 4; ++channel) {
                const BalanceRun& run = g.Log.Runs[std::size_t(slot)];
                const double a = run.Amp1x[std::size_t(channel - 1)] * share;
                // One block's spread; the average's is kBlocks times smaller.
                g.Spreads[std::size_t(slot)][std::size_t(channel - 1)] = {
                    kBlocks * 1,
                    kBlocks * a * a,
                    kBlocks * 0.5 * a * a,
                    kBlocks * 0.2 * a * a,
                    run.Amp1x[std::size_t(channel - 1)],
                    run.Phase1x[std::size_t(channel - 1)]};
            }
        }
    }

    struct Spread {
        double weight = 0, angle = 0;  // standard deviations: weight units and degrees
    };

    // Every reading drawn from its average's spread, the job solved by the balance arithmetic.
    std::vector<Spread> MonteCarlo(int samples) {
        const GlobalValues base = g;
        std::mt19937_64 random(29);
        std::normal_distribution<double> normal;
        Solve();
        const std::array<PolarVector, 8> centre = calcs.CorrectionWeights;
        std::vector<double> sumW(2, 0), sumW2(2, 0), sumA2(2, 0);
        for (int k = 0; k < samples; ++k) {
            g = base;
            for (int slot = 0; slot <= 2; ++slot) {
                for (int channel = 2; channel <= 4; ++channel) {
                    const OneXSpread& s = base.Spreads[std::size_t(slot)][std::size_t(channel - 1)];
                    const double vr = s.varRe / s.blocks, vi = s.varIm / s.blocks,
                                 c = s.covReIm / s.blocks;
                    const double l11 = std::sqrt(vr), l21 = c / l11,
                                 l22 = std::sqrt(vi - l21 * l21);
                    const double z1 = normal(random), z2 = normal(random);
                    const BalanceRun& run = base.Log.Runs[std::size_t(slot)];
                    const Complex v = std::polar(double(run.Amp1x[std::size_t(channel - 1)]),
                                                 run.Phase1x[std::size_t(channel - 1)] * kPi / 180);
                    Reading(slot, channel - 1, v + Complex(l11 * z1, l21 * z1 + l22 * z2));
                }
            }
            Solve();
            for (int p = 0; p < 2; ++p) {
                const PolarVector w = calcs.CorrectionWeights[std::size_t(p)];
                sumW[std::size_t(p)] += w.magnitude;
                sumW2[std::size_t(p)] += double(w.magnitude) * w.magnitude;
                const double turn = std::remainder(w.angle - centre[std::size_t(p)].angle, 360.0);
                sumA2[std::size_t(p)] += turn * turn;
            }
        }
        g = base;
        std::vector<Spread> spread(2);
        for (std::size_t p = 0; p < 2; ++p) {
            const double mean = sumW[p] / samples;
            spread[p].weight = std::sqrt(sumW2[p] / samples - mean * mean);
            spread[p].angle = std::sqrt(sumA2[p] / samples);
        }
        return spread;
    }

    void ExpectPropagationMatchesMonteCarlo(int samples) {
        const std::vector<Spread> mc = MonteCarlo(samples);
        Solve();
        ASSERT_TRUE(g.SolutionValid);
        const std::vector<CorrectionConfidence> confidence = ConfidenceOfSolution(g, calcs);
        ASSERT_EQ(confidence.size(), 2u);
        // A normal spread's 95 % half-width is 1.96 standard deviations.
        for (std::size_t p = 0; p < 2; ++p) {
            ASSERT_TRUE(confidence[p].known) << confidence[p].unknownReason;
            EXPECT_NEAR(confidence[p].weight95 / 1.96, mc[p].weight, 0.1 * mc[p].weight)
                << "plane " << p + 1;
            EXPECT_NEAR(confidence[p].angle95 / 1.96, mc[p].angle, 0.1 * mc[p].angle)
                << "plane " << p + 1;
        }
    }
};

TEST_F(CorrectionConfidenceTest, LeastSquaresPropagationMatchesMonteCarlo) {
    TwoPlaneJob(0.02);
    ExpectPropagationMatchesMonteCarlo(20000);
}

TEST_F(CorrectionConfidenceTest, MinMaxPropagationMatchesMonteCarlo) {
    TwoPlaneJob(0.02);
    calcs.Method = SolutionMethod::MinMax;
    ExpectPropagationMatchesMonteCarlo(3000);
}

TEST_F(CorrectionConfidenceTest, UnsteadyReadingsAreNamed) {
    TwoPlaneJob(0.002);
    Solve();
    for (const CorrectionConfidence& c : ConfidenceOfSolution(g, calcs)) {
        EXPECT_TRUE(c.known);
        EXPECT_FALSE(c.unsteady);
    }
    // 250 times the scatter: at least one weight's half-width is more than a fifth of it.
    TwoPlaneJob(0.5);
    Solve();
    bool unsteady = false;
    const std::vector<CorrectionConfidence> confidence = ConfidenceOfSolution(g, calcs);
    for (std::size_t p = 0; p < confidence.size(); ++p) {
        const double weight = calcs.CorrectionWeights[p].magnitude;
        EXPECT_EQ(confidence[p].unsteady, confidence[p].weight95 > 0.2 * weight);
        unsteady = unsteady || confidence[p].unsteady;
    }
    EXPECT_TRUE(unsteady);
    EXPECT_STREQ(kUnsteadyWarning, "Readings too unsteady: average more blocks");
}

TEST_F(CorrectionConfidenceTest, OneBlockPerAverageLeavesItUnknown) {
    TwoPlaneJob(0.02);
    g.Spreads[1][2].blocks = 1;
    Solve();
    for (const CorrectionConfidence& c : ConfidenceOfSolution(g, calcs)) {
        EXPECT_FALSE(c.known);
        EXPECT_EQ(c.unknownReason, "one block per average");
        EXPECT_EQ(ConfidenceText(c, "+/-", "deg"), "confidence unknown (one block per average)");
    }
    // A reading typed over its measured one has no spread.
    TwoPlaneJob(0.02);
    g.Log.Runs[0].Amp1x[1] += 0.5f;
    Solve();
    EXPECT_EQ(ConfidenceOfSolution(g, calcs)[0].unknownReason, "no spread kept for a reading");
}

// A trim correction near zero: initial 4 at 0, trial 2 at 90 with 10 at 0 removed, trim 0.2 at 0.
// The trial correction is -4 * 10 / (2j - 4) = 8 + 4j, 8.944; the trim one 0.4 + 0.2j, 0.4472.
// Every reading averaged over 4 blocks scattering by `variance` per part and block: the trim
// weight's half-width at 95 % is 1.96 * sqrt(variance / 4) * sqrt(2.236^2 + 0.1^2 + 0.1^2) =
// 2.1957 sqrt(variance). However long the runs are averaged it stays above a fifth of 0.4472, so
// it is judged against what the job must reach: 10 kg at G 6.3 and 3000 RPM permit 200.5 g mm,
// 2.005 g at 100 mm; without rotor data a fifth of the trial correction, 1.789.
class NearZeroTrimCorrection : public test::BalanceJobFixture {
  protected:
    void Runs(double variance, bool rotorData) {
        Job(1, 1);
        Reading(0, 1, 4.0);
        Reading(1, 1, Complex(0, 2));
        Reading(2, 1, 0.2);
        for (int slot = 0; slot <= 2; ++slot) {
            BalanceRun& run = g.Log.Runs[std::size_t(slot)];
            run.Speed = 2990;
            g.Spreads[std::size_t(slot)][1] = {4, variance,     variance,
                                               0, run.Amp1x[1], run.Phase1x[1]};
        }
        Weight(1, 10, 0, false);
        g.Rotor.reset();
        if (rotorData) {
            RotorData rotor;
            rotor.mass = 10;
            rotor.grade = 6.3;
            rotor.serviceSpeedRpm = 3000;
            rotor.planes = {{100, CorrectionWeightUnit::Gram}};
            g.Rotor = rotor;
        }
        Solve(true);
    }
};

TEST_F(NearZeroTrimCorrection, UnsteadinessIsJudgedAgainstWhatTheJobMustReach) {
    struct Case {
        double variance;
        bool rotorData;
        double halfWidth, steadyUpTo;
        bool unsteady;
    };
    const std::vector<Case> cases = {
        // 0.2196 is half the correction: steady against either measure.
        {0.01, true, 0.21957, 2.00529, false},
        {0.01, false, 0.21957, 1.78885, false},
        // 1.976: within the permitted 2.005 g, beyond a fifth of the trial correction.
        {0.81, true, 1.97613, 2.00529, false},
        {0.81, false, 1.97613, 1.78885, true},
        // 2.196: beyond both.
        {1.0, true, 2.19570, 2.00529, true},
        {1.0, false, 2.19570, 1.78885, true},
    };
    for (const Case& c : cases) {
        Runs(c.variance, c.rotorData);
        ASSERT_TRUE(g.SolutionValid);
        ASSERT_NEAR(calcs.CorrectionWeights[0].magnitude, 0.44721, 1e-4);
        const std::vector<double> steady = SteadyHalfWidths(g, calcs);
        ASSERT_EQ(steady.size(), 1u);
        EXPECT_NEAR(steady[0], c.steadyUpTo, 1e-4);
        const std::vector<CorrectionConfidence> confidence = ConfidenceOfSolution(g, calcs);
        ASSERT_EQ(confidence.size(), 1u);
        ASSERT_TRUE(confidence[0].known);
        EXPECT_NEAR(confidence[0].weight95, c.halfWidth, 2e-4 * c.halfWidth);
        EXPECT_EQ(confidence[0].unsteady, c.unsteady)
            << "variance " << c.variance << (c.rotorData ? " with" : " without") << " rotor data";
    }
}

}  // namespace
}  // namespace veltrim
