// The shaft's angle from the tach's edges: exact at each edge, following a changing speed
// between them, blind to unevenly spaced markers, and given up where the edges cannot be trusted.

#include "acquisition/shaft_angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace veltrim {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::size_t kN = 4096;

// A shaft at `rate` turns per sample at sample 0, changing by `ramp` a sample, at angle 0 at
// sample `start`: angle(t) = rate (t - start) + ramp (t^2 - start^2) / 2.
struct Shaft {
    double rate, ramp, start;
    double Turns(double t) const { return rate * (t - start) + ramp * (t * t - start * start) / 2; }
    // Where the angle is `turns`, from the quadratic's root.
    double When(double turns) const {
        if (ramp == 0) return start + turns / rate;
        const double c = rate * start + ramp * start * start / 2 + turns;
        return (-rate + std::sqrt(rate * rate + 2 * ramp * c)) / ramp;
    }
    // `pulses` crossings a turn, the k-th of each turn at `offsets[k]` turns after the turn edge.
    std::vector<double> Crossings(int pulses, const std::vector<double>& offsets) const {
        std::vector<double> crossings;
        for (int turn = 0;; ++turn) {
            for (int k = 0; k < pulses; ++k) {
                const double t = When(turn + offsets[std::size_t(k)]);
                if (t >= double(kN)) return crossings;
                crossings.push_back(t);
            }
        }
    }
};

// The largest angle, in degrees, between the phasors filled in and the shaft's own.
double WorstDegrees(const ShaftAngle& angle, const Shaft& shaft) {
    std::vector<float> c(kN), s(kN);
    angle.FillPhasors(c.data(), s.data(), kN);
    double worst = 0;
    for (std::size_t k = 0; k < kN; ++k) {
        const std::complex<double> z(c[k], s[k]);
        const double d = std::arg(z * std::polar(1.0, -2 * kPi * shaft.Turns(double(k))));
        worst = std::max(worst, std::abs(d) * 180 / kPi);
    }
    return worst;
}

TEST(ShaftAngle, FollowsTheShaftBetweenItsEdges) {
    // Between two edges the angle is interpolated linearly: on a ramp it departs from the
    // shaft's by at most ramp T^2 / 8 turns, midway through a turn of T samples: 0.01125° here
    // (T = 100, ramp 2.5e-8). Before the first edge and after the last it follows the shaft's
    // acceleration, which a quadratic angle has exactly (carried on at the rate of the nearest
    // turn instead, it would be 2.5e-8 x (50 x 60 + 60^2 / 2) turns = 0.043° off 60 samples
    // beyond). Floats hold the phasors to about 1e-5°.
    struct Case {
        const char* name;
        Shaft shaft;
        int pulses;
        std::vector<double> offsets;
        double degrees;
    };
    const std::vector<Case> cases = {
        {"steady", {0.01, 0, 37.25}, 1, {0}, 1e-4},
        {"speeding up", {0.01, 2.5e-8, 37.25}, 1, {0}, 0.0113},
        {"slowing down", {0.0105, -2.5e-8, 60.5}, 1, {0}, 0.0113},
        // Three markers a quarter and a half turn from the first: only every third crossing
        // marks a turn, so their spacing bends nothing.
        {"three uneven markers", {0.01, 2.5e-8, 37.25}, 3, {0, 0.25, 0.5}, 0.0113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShaftAngle angle;
        angle.Resize(kN);
        ASSERT_TRUE(angle.Follow(c.shaft.Crossings(c.pulses, c.offsets), c.pulses));
        EXPECT_LT(WorstDegrees(angle, c.shaft), c.degrees);
    }
}

TEST(ShaftAngle, GivesUpWhereTheEdgesCannotBeTrusted) {
    const Shaft shaft{0.01, 0, 37.25};
    const std::vector<double> crossings = shaft.Crossings(1, {0});  // every 100 samples
    ShaftAngle angle;
    angle.Resize(kN);
    ASSERT_TRUE(angle.Follow(crossings, 1));

    std::vector<double> missed = crossings;
    missed.erase(missed.begin() + 10);  // a turn of 200 samples after one of 100
    std::vector<double> doubled = crossings;
    doubled.insert(doubled.begin() + 10, crossings[10] + 30);  // a turn of 30 then one of 70
    const std::vector<double> twoTurns(crossings.begin(), crossings.begin() + 2);
    struct Case {
        const char* name;
        std::vector<double> crossings;
        int pulses;
    };
    const std::vector<Case> cases = {
        {"a pulse missed", missed, 1},
        {"a pulse counted twice", doubled, 1},
        {"two edges, one turn", twoTurns, 1},
        {"no pulses a turn", crossings, 0},
        {"none at all", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(angle.Follow(c.crossings, c.pulses));
        EXPECT_FALSE(angle.Following());
    }
}

}  // namespace
}  // namespace veltrim
