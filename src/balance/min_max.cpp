/*
 * Lowers the highest channel of a least-squares solution by an interior-point search.
 * MinMaxWeights has Cones rewrite the complex equations as scaled real ones, then adds a bound t
 * on the peak to the unknowns. Barrier gives the cost and derivatives at one tau, and Centre
 * minimises that cost, each round starting from the point the last one reached. The search must
 * begin and stay strictly inside the cones, where the logarithms are defined. PeakResponse
 * measures both the start and the result, and decides which is returned.
 */
#include "balance/min_max.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace veltrim {
namespace {

// Each channel's 1x as a real pair: e_r = c_r + M_r u, with u the weights' real and imaginary
// parts, plane after plane.
struct Cone {
    Eigen::Vector2d c;
    Eigen::Matrix<double, 2, Eigen::Dynamic> m;
};

std::vector<Cone> Cones(const CoefficientRows& a, const std::vector<Complex>& y,
                        const std::vector<double>& limits) {
    std::vector<Cone> cones;
    for (std::size_t r = 0; r < a.size(); ++r) {
        // Dividing by the limit lets one bound t serve all channels: a 1x of 2 against a limit of
        // 4 counts as 0.5.
        const double scale = limits.empty() ? 1.0 : 1.0 / limits[r];
        Cone cone;
        cone.c = Eigen::Vector2d(y[r].real(), y[r].imag()) * scale;
        cone.m.resize(2, Eigen::Index(2 * a[r].size()));
        for (std::size_t p = 0; p < a[r].size(); ++p) {
            const double re = a[r][p].real() * scale, im = a[r][p].imag() * scale;
            const Eigen::Index col = Eigen::Index(2 * p);
            cone.m(0, col) = re;
            // A complex product as a real 2 by 2 block: (re + i im)(u + i v) has real part re u -
            // im v and imaginary part im u + re v.
            cone.m(0, col + 1) = -im;
            cone.m(1, col) = im;
            cone.m(1, col + 1) = re;
        }
        cones.push_back(cone);
    }
    return cones;
}

// The barrier problem at one tau, over z = (u, t).
struct Barrier {
    // Held by reference, so the cones must outlive the barrier.
    const std::vector<Cone>& cones;
    Eigen::Index n;  // entries of u

    // Inside every cone, with t above 0.
    bool Inside(const Eigen::VectorXd& z) const {
        const double t = z(n);
        // The squared test below would also pass for a t under -|e|, so the sign is checked first.
        // Written as negations, both tests reject NaN too.
        if (!(t > 0)) return false;
        for (const Cone& cone : cones) {
            const Eigen::Vector2d e = cone.c + cone.m * z.head(n);
            if (!(t * t - e.squaredNorm() > 0)) return false;
        }
        return true;
    }
    double Value(const Eigen::VectorXd& z, double tau) const {
        const double t = z(n);
        double value = tau * t;
        for (const Cone& cone : cones) {
            const Eigen::Vector2d e = cone.c + cone.m * z.head(n);
            // Defined only where Inside holds; Centre tests that before it calls this on a trial
            // point.
            value -= std::log(t * t - e.squaredNorm());
        }
        return value;
    }
    void Derivatives(const Eigen::VectorXd& z, double tau, Eigen::VectorXd& gradient,
                     Eigen::MatrixXd& hessian) const {
        const double t = z(n);
        gradient = Eigen::VectorXd::Zero(n + 1);
        hessian = Eigen::MatrixXd::Zero(n + 1, n + 1);
        gradient(n) = tau;
        for (const Cone& cone : cones) {
            const Eigen::Vector2d e = cone.c + cone.m * z.head(n);
            const double s = t * t - e.squaredNorm();
            // s's gradient and Hessian; the barrier -log s has gradient -g/s and Hessian
            // g g' / s^2 - (Hessian of s) / s.
            Eigen::VectorXd g(n + 1);
            g.head(n) = -2 * cone.m.transpose() * e;
            g(n) = 2 * t;
            gradient -= g / s;
            hessian += g * g.transpose() / (s * s);
            // The Hessian of s is -2 M'M over u and 2 over t, so subtracting it over s adds here
            // and subtracts on the next line.
            hessian.topLeftCorner(n, n) += 2 * cone.m.transpose() * cone.m / s;
            hessian(n, n) -= 2 / s;
        }
    }
};

// Newton's method with a backtracking line search that stays inside the cones.
void Centre(const Barrier& barrier, double tau, Eigen::VectorXd& z) {
    for (int step = 0; step < 100; ++step) {
        Eigen::VectorXd gradient;
        Eigen::MatrixXd hessian;
        barrier.Derivatives(z, tau, gradient, hessian);
        const Eigen::VectorXd delta = -hessian.ldlt().solve(gradient);
        // Half of this is the drop in cost that the quadratic model predicts for a full step,
        // which makes it the stopping measure.
        const double decrement = -gradient.dot(delta);
        if (!std::isfinite(decrement) || decrement / 2 <= 1e-12) return;
        const double before = barrier.Value(z, tau);
        double length = 1;
        while (length > 1e-12) {
            const Eigen::VectorXd next = z + length * delta;
            // Inside comes first because Value takes logarithms. The cost must then fall by at
            // least a quarter of what the slope promises for this length, else the step is halved.
            if (barrier.Inside(next) &&
                barrier.Value(next, tau) <= before - 0.25 * length * decrement) {
                z = next;
                break;
            }
            length /= 2;
        }
        // No step was accepted, so z is unchanged and another pass would repeat the same search.
        if (length <= 1e-12) return;
    }
}

}  // namespace

