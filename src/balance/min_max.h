#pragma once

// The min-max solution: the weights that make the largest predicted 1x over the response channels
// as small as it can be, each channel's 1x optionally measured against its own alarm limit. With
// more response channels than planes, least squares keeps the sum of squares small and can leave
// one channel high; this keeps the worst one low.

#include <complex>
#include <vector>

namespace veltrim {

using Complex = std::complex<double>;

// A(r, p): the 1x change on response r per unit of weight on plane p, as rows.
using CoefficientRows = std::vector<std::vector<Complex>>;

// The largest of |y_r + sum_p A(r, p) w_p| / limit_r; an empty `limits` counts every channel
// alike (limits of 1).
double PeakResponse(const CoefficientRows& a, const std::vector<Complex>& y,
                    const std::vector<double>& limits, const std::vector<Complex>& w);

// The weights w that minimise PeakResponse, starting from `start` (the least-squares weights).
// Solved as the second-order cone problem it is (minimise t with |e_r(w)| <= t for every channel)
// by the barrier method: Newton steps on t * tau - sum log(t^2 - |e_r|^2), tau growing tenfold
// after each centring, until the barrier's bound on the gap to the optimum, 2N / tau, is below
// 1e-10 of the start's peak. Never returns weights whose peak is above the start's.
std::vector<Complex> MinMaxWeights(const CoefficientRows& a, const std::vector<Complex>& y,
                                   const std::vector<double>& limits,
                                   const std::vector<Complex>& start);

}  // namespace veltrim
