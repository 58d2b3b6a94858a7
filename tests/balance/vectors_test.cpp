// Vector conversions and complex operations of the balance arithmetic.

#include "balance/vectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltrim {
namespace {

// Checks the conversions between rectangular and polar form and the complex arithmetic on them, by
// comparing results with values worked out by hand. Angles are in degrees and come back from 0 up
// to 360, whatever turn went in. Results that have no finite float value are expected to surface
// as an ArithmeticFault rather than as infinity or NaN.
TEST(Vectors, RectToPolarFollowsItsAngleRule) {
    struct Case {
        float re, im, magnitude, angle;
    };
    // With a zero real part the quotient im/re is undefined, so the sign of im decides: 270 when
    // negative, otherwise 90, which also covers the zero vector.
    const std::vector<Case> cases = {{0, 0, 0, 90},
                                     {0, 2, 2, 90},
                                     {0, -1, 1, 270},
                                     {-1, 0, 1, 180},
                                     {1, -1, std::sqrt(2.0f), 315},
                                     {1, 1, std::sqrt(2.0f), 45},
                                     {-1, -1, std::sqrt(2.0f), 225},
                                     {3, 4, 5, 53.130102f}};
    for (const Case& c : cases) {
        const PolarVector p = RectToPolar(c.re, c.im);
        EXPECT_FLOAT_EQ(p.magnitude, c.magnitude) << c.re << "," << c.im;
        EXPECT_NEAR(p.angle, c.angle, 1e-4) << c.re << "," << c.im;
    }
}

TEST(Vectors, PolarToRectAndBackNormalisesTheAngle) {
    // The way back brings the angle into one turn: -90 + 360 = 270 and 450 - 360 = 90.
    for (auto [in, out] :
         std::vector<std::pair<float, float>>{{-90, 270}, {450, 90}, {30, 30}, {-30, 330}}) {
        const ComplexValue c = PolarToRect(2.0f, in);
        const PolarVector p = RectToPolar(c);
        EXPECT_NEAR(p.magnitude, 2.0f, 1e-6);
        EXPECT_NEAR(p.angle, out, 1e-4) << in;
    }
}

TEST(Vectors, ComplexOperations) {
    const ComplexValue a{3, 4}, b{1, -2};
    EXPECT_EQ(ComplexSub(a, b), (ComplexValue{2, 6}));
    EXPECT_EQ(ComplexMul(a, b), (ComplexValue{11, -2}));  // (3+4i)(1-2i) = 3 - 6i + 4i + 8
    EXPECT_EQ(ComplexDiv(a, b), (ComplexValue{-1, 2}));   // (3+4i)(1+2i)/5 = (-5+10i)/5
    // 1/(2i) = -i/2, and -0.5 is exact in float, so equality holds.
    EXPECT_EQ(ComplexRecip(ComplexValue{0, 2}), (ComplexValue{0, -0.5f}));
}

TEST(Vectors, DivisionByZeroAndOverflowAreFaults) {
    EXPECT_THROW(ComplexDiv({1, 1}, {0, 0}), ArithmeticFault);
    EXPECT_THROW(ComplexRecip({0, 0}), ArithmeticFault);
    // 3e38 fits in a float, but ten times that passes the maximum of about 3.4e38.
    EXPECT_THROW(ComplexMul({3e38f, 0}, {10, 0}), ArithmeticFault);
    try {
        ComplexDiv({1, 0}, {0, 0});
    } catch (const ArithmeticFault& fault) {
        EXPECT_EQ(fault.Number(), 11);
        EXPECT_STREQ(fault.what(), "Division by zero");
    }
}

}  // namespace
}  // namespace veltrim
