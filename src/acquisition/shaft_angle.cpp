#include "acquisition/shaft_angle.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "acquisition/double_lanes.h"

namespace veltrim {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// e^(j x). A turn differs from the mean by little, so most of the angles here are small, where
// a few terms of the series are exact to double precision and far cheaper than sin and cos.
std::complex<double> Turn(double x) {
    if (std::abs(x) > 0.1) return std::polar(1.0, x);
    const double x2 = x * x;
    const double c = 1 - x2 / 2 * (1 - x2 / 12 * (1 - x2 / 30 * (1 - x2 / 56 * (1 - x2 / 90))));
    const double s = x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72))));
    return {c, s};
}

// Writes z u^m for m = 0..count-1 and returns z u^count. Four phasors turn side by side, so no
// product waits on the one before it.
std::complex<double> WriteTurning(std::complex<double> z, std::complex<double> u, float* cosine,
                                  float* sine, std::size_t count) {
    constexpr std::size_t kLanes = 4;
    double lanesRe[kLanes], lanesIm[kLanes];
    for (std::size_t i = 0; i < kLanes; ++i) {
        lanesRe[i] = z.real();
        lanesIm[i] = z.imag();
        z *= u;
    }
    const std::complex<double> u2 = u * u;
    const std::complex<double> u4 = u2 * u2;
    const double ur = u4.real(), ui = u4.imag();
    DoublePair re0 = {lanesRe[0], lanesRe[1]}, re1 = {lanesRe[2], lanesRe[3]};
    DoublePair im0 = {lanesIm[0], lanesIm[1]}, im1 = {lanesIm[2], lanesIm[3]};
    std::size_t m = 0;
    for (; m + kLanes <= count; m += kLanes) {
        StorePair(cosine + m, re0);
        StorePair(cosine + m + 2, re1);
        StorePair(sine + m, im0);
        StorePair(sine + m + 2, im1);
        const DoublePair r0 = re0 * ur - im0 * ui, r1 = re1 * ur - im1 * ui;
        im0 = re0 * ui + im0 * ur;
        im1 = re1 * ui + im1 * ur;
        re0 = r0;
        re1 = r1;
    }
    const double re[kLanes + 1] = {re0[0], re0[1], re1[0], re1[1]};
    const double im[kLanes + 1] = {im0[0], im0[1], im1[0], im1[1]};
    // Lane i now holds z u^(m + i).
    const std::size_t left = count - m;
    for (std::size_t i = 0; i < left; ++i) {
        cosine[m + i] = float(re[i]);
        sine[m + i] = float(im[i]);
    }
    return {re[left], im[left]};
}

}  // namespace

void ShaftAngle::Resize(std::size_t n) {
    edges_.clear();
    // The trigger needs a sample to release and one to cross: at most one edge per two samples.
    edges_.reserve(n / 2 + 1);
}

bool ShaftAngle::Follow(std::span<const double> crossings, int pulsesPerRev) {
    edges_.clear();
    if (pulsesPerRev < 1) return false;
    for (std::size_t k = 0; k < crossings.size(); k += std::size_t(pulsesPerRev)) {
        edges_.push_back(crossings[k]);
    }
    const double tolerance = 0.5 / pulsesPerRev;
    for (std::size_t k = 2; k < edges_.size(); ++k) {
        const double turn = edges_[k] - edges_[k - 1];
        const double before = edges_[k - 1] - edges_[k - 2];
        if (!(before > 0 && std::abs(turn - before) <= tolerance * before)) {
            edges_.clear();
            break;
        }
    }
    if (edges_.size() < 3) edges_.clear();
    return Following();
}

void ShaftAngle::FillPhasors(float* cosine, float* sine, std::size_t n) const {
    if (!Following() || n == 0) return;
    const std::size_t turns = edges_.size() - 1;
    const double meanRate = double(turns) / (edges_.back() - edges_.front());  // turns per sample
    const std::complex<double> meanStep = std::polar(1.0, kTwoPi * meanRate);
    const auto rate = [&](std::size_t k) { return 1.0 / (edges_[k + 1] - edges_[k]); };
    const auto sampleAtOrAfter = [&](double t) {
        return std::size_t(std::clamp(std::ceil(t), 0.0, double(n)));
    };

    // Turn k runs from edge k to edge k + 1; the first also takes the samples before it, the
    // last those after it. Each sample's phasor is the one before it turned by the rate of its
    // turn, so only the steps that differ from the mean need computing.
    std::complex<double> z = std::polar(1.0, -kTwoPi * rate(0) * edges_[0]);
    std::size_t begin = 0;
    for (std::size_t k = 0; k < turns; ++k) {
        const double r = rate(k);
        if (k > 0) {
            // z was carried to `begin` at the previous turn's rate; the angle is k at edge k.
            z *= Turn(kTwoPi * (r - rate(k - 1)) * (double(begin) - edges_[k]));
        }
        const std::size_t end =
            k + 1 == turns ? n : std::max(begin, sampleAtOrAfter(edges_[k + 1]));
        const std::complex<double> step = meanStep * Turn(kTwoPi * (r - meanRate));
        z = WriteTurning(z, step, cosine + begin, sine + begin, end - begin);
        begin = end;
    }

    // Before the first edge and after the last the angle is carried on as the speed changes
    // over the two turns next to it: each turn's mean rate is the rate at its middle, so the
    // two give the shaft's acceleration, and a(t) = r (t - e0) + accel (t - e0) (t - e1) / 2
    // turns the one turn's rate r into the quadratic through both its edges.
    // Turn k is the one next to the samples, turns j and j + 1 give the acceleration.
    const auto bend = [&](std::size_t from, std::size_t to, std::size_t k, std::size_t j) {
        const double e0 = edges_[k], e1 = edges_[k + 1];
        const double accel = (rate(j + 1) - rate(j)) / ((edges_[j + 2] - edges_[j]) / 2);
        // The bend g(t) = 2 pi accel (t - e0) (t - e1) / 2 is quadratic: its phasor turns by a
        // step that itself turns by 2 pi accel each sample.
        const double t = double(from);
        std::complex<double> bent = Turn(kTwoPi * accel * (t - e0) * (t - e1) / 2);
        std::complex<double> step = Turn(kTwoPi * accel * (2 * t + 1 - e0 - e1) / 2);
        const std::complex<double> stepTurn = Turn(kTwoPi * accel);
        for (std::size_t i = from; i < to; ++i) {
            const std::complex<double> z = std::complex<double>(cosine[i], sine[i]) * bent;
            cosine[i] = float(z.real());
            sine[i] = float(z.imag());
            bent *= step;
            step *= stepTurn;
        }
    };
    bend(0, sampleAtOrAfter(edges_.front()), 0, 0);
    bend(sampleAtOrAfter(edges_.back()), n, turns - 1, turns - 2);
}

}  // namespace veltrim
