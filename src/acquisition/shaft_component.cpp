#include "acquisition/shaft_component.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

void ShaftComponent::Fit::Invert(double sum, std::complex<double> doubled) {
    // cos² = (1 + cos 2x) / 2, sin² = (1 - cos 2x) / 2, cos sin = sin 2x / 2.
    const double cc = (sum + doubled.real()) / 2;
    const double ss = (sum - doubled.real()) / 2;
    const double cs = doubled.imag() / 2;
    const double determinant = cc * ss - cs * cs;
    valid = std::isfinite(determinant) && determinant > 1e-12 * sum * sum;
    if (!valid) return;
    i00 = ss / determinant;
    i11 = cc / determinant;
    i01 = -cs / determinant;
}

std::complex<double> ShaftComponent::Fit::Solve(double sumCos, double sumSin) const {
    if (!valid) return {};
    // R cos(step n + phi) = a cos(step n) + b sin(step n) with a = R cos phi, b = -R sin phi.
    const double a = i00 * sumCos + i01 * sumSin;
    const double b = i01 * sumCos + i11 * sumSin;
    return {a, -b};
}

void ShaftComponent::Resize(std::size_t n) {
    n_ = n;
    // Whole stretches, each turned whole from the first; the samples past n are never read.
    const std::size_t stretches = (n + kStretch - 1) / kStretch;
    cos_.assign(stretches * kStretch, 0.0f);
    sin_.assign(stretches * kStretch, 0.0f);
    windowFit_ = turnsFit_ = Fit{};
}

void ShaftComponent::FillTables(double step) {
    // e^(j step k) over one stretch of k, turned to the start of each stretch. Both phasors turn
    // in double precision, where a few dozen turns lose nothing a float table could show, and
    // the products need no more than the tables' own float precision.
    std::complex<double> z = 1;
    const std::complex<double> turn = std::polar(1.0, step);
    for (std::size_t k = 0; k < kStretch; ++k) {
        stretchCos_[k] = float(z.real());
        stretchSin_[k] = float(z.imag());
        z *= turn;
    }
    std::complex<double> origin = 1;
    const std::complex<double> stretchTurn = std::polar(1.0, step * double(kStretch));
    for (std::size_t start = 0; start < cos_.size(); start += kStretch) {
        TurnPhasors(stretchCos_.data(), stretchSin_.data(), float(origin.real()),
                    float(origin.imag()), cos_.data() + start, sin_.data() + start, kStretch);
        origin *= stretchTurn;
    }
}

void ShaftComponent::Tune(double cyclesPerSample, const WindowTerms& terms) {
    const std::size_t n = n_;
    if (n < 2 || !(cyclesPerSample > 0 && cyclesPerSample < 0.5)) {
        windowFit_ = turnsFit_ = Fit{};
        return;
    }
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
    windowFit_.Invert(double(n) * terms[0], doubled);
    TuneWholeTurns(step);
}

void ShaftComponent::TuneWholeTurns(double step) {
    if (!PlaceWholeTurns(step)) {
        turnsFit_ = Fit{};
        return;
    }
    double sum = double(last_ - first_ + 1);
    std::complex<double> doubled =
        std::polar(1.0, 2 * step * double(first_)) * GeometricSum(2 * step, last_ - first_ + 1);
    for (const EndWeight& end : ends_) {
        if (end.sample >= n_) continue;
        sum += end.extra;
        doubled += end.extra * std::polar(1.0, 2 * step * double(end.sample));
    }
    turnsFit_.Invert(sum, doubled);
}

bool ShaftComponent::PlaceWholeTurns(double step) {
    const std::size_t n = n_;
    // The span [t0, t1] of whole turns, centred on the record's middle, (n - 1) / 2.
    const double turnLength = kTwoPi / step;
    const double span = std::floor(double(n - 1) / turnLength) * turnLength;
    if (span <= 0) return false;
    const double t0 = (double(n - 1) - span) / 2;
    const double t1 = t0 + span;
    // Trapezoids between the samples, the ends by linear interpolation from the samples either
    // side of them: the weights sum to the span, and a sinusoid integrates as in continuous time.
    first_ = std::size_t(std::ceil(t0));
    last_ = std::size_t(std::floor(t1));
    const double fa = double(first_) - t0;
    const double fb = t1 - double(last_);
    // A sample before the first (first_ = 0) or after the last weighs nothing: its weight is 0.
    ends_ = {EndWeight{first_ > 0 ? first_ - 1 : n, fa * fa / 2},
             EndWeight{first_, fa - fa * fa / 2 - 0.5}, EndWeight{last_, fb - fb * fb / 2 - 0.5},
             EndWeight{last_ + 1 < n ? last_ + 1 : n, fb * fb / 2}};
    return true;
}

void ShaftComponent::TuneToAngle(const ShaftAngle& angle, double cyclesPerSample,
                                 const WindowTerms& terms, std::span<const float> window) {
    const std::size_t n = n_;
    if (!angle.Following() || n < 2 || !(cyclesPerSample > 0 && cyclesPerSample < 0.5) ||
        (!window.empty() && window.size() < n)) {
        Tune(cyclesPerSample, terms);
        return;
    }
    angle.FillPhasors(cos_.data(), sin_.data(), n);
    // The normal matrices follow the angle too, with no closed form: both come from one pass over
    // the tables. A steadily changing speed still turns whole turns about the record's middle,
    // so the mean frequency places them.
    const bool wholeTurns = PlaceWholeTurns(kTwoPi * cyclesPerSample);
    const DoubledSums sums = SumDoubled(window.empty() ? nullptr : window.data(), wholeTurns);
    windowFit_.Invert(double(n) * terms[0], sums.weighted);
    if (!wholeTurns) {
        turnsFit_ = Fit{};
        return;
    }
    double sum = double(last_ - first_ + 1);
    std::complex<double> doubled = sums.turns;
    for (const EndWeight& end : ends_) {
        if (end.sample >= n) continue;
        sum += end.extra;
        const std::complex<double> z(cos_[end.sample], sin_[end.sample]);
        doubled += end.extra * z * z;
    }
    turnsFit_.Invert(sum, doubled);
}

