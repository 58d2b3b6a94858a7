/*
 * Converts vectors between polar and rectangular form and does complex arithmetic in double
 * precision. Computed results are narrowed to float through Checked, which throws ArithmeticFault
 * if they are not finite; division and reciprocal also throw on a zero divisor.
 */
#include "balance/vectors.h"

#include <cmath>

namespace veltrim {
namespace {

constexpr int kOverflow = 6;
constexpr int kDivisionByZero = 11;

float Checked(double value) {
    const auto rounded = static_cast<float>(value);
    // Tested after narrowing, because 1e39 is a finite double but exceeds the float range.
    if (!std::isfinite(rounded)) throw ArithmeticFault(kOverflow, "Overflow");
    return rounded;
}

double SquaredMagnitude(ComplexValue a) { return double(a.re) * a.re + double(a.im) * a.im; }

}  // namespace

ComplexValue MakeComplex(double re, double im) { return {Checked(re), Checked(im)}; }

ComplexValue PolarToRect(float magnitude, float angle) {
    const double radians = angle * kPi / 180.0;
    return {Checked(magnitude * std::cos(radians)), Checked(magnitude * std::sin(radians))};
}

PolarVector RectToPolar(float re, float im) {
    const float magnitude = Checked(std::sqrt(double(re) * re + double(im) * im));
    // Avoids dividing by zero below. A zero vector gets 90 degrees.
    if (re == 0) return {magnitude, im >= 0 ? 90.0f : 270.0f};
    double angle = std::atan(double(im) / re) * 180.0 / kPi;
    // atan covers only -90 to 90 degrees, so the quadrant is restored here: (-1, -1) gives 45 +
    // 180 = 225, and (1, -1) gives -45 + 360 = 315.
    if (re < 0) angle += 180.0;
    if (angle < 0) angle += 360.0;
    return {magnitude, Checked(angle)};
}

ComplexValue ComplexSub(ComplexValue a, ComplexValue b) {
    return {Checked(double(a.re) - b.re), Checked(double(a.im) - b.im)};
}

ComplexValue ComplexMul(ComplexValue a, ComplexValue b) {
    return {Checked(double(a.re) * b.re - double(a.im) * b.im),
            Checked(double(a.im) * b.re + double(a.re) * b.im)};
}

ComplexValue ComplexDiv(ComplexValue a, ComplexValue b) {
    const double d = SquaredMagnitude(b);
    if (d == 0) throw ArithmeticFault(kDivisionByZero, "Division by zero");
    return {Checked((double(a.re) * b.re + double(a.im) * b.im) / d),
            Checked((double(a.im) * b.re - double(a.re) * b.im) / d)};
}

ComplexValue ComplexRecip(ComplexValue a) {
    const double d = SquaredMagnitude(a);
    if (d == 0) throw ArithmeticFault(kDivisionByZero, "Division by zero");
    return {Checked(a.re / d), Checked(-a.im / d)};
}

}  // namespace veltrim
