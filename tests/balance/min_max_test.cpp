// The min-max solution: on small cases worked by hand and against a brute-force search of the
// weights, never above least squares in its largest predicted 1x.

#include "balance/min_max.h"

#include <gtest/gtest.h>

#include <functional>

#include "balance/job_solution.h"
#include "balance/predicted_vibration.h"
#include "balance_job_fixture.h"

namespace veltrim {
namespace {

const Complex I(0, 1);

// The smallest peak over a grid of weights (real and imaginary part of every plane), the grid
// narrowed about its best point round after round: a search that trusts nothing but evaluation.
double BruteForcePeak(const CoefficientRows& a, const std::vector<Complex>& y,
                      const std::vector<double>& limits, std::vector<Complex> centre,
                      double halfWidth) {
    const std::size_t dims = 2 * centre.size();
    const int steps = dims <= 2 ? 40 : 10;  // grid points each side of the centre
    double best = PeakResponse(a, y, limits, centre);
    for (int round = 0; round < 14; ++round) {
        std::vector<Complex> bestW = centre;
        std::vector<int> index(dims, -steps);
        const double step = halfWidth / steps;
        while (true) {
            std::vector<Complex> w = centre;
            for (std::size_t d = 0; d < dims; ++d) {
                w[d / 2] += (d % 2 ? I : Complex(1, 0)) * (index[d] * step);
            }
            const double peak = PeakResponse(a, y, limits, w);
            if (peak < best) {
                best = peak;
                bestW = w;
            }
            std::size_t d = 0;
            while (d < dims && ++index[d] > steps) index[d++] = -steps;
            if (d == dims) break;
        }
        centre = bestW;
        halfWidth = 3 * step;
    }
    return best;
}

TEST(MinMax, HandWorkedCases) {
    struct Case {
        const char* name;
        CoefficientRows a;
        std::vector<Complex> y;
        std::vector<double> limits;
        std::vector<Complex> expected;
        double peak;
    };
    const std::vector<Case> cases = {
        // One plane seen alike by three sensors reading 1, j and -1: least squares takes off
        // their mean, j/3, and leaves |1 - j/3| = 1.054 on two of them; the circle through all
        // three about 0 has radius 1, so no weight at all is best.
        {"three alike", {{1}, {1}, {1}}, {1, I, -1}, {}, {0}, 1.0},
        // Two sensors reading 0 and 3, the second allowed twice as much: x = (3 - x) / 2 at x = 1.
        {"alarm limits", {{1}, {1}}, {0, 3}, {1, 2}, {-1}, 1.0},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<Complex>> ls = LeastSquaresWeights(c.a, c.y);
        ASSERT_TRUE(ls) << c.name;
        const std::vector<Complex> w = MinMaxWeights(c.a, c.y, c.limits, *ls);
        EXPECT_NEAR(PeakResponse(c.a, c.y, c.limits, w), c.peak, 1e-8) << c.name;
        // Near the optimum the peak may rise only with the square of a step along it, so the
        // weights are held to the square root of the peak's tolerance.
        for (std::size_t p = 0; p < w.size(); ++p) {
            EXPECT_NEAR(std::abs(w[p] - c.expected[p]), 0, 1e-4) << c.name;
        }
    }
    // Least squares there: 1.054 for the three sensors.
    EXPECT_NEAR(PeakResponse({{1}, {1}, {1}}, {1, I, -1}, {}, {-I / 3.0}), std::sqrt(10.0) / 3,
                1e-12);
}

TEST(MinMax, NoWeightsBeatItInABruteForceSearch) {
    struct Case {
        const char* name;
        CoefficientRows a;
        std::vector<Complex> y;
        std::vector<double> limits;
    };
    const std::vector<Case> cases = {
        {"one plane, four sensors",
         {{0.2 + 0.1 * I}, {-0.1 + 0.3 * I}, {0.05 - 0.2 * I}, {0.3}},
         {1.0 + 0.5 * I, -0.4 + 1.2 * I, 0.8 - 0.3 * I, 0.2 + 0.9 * I},
         {}},
        {"two planes, three sensors",
         {{0.2 + 0.1 * I, 0.05}, {0.1 - 0.2 * I, 0.15 + 0.1 * I}, {-0.05 + 0.1 * I, 0.2 - 0.1 * I}},
         {1.0 + 0.2 * I, -0.5 + 0.8 * I, 0.3 - 1.1 * I},
         {}},
        {"two planes, four sensors, limits",
         {{0.2, 0.05 * I}, {0.1 - 0.2 * I, 0.15}, {-0.05 + 0.1 * I, 0.2 - 0.1 * I}, {0.1, 0.1}},
         {1.0, -0.5 + 0.8 * I, 0.3 - 1.1 * I, 0.4 + 0.4 * I},
         {1.0, 2.0, 0.5, 1.5}},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<Complex>> ls = LeastSquaresWeights(c.a, c.y);
        ASSERT_TRUE(ls) << c.name;
        const std::vector<Complex> w = MinMaxWeights(c.a, c.y, c.limits, *ls);
        const double peak = PeakResponse(c.a, c.y, c.limits, w);
        const double lsPeak = PeakResponse(c.a, c.y, c.limits, *ls);
        double scale = 0;
        for (const Complex& v : *ls) scale = std::max(scale, std::abs(v));
        const double brute = BruteForcePeak(c.a, c.y, c.limits, *ls, 2 * scale);
        EXPECT_LE(peak, lsPeak) << c.name;
        EXPECT_LT(peak, 0.999 * lsPeak) << c.name << ": least squares is not the optimum here";
        EXPECT_LE(peak, brute + 1e-7) << c.name;
        EXPECT_GE(peak, brute - 1e-4 * brute) << c.name << ": the search found a better one";
    }
}

class MinMaxSolution : public test::BalanceJobFixture {};

TEST_F(MinMaxSolution, ItsLargestPredicted1xIsNeverAboveLeastSquares) {
    TwoPlanesThreeSensors();
    Solve();
    ASSERT_TRUE(g.SolutionValid);
    const double lsPeak = PeakPredicted(PredictVibration(g, calcs));
    calcs.Method = SolutionMethod::MinMax;
    Solve();
    ASSERT_TRUE(g.SolutionValid);
    const double minMaxPeak = PeakPredicted(PredictVibration(g, calcs));
    EXPECT_LE(minMaxPeak, lsPeak * (1 + 1e-6));
    EXPECT_LT(minMaxPeak, 0.99 * lsPeak);

    // The same in double precision, apart from the solution arrays.
    const std::optional<JobSolution> exact =
        SolveJob(ReadingsOfJob(g, false), SolutionMethod::MinMax, {});
    ASSERT_TRUE(exact);
    EXPECT_NEAR(PeakResponse(exact->coefficients, exact->target, {}, exact->weights), minMaxPeak,
                1e-5 * minMaxPeak);
}

}  // namespace
}  // namespace veltrim
