#pragma once

// The AC coupling of a sound interface's inputs as the operator gives it (the high pass's corner
// and order), and its response, by which each 1x is corrected back to the signal before it.

#include <complex>
#include <optional>
#include <string>
#include <string_view>

namespace veltrim {

inline constexpr int kLargestCouplingOrder = 4;
inline constexpr double kHighestCouplingHz = 1000;

// A Butterworth high pass of `order` with its -3 dB corner at `cornerHz` (order 1 is the
// interface's coupling capacitor, an RC). A corner of 0 is a DC-coupled input.
struct AcCoupling {
    double cornerHz = 0;
    int order = 1;

    bool Given() const { return cornerHz > 0; }
    bool operator==(const AcCoupling&) const = default;
};

// The coupling's gain and phase at `hz`: 1 without a coupling; its lead is the argument.
std::complex<double> CouplingResponse(const AcCoupling& coupling, double hz);

// Nothing and the reason in `error` unless 0 <= corner <= 1000 Hz and the order is 1 to 4.
std::optional<AcCoupling> CheckedCoupling(double cornerHz, int order, std::string& error);
// "3.2" (first order) or "3.2,2": the corner in Hz and the order, as the command line gives it.
std::optional<AcCoupling> ParseCouplingOption(std::string_view text, std::string& error);

}  // namespace veltrim
