#pragma once

#include <stdexcept>
#include <string>

namespace veltrim {

// A vector at the running speed in polar form: magnitude and angle in degrees, counter-clockwise
// from the real axis.
struct PolarVector {
    float magnitude = 0;
    float angle = 0;
    bool operator==(const PolarVector&) const = default;
};

struct ComplexValue {
    float re = 0;
    float im = 0;
    bool operator==(const ComplexValue&) const = default;
};

// An arithmetic fault inside the balance arithmetic: a division by zero or a result that is not
// a finite number. It carries the error number and description the operator is shown.
class ArithmeticFault : public std::runtime_error {
  public:
    ArithmeticFault(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int Number() const { return number_; }

  private:
    int number_;
};

inline constexpr double kPi = 3.14159265358979;

// Each result is rounded to float32 after being formed in double precision; a result that is
// not finite raises ArithmeticFault.
ComplexValue PolarToRect(float magnitude, float angle);
PolarVector RectToPolar(float re, float im);
inline PolarVector RectToPolar(ComplexValue c) { return RectToPolar(c.re, c.im); }
ComplexValue ComplexSub(ComplexValue a, ComplexValue b);
ComplexValue ComplexMul(ComplexValue a, ComplexValue b);
ComplexValue ComplexDiv(ComplexValue a, ComplexValue b);  // b = 0 raises ArithmeticFault
ComplexValue ComplexRecip(ComplexValue a);                // a = 0 raises ArithmeticFault
// Rounds parts formed in double precision to float32, raising ArithmeticFault when not finite.
ComplexValue MakeComplex(double re, double im);
inline ComplexValue Conjugate(ComplexValue a) { return {a.re, -a.im}; }

}  // namespace veltrim
