/*
 * Measures from the singular values of the coefficient matrix how strongly reading errors are
 * magnified in the corrections, and finds the two planes hardest to tell apart.
 * AssessJobConditioning gathers coefficients and readings channel by channel, and
 * AssessConditioning does the arithmetic on that plain data. ConditioningWarning puts the result
 * into a sentence for the operator.
 */
#include "balance/conditioning.h"

#include <Eigen/SVD>
#include <cmath>
#include <limits>

#include "balance/predicted_vibration.h"
#include "balance/run_reading.h"
#include "core/number_format.h"

namespace veltrim {

Conditioning AssessConditioning(const std::vector<std::vector<std::complex<double>>>& columns,
                                const std::vector<std::complex<double>>& readings) {
    Conditioning result;
    const auto planes = Eigen::Index(columns.size());
    const auto responses = Eigen::Index(readings.size());
    Eigen::MatrixXcd a(responses, planes);
    for (Eigen::Index p = 0; p < planes; ++p) {
        for (Eigen::Index r = 0; r < responses; ++r)
            a(r, p) = columns[std::size_t(p)][std::size_t(r)];
    }
    const Eigen::JacobiSVD<Eigen::MatrixXcd> svd(a, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const Eigen::VectorXd& sigma = svd.singularValues();
    // Eigen sorts singular values from largest to smallest, so the first and last give the ratio.
    const double smallest = sigma(sigma.size() - 1);
    result.conditionNumber =
        smallest > 0 ? sigma(0) / smallest : std::numeric_limits<double>::infinity();
    // The negated test also warns when the condition number is not a number; exactly
    // kConditionWarning does not warn.
    result.warned = !(result.conditionNumber <= kConditionWarning);

    // A reading error e moves the corrections by pinv(A) e; the worst 1 % error moves correction
    // p by 1 % of |readings| times the length of row p of pinv(A).
    Eigen::VectorXcd y(responses);
    for (Eigen::Index r = 0; r < responses; ++r) y(r) = readings[std::size_t(r)];
    // The inverse divides by every singular value, and since they are sorted, testing the smallest
    // covers them all.
    if (smallest > 0) {
        const Eigen::MatrixXcd pinv =
            svd.matrixV() * sigma.cwiseInverse().asDiagonal() * svd.matrixU().adjoint();
        const Eigen::VectorXcd x = pinv * y;
        for (Eigen::Index p = 0; p < planes; ++p) {
            // Readings of length 10 and a row of length 0.5 move the correction by 0.05, which is
            // 2.5 % of a correction of 2. A correction of zero has no size to take a percentage of
            // and counts as infinite.
            const double moved = 0.01 * y.norm() * pinv.row(p).norm();
            result.sensitivityPercent.push_back(std::abs(x(p)) > 0
                                                    ? 100 * moved / std::abs(x(p))
                                                    : std::numeric_limits<double>::infinity());
        }
    } else {
        result.sensitivityPercent.assign(std::size_t(planes),
                                         std::numeric_limits<double>::infinity());
    }

    // Starting below 0 lets the first pair be taken even when its cosine is 0.
    double nearest = -1;
    for (Eigen::Index i = 0; i < planes; ++i) {
        for (Eigen::Index j = i + 1; j < planes; ++j) {
            const double lengths = a.col(i).norm() * a.col(j).norm();
            // The absolute value drops the phase, so columns that differ only by a complex factor
            // count as parallel, with cosine 1. A column of zeros is given 1 as well.
            const double cosine = lengths > 0 ? std::abs(a.col(i).dot(a.col(j))) / lengths : 1;
            if (cosine > nearest) {
                nearest = cosine;
                result.pairFirst = int(i) + 1;
                result.pairSecond = int(j) + 1;
            }
        }
    }
    return result;
}

std::optional<Conditioning> AssessJobConditioning(const GlobalValues& g,
                                                  const BalanceCalcs& calcs) {
    const int planes = g.Log.PlaneCount;
    // Fewer responses than planes would leave less than one singular value per plane.
    if (planes < 2 || int(g.ResponseChannels.size()) < planes) return std::nullopt;
    const BalanceRun& base = g.Log.Runs[SolutionBaseSlot(g, calcs)];
    std::vector<std::vector<std::complex<double>>> columns(static_cast<std::size_t>(planes));
    std::vector<std::complex<double>> readings;
    for (std::size_t r = 0; r < g.ResponseChannels.size(); ++r) {
        const int channel = g.ResponseChannels[r];
        readings.push_back(RunReading(base, channel));
        // Each channel adds one entry to every column, which keeps row r of the matrix in step
        // with readings[r].
        for (int p = 1; p <= planes; ++p) {
            const ComplexValue c = calcs.InfluenceCoeff(p, int(r) + 1);
            columns[std::size_t(p - 1)].push_back({c.re, c.im});
        }
    }
    return AssessConditioning(columns, readings);
}

std::string ConditioningWarning(const Conditioning& c) {
    if (!c.warned) return {};
    std::string shares;
    for (double share : c.sensitivityPercent) {
        if (!shares.empty()) shares += ", ";
        // An infinite share has no number to print and reads "all".
        shares += std::isfinite(share) ? FormatPattern(share, "0") + " %" : "all";
    }
    const std::string number =
        std::isfinite(c.conditionNumber) ? FormatPattern(c.conditionNumber, "0") : "infinite";
    return "Planes " + std::to_string(c.pairFirst) + " and " + std::to_string(c.pairSecond) +
           " are not independent for these sensors (condition number " + number +
           "): a 1 % error in the readings can move the corrections by up to " + shares + ".";
}

}  // namespace veltrim
