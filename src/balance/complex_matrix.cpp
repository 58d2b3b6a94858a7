/*
 * Supplies the matrix steps of a complex least-squares solution: conjugate transpose, product and
 * inverse. The first two return new matrices, while Invert overwrites the augmented matrix it is
 * given.
 */
#include "balance/complex_matrix.h"

#include <utility>

namespace veltrim {
namespace {

// Squares save a root in the pivot search; the pivot limit of 1.0E-14 therefore stands for a
// magnitude of 1.0E-7.
float SquaredMagnitude(ComplexValue a) {
    return static_cast<float>(double(a.re) * a.re + double(a.im) * a.im);
}

}  // namespace

ComplexMatrix ConjugateTranspose(const ComplexMatrix& a) {
    ComplexMatrix t(a.Cols(), a.Rows());
    for (int r = 1; r <= a.Rows(); ++r) {
        for (int c = 1; c <= a.Cols(); ++c) t(c, r) = Conjugate(a(r, c));
    }
    return t;
}

// The left matrix must have as many columns as the right has rows; the caller sees to that.
ComplexMatrix Multiply(const ComplexMatrix& left, const ComplexMatrix& right) {
    ComplexMatrix product(left.Rows(), right.Cols());
    for (int r = 1; r <= left.Rows(); ++r) {
        for (int c = 1; c <= right.Cols(); ++c) {
            double re = 0, im = 0;
            for (int i = 1; i <= left.Cols(); ++i) {
                const ComplexValue a = left(r, i), b = right(i, c);
                re += double(a.re) * b.re - double(a.im) * b.im;
                im += double(a.im) * b.re + double(a.re) * b.im;
            }
            product(r, c) = MakeComplex(re, im);
        }
    }
    return product;
}

// After a false return `m` is left partly reduced.
bool Invert(int n, ComplexMatrix& m, MessageSink& messages) {
    constexpr float kSingular = 1.0E-14f;
    for (int k = 1; k <= n; ++k) {
        int pivot = k;
        float largest = SquaredMagnitude(m(k, k));
        // Taking the largest entry as pivot keeps rounding errors from growing.
        for (int r = k + 1; r <= n; ++r) {
            const float size = SquaredMagnitude(m(r, k));
            if (size > largest) {
                largest = size;
                pivot = r;
            }
        }
        if (largest < kSingular) {
            messages.Show("Matrix Determinant == 0. Invalid Data Entry.");
            return false;
        }
        if (pivot != k) {
            for (int c = k; c <= 2 * n; ++c) std::swap(m(k, c), m(pivot, c));
        }
        const ComplexValue reciprocal = ComplexRecip(m(k, k));
        for (int c = k; c <= 2 * n; ++c) m(k, c) = ComplexMul(m(k, c), reciprocal);
        for (int r = k + 1; r <= n; ++r) {
            // Copied first, because the loop overwrites m(r, k) at its first step.
            const ComplexValue factor = m(r, k);
            for (int c = k; c <= 2 * n; ++c)
                m(r, c) = ComplexSub(m(r, c), ComplexMul(factor, m(k, c)));
        }
    }
    // Works upwards, since each row needs the finished rows below it. Only the right half is
    // updated; the left supplies the factors.
    for (int r = n - 1; r >= 1; --r) {
        for (int i = r + 1; i <= n; ++i) {
            const ComplexValue factor = m(r, i);
            for (int c = n + 1; c <= 2 * n; ++c)
                m(r, c) = ComplexSub(m(r, c), ComplexMul(factor, m(i, c)));
        }
    }
    return true;
}

}  // namespace veltrim
