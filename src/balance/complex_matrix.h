#pragma once

#include <vector>

#include "balance/vectors.h"
#include "core/messages.h"

namespace veltrim {

// A small complex matrix with rows and columns numbered from 1, each element float32.
class ComplexMatrix {
  public:
    ComplexMatrix(int rows, int cols) : rows_(rows), cols_(cols), data_(std::size_t(rows * cols)) {}

    ComplexValue& operator()(int row, int col) {
        return data_[std::size_t((row - 1) * cols_ + col - 1)];
    }
    const ComplexValue& operator()(int row, int col) const {
        return data_[std::size_t((row - 1) * cols_ + col - 1)];
    }
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

  private:
    int rows_, cols_;
    std::vector<ComplexValue> data_;
};

// The conjugate transpose: the least-squares normal equations need it for complex coefficients.
ComplexMatrix ConjugateTranspose(const ComplexMatrix& a);

// Each element's sum of products is formed in double precision, then rounded to float32.
ComplexMatrix Multiply(const ComplexMatrix& left, const ComplexMatrix& right);

// Gauss-Jordan inversion of the n x n block of an n x 2n matrix whose right half holds the
// identity; afterwards the right half holds the inverse. A pivot whose squared magnitude is below
// 1.0E-14 shows "Matrix Determinant == 0. Invalid Data Entry." and returns false.
bool Invert(int n, ComplexMatrix& m, MessageSink& messages);

}  // namespace veltrim