namespace {

// Σ w e^(j 2 a) over [from, to) into `weighted` (w = 1 without weights) and, with Turns, Σ e^(j 2
// a) into `turns`, from the tables' cos a and sin a: e^(j 2 a) = (cos a + j sin a)^2. The sums
// only weigh the fits' image terms, where float precision is ample: each stretch of 256 samples
// is summed in floats, four lanes wide, and the stretches in doubles.
struct DoubledLanes {
    double weightedRe = 0, weightedIm = 0, turnsRe = 0, turnsIm = 0;
};

typedef float FloatQuad __attribute__((vector_size(4 * sizeof(float))));

inline FloatQuad LoadQuad(const float* p) {
    FloatQuad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}

inline double SumOfQuad(FloatQuad q) { return double(q[0] + q[1]) + double(q[2] + q[3]); }

template <bool Weighted, bool Turns>
void AddDoubled(const float* c, const float* s, const float* weights, std::size_t from,
                std::size_t to, DoubledLanes& lanes) {
    constexpr std::size_t kStretch = 256;
    std::size_t k = from;
    while (k + 4 <= to) {
        const std::size_t end = std::min(to, k + kStretch);
        FloatQuad wr = {}, wi = {}, tr = {}, ti = {};
        for (; k + 4 <= end; k += 4) {
            const FloatQuad x = LoadQuad(c + k), y = LoadQuad(s + k);
            const FloatQuad re = x * x - y * y, im = 2 * x * y;
            if constexpr (Weighted) {
                const FloatQuad w = LoadQuad(weights + k);
                wr += w * re;
                wi += w * im;
            } else {
                wr += re;
                wi += im;
            }
            if constexpr (Turns) {
                tr += re;
                ti += im;
            }
        }
        lanes.weightedRe += SumOfQuad(wr);
        lanes.weightedIm += SumOfQuad(wi);
        lanes.turnsRe += SumOfQuad(tr);
        lanes.turnsIm += SumOfQuad(ti);
    }
    for (; k < to; ++k) {
        const double x = c[k], y = s[k];
        const double re = x * x - y * y, im = 2 * x * y;
        const double w = Weighted ? double(weights[k]) : 1.0;
        lanes.weightedRe += w * re;
        lanes.weightedIm += w * im;
        if constexpr (Turns) {
            lanes.turnsRe += re;
            lanes.turnsIm += im;
        }
    }
}

template <bool Weighted>
void AddDoubledOverRecord(const float* c, const float* s, const float* weights, std::size_t n,
                          std::size_t first, std::size_t last, bool wholeTurns,
                          DoubledLanes& lanes) {
    if (!wholeTurns) {
        AddDoubled<Weighted, false>(c, s, weights, 0, n, lanes);
        return;
    }
    AddDoubled<Weighted, false>(c, s, weights, 0, first, lanes);
    AddDoubled<Weighted, true>(c, s, weights, first, last + 1, lanes);
    AddDoubled<Weighted, false>(c, s, weights, last + 1, n, lanes);
}

}  // namespace

ShaftComponent::DoubledSums ShaftComponent::SumDoubled(const float* weights,
                                                       bool wholeTurns) const {
    // The run of whole turns goes into both sums, the samples outside it into the weighted one
    // only.
    DoubledLanes lanes;
    if (weights) {
        AddDoubledOverRecord<true>(cos_.data(), sin_.data(), weights, n_, first_, last_, wholeTurns,
                                   lanes);
    } else {
        AddDoubledOverRecord<false>(cos_.data(), sin_.data(), weights, n_, first_, last_,
                                    wholeTurns, lanes);
    }
    return {{lanes.weightedRe, lanes.weightedIm}, {lanes.turnsRe, lanes.turnsIm}};
}

std::complex<double> ShaftComponent::Of(const float* windowed) const {
    if (!windowFit_.valid) return {};
    return FromSums(DotWithPair(windowed, cos_.data(), sin_.data(), n_));
}

std::complex<double> ShaftComponent::FromSums(const DotPair& sums) const {
    return windowFit_.Solve(sums.first, sums.second);
}

PhasorTables ShaftComponent::Tables() const {
    if (!windowFit_.valid) return {};
    return {cos_.data(), sin_.data()};
}

std::complex<double> ShaftComponent::OfWholeTurns(const float* record) const {
    if (!turnsFit_.valid) return {};
    DotPair dots = DotWithPair(record + first_, cos_.data() + first_, sin_.data() + first_,
                               last_ - first_ + 1);
    for (const EndWeight& end : ends_) {
        if (end.sample >= n_) continue;
        dots.first += end.extra * record[end.sample] * cos_[end.sample];
        dots.second += end.extra * record[end.sample] * sin_[end.sample];
    }
    return turnsFit_.Solve(dots.first, dots.second);
}

}  // namespace veltrim
