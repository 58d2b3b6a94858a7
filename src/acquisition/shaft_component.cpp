#include "acquisition/shaft_component.h"

#include <cmath>
#include <numbers>

#include "acquisition/record_kernels.h"

namespace veltrim {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Σ e^(j a n) over n = 0..count-1, in the form that stays exact near a = 0 (mod 2 pi).
std::complex<double> GeometricSum(double a, std::size_t count) {
    const double half = std::sin(a / 2);
    if (std::abs(half) < 1e-12) return {double(count), 0};  // every term is 1
    const double magnitude = std::sin(a / 2 * double(count)) / half;
    return std::polar(magnitude, a / 2 * double(count - 1));
}

}  // namespace

void ShaftComponent::Resize(std::size_t n) {
    cos_.assign(n, 0.0f);
    sin_.assign(n, 0.0f);
    tuned_ = false;
}

void ShaftComponent::FillTables(double step) {
    const std::size_t n = cos_.size();
    // A rotating phasor, restarted from an exact value every stretch so that rounding cannot
    // build up over the record; lanes of eight turn together by eight steps.
    constexpr std::size_t kStretch = 256;
    std::complex<double> lane[kLanes];
    for (std::size_t j = 0; j < kLanes; ++j) lane[j] = std::polar(1.0, step * double(j));
    const std::complex<double> turn = std::polar(1.0, step * double(kLanes));
    for (std::size_t start = 0; start < n; start += kStretch) {
        const std::complex<double> origin = std::polar(1.0, step * double(start));
        std::complex<double> z[kLanes];
        for (std::size_t j = 0; j < kLanes; ++j) z[j] = origin * lane[j];
        const std::size_t end = std::min(n, start + kStretch);
        for (std::size_t i = start; i < end; i += kLanes) {
            for (std::size_t j = 0; j < kLanes && i + j < end; ++j) {
                cos_[i + j] = float(z[j].real());
                sin_[i + j] = float(z[j].imag());
                z[j] *= turn;
            }
        }
    }
}

void ShaftComponent::Invert(double cc, double cs, double ss, double scale) {
    const double determinant = cc * ss - cs * cs;
    tuned_ = std::isfinite(determinant) && determinant > 1e-12 * scale * scale;
    if (!tuned_) return;
    inverse00_ = ss / determinant;
    inverse11_ = cc / determinant;
    inverse01_ = -cs / determinant;
}

void ShaftComponent::Tune(double cyclesPerSample, const WindowTerms& terms) {
    const std::size_t n = cos_.size();
    const double step = kTwoPi * cyclesPerSample;
    FillTables(step);
    // The window is a0 - a1 cos(b n) + a2 cos(2 b n) - a3 cos(3 b n), b = 2 pi / n, so the sums
    // of the normal matrix are geometric: Σ w = n a0, and Σ w e^(j 2 step n) collects each
    // cosine's two exponentials.
    const double b = kTwoPi / double(n);
    std::complex<double> doubled = terms[0] * GeometricSum(2 * step, n);
    for (int m = 1; m < int(terms.size()); ++m) {
        const double sign = m % 2 ? -0.5 : 0.5;
        doubled += sign * terms[m] *
                   (GeometricSum(2 * step + m * b, n) + GeometricSum(2 * step - m * b, n));
    }
    const double sum = double(n) * terms[0];
    Invert((sum + doubled.real()) / 2, doubled.imag() / 2, (sum - doubled.real()) / 2, sum);
}

void ShaftComponent::TuneWholeTurns(double cyclesPerSample) {
    const std::size_t n = cos_.size();
    if (n < 2 || !(cyclesPerSample > 0)) {
        tuned_ = false;
        return;
    }
    const double step = kTwoPi * cyclesPerSample;
    FillTables(step);
    // The span [t0, t1] of whole turns, centred on the record's middle, (n - 1) / 2.
    const double turnLength = 1 / cyclesPerSample;
    const double span = std::floor(double(n - 1) / turnLength) * turnLength;
    if (span <= 0) {
        Tune(cyclesPerSample, CosineTerms(kNoWindow));
        return;
    }
    const double t0 = (double(n - 1) - span) / 2;
    const double t1 = t0 + span;
    // Trapezoids between the samples, the ends by linear interpolation from the samples either
    // side of them: the weights sum to the span, and a sinusoid integrates as in continuous time.
    const auto a = std::size_t(std::ceil(t0));
    const auto b = std::size_t(std::floor(t1));
    const double fa = double(a) - t0;
    const double fb = t1 - double(b);
    struct Weight {
        std::size_t sample;
        double value;
    };
    const Weight ends[] = {{a - 1, fa * fa / 2},
                           {a, 0.5 + fa - fa * fa / 2},
                           {b, 0.5 + fb - fb * fb / 2},
                           {b + 1, fb * fb / 2}};
    // Σ w and Σ w e^(j 2 step k): the run of ones from a to b, then the ends' departures from it.
    double sum = double(b - a + 1);
    std::complex<double> doubled = std::polar(1.0, 2 * step * double(a)) *
                                   GeometricSum(2 * step, b - a + 1);
    for (const Weight& end : ends) {
        if (end.sample >= n) continue;  // a sample before the first (a = 0) weighs nothing
        const bool inRun = end.sample >= a && end.sample <= b;
        const double extra = end.value - (inRun ? 1.0 : 0.0);
        sum += extra;
        doubled += extra * std::polar(1.0, 2 * step * double(end.sample));
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (k + 1 < a || k > b + 1) cos_[k] = sin_[k] = 0;
    }
    for (const Weight& end : ends) {
        if (end.sample >= n) continue;
        cos_[end.sample] = float(end.value * std::cos(step * double(end.sample)));
        sin_[end.sample] = float(end.value * std::sin(step * double(end.sample)));
    }
    Invert((sum + doubled.real()) / 2, doubled.imag() / 2, (sum - doubled.real()) / 2, sum);
}

std::complex<double> ShaftComponent::Of(const float* windowed) const {
    if (!tuned_) return {};
    const DotPair dots = DotWithPair(windowed, cos_.data(), sin_.data(), cos_.size());
    // R cos(step n + phi) = a cos(step n) + b sin(step n) with a = R cos phi, b = -R sin phi.
    const double a = inverse00_ * dots.first + inverse01_ * dots.second;
    const double b = inverse01_ * dots.first + inverse11_ * dots.second;
    return {a, -b};
}

}  // namespace veltrim
