#include "acquisition/ac_coupling.h"

#include <cmath>
#include <numbers>

#include "core/number_parse.h"

namespace veltrim {

std::complex<double> CouplingResponse(const AcCoupling& coupling, double hz) {
    if (!coupling.Given() || coupling.order < 1 || !(hz > 0)) return 1.0;
    // The low-pass prototype's poles p lie on the left half of the unit circle; s -> 1/s makes
    // it the high pass prod s / (s - p) at s = j f / fc (the poles come in conjugate pairs, so
    // this equals prod s / (1 - p s)).
    const int n = coupling.order;
    const std::complex<double> s(0.0, hz / coupling.cornerHz);
    std::complex<double> h = 1.0;
    for (int k = 1; k <= n; ++k) {
        const double angle = std::numbers::pi * double(2 * k + n - 1) / double(2 * n);
        const std::complex<double> pole = std::polar(1.0, angle);
        h *= 1.0 / (1.0 - pole / s);
    }
    return h;
}

std::optional<AcCoupling> CheckedCoupling(double cornerHz, int order, std::string& error) {
    if (!std::isfinite(cornerHz) || cornerHz < 0 || cornerHz > kHighestCouplingHz) {
        error = "The coupling's corner must lie from 0 (none) to 1000 Hz.";
        return std::nullopt;
    }
    if (order < 1 || order > kLargestCouplingOrder) {
        error = "The coupling's order must be 1 to 4.";
        return std::nullopt;
    }
    return AcCoupling{cornerHz, order};
}

std::optional<AcCoupling> ParseCouplingOption(std::string_view text, std::string& error) {
    const std::size_t comma = text.find(',');
    const std::optional<double> corner = ParseNumber(text.substr(0, comma));
    std::optional<double> order = 1.0;
    if (comma != text.npos) order = ParseNumber(text.substr(comma + 1));
    if (!corner || !order || *order != std::floor(*order) || std::abs(*order) > 1e6) {
        error = "The coupling \"" + std::string(text) +
                "\" is not a corner in Hz with an order after a comma (3.2 or 3.2,2).";
        return std::nullopt;
    }
    return CheckedCoupling(*corner, int(*order), error);
}

}  // namespace veltrim