double PeakResponse(const CoefficientRows& a, const std::vector<Complex>& y,
                    const std::vector<double>& limits, const std::vector<Complex>& w) {
    double peak = 0;
    for (std::size_t r = 0; r < a.size(); ++r) {
        Complex e = y[r];
        for (std::size_t p = 0; p < w.size(); ++p) e += a[r][p] * w[p];
        peak = std::max(peak, std::abs(e) / (limits.empty() ? 1.0 : limits[r]));
    }
    return peak;
}

std::vector<Complex> MinMaxWeights(const CoefficientRows& a, const std::vector<Complex>& y,
                                   const std::vector<double>& limits,
                                   const std::vector<Complex>& start) {
    const double startPeak = PeakResponse(a, y, limits, start);
    // A peak of zero cannot be bettered, and the peak is a divisor when tau is set below.
    if (!(startPeak > 0) || !std::isfinite(startPeak) || a.empty()) return start;
    const std::vector<Cone> cones = Cones(a, y, limits);
    const Eigen::Index n = Eigen::Index(2 * start.size());
    const Barrier barrier{cones, n};

    Eigen::VectorXd z(n + 1);
    for (std::size_t p = 0; p < start.size(); ++p) {
        z(Eigen::Index(2 * p)) = start[p].real();
        z(Eigen::Index(2 * p + 1)) = start[p].imag();
    }
    // Every channel is at most startPeak, so half as much again puts the start strictly inside
    // every cone.
    z(n) = 1.5 * startPeak;
    // Each cone's barrier has degree 2: after centring, t is within 2N / tau of the optimum.
    const double degree = 2.0 * double(cones.size());
    // The first gap bound equals the starting peak: three channels and a peak of 2 give tau = 6 /
    // 2 = 3. Each round cuts the bound tenfold, so about ten rounds reach the tolerance.
    double tau = degree / startPeak;
    for (int round = 0; round < 40 && degree / tau > 1e-10 * startPeak; ++round) {
        Centre(barrier, tau, z);
        tau *= 10;
    }
    // The loop raises tau after centring, so the last tau still needs its own pass.
    Centre(barrier, tau, z);

    std::vector<Complex> w(start.size());
    for (std::size_t p = 0; p < w.size(); ++p) {
        w[p] = {z(Eigen::Index(2 * p)), z(Eigen::Index(2 * p + 1))};
    }
    return PeakResponse(a, y, limits, w) <= startPeak ? w : start;
}

}  // namespace veltrim
