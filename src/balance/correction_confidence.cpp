/*
 * Turns the scatter of the 1x readings into 95 % half-widths for the weight and angle of each
 * correction. ConfidenceOfSolution gathers the readings and their covariances, and
 * PropagateReadingSpread solves the job again with each reading nudged to see how far the weights
 * move. SteadyHalfWidths then supplies the width above which a plane is flagged unsteady, and
 * ConfidenceText words one plane's result. When something needed is missing, every plane gets an
 * unknown result with a reason instead of an empty list, so results still match planes by index.
 */
#include "balance/correction_confidence.h"

#include <algorithm>
#include <cmath>

#include "balance/balance_quality.h"
#include "core/number_format.h"
#include "core/rotor_data_file.h"

namespace veltrim {
namespace {

constexpr const char* kNotKept = "no spread kept for a reading";

std::vector<CorrectionConfidence> AllUnknown(int planes, const std::string& reason) {
    CorrectionConfidence unknown;
    unknown.unknownReason = reason;
    return std::vector<CorrectionConfidence>(std::size_t(planes), unknown);
}

}  // namespace

// First-order error propagation with numerical derivatives, which works for either solution method
// because SolveJob is treated as a black box. `covariances` must have an entry for every run and
// response in `job`. Each reading costs four solves, so 3 runs of 2 responses take 1 + 6 * 4 = 25.
std::vector<CorrectionConfidence> PropagateReadingSpread(const JobReadings& job,
                                                         const ReadingCovariances& covariances,
                                                         SolutionMethod method,
                                                         const std::vector<double>& limits,
                                                         const std::string& unknownReason) {
    const std::optional<JobSolution> solved = SolveJob(job, method, limits);
    if (!solved) return AllUnknown(job.planes, "no solution");
    const std::vector<Complex>& w = solved->weights;
    std::vector<double> varMagnitude(w.size(), 0), varAngle(w.size(), 0);
    for (std::size_t slot = 0; slot < job.runs.size(); ++slot) {
        for (std::size_t r = 0; r < job.runs[slot].size(); ++r) {
            const std::optional<ReadingCovariance>& cov = covariances[slot][r];
            // A correction can depend on any of the readings, so one reading without a spread
            // leaves every plane unknown.
            if (!cov) return AllUnknown(job.planes, unknownReason);
            const Complex z = job.runs[slot][r];
            // The step follows the size of the reading and its scatter: magnitude 2 with variances
            // adding up to 0.01 gives 1e-6 * 2.1. The tiny constant keeps h above zero for a zero
            // reading without scatter, as h is divided by below.
            const double h = 1e-6 * (std::abs(z) + std::sqrt(cov->varRe + cov->varIm)) + 1e-300;
            // The derivative of every weight with respect to the reading's real and imaginary
            // part.
            std::vector<Complex> dRe(w.size()), dIm(w.size());
            // The two parts are nudged separately because the solution also uses conjugates of the
            // readings, so a single complex derivative would not describe it.
            for (int part = 0; part < 2; ++part) {
                const Complex step = part == 0 ? Complex(h, 0) : Complex(0, h);
                // Fresh copies each time, so that only one reading differs from the measured job
                // in each solve.
                JobReadings up = job, down = job;
                up.runs[slot][r] += step;
                down.runs[slot][r] -= step;
                const std::optional<JobSolution> a = SolveJob(up, method, limits);
                const std::optional<JobSolution> b = SolveJob(down, method, limits);
                if (!a || !b) return AllUnknown(job.planes, "no solution");
                for (std::size_t p = 0; p < w.size(); ++p) {
                    (part == 0 ? dRe : dIm)[p] = (a->weights[p] - b->weights[p]) / (2 * h);
                }
            }
            for (std::size_t p = 0; p < w.size(); ++p) {
                const double magnitude = std::abs(w[p]);
                // A zero weight would divide by zero below. Its variances stay 0, which gives a
                // weight half-width of 0 and, further down, an angle of 180.
                if (magnitude == 0) continue;
                // d|w| = Re(conj(w) dw) / |w|; d arg w = Im(conj(w) dw) / |w|^2.
                const auto weigh = [&](double gRe, double gIm) {
                    // The variance of a sum of two correlated parts. Slopes 1 and 2 with variances
                    // 0.01 and 0.04 and covariance 0.005 give 0.01 + 0.16 + 0.02 = 0.19.
                    return gRe * gRe * cov->varRe + gIm * gIm * cov->varIm +
                           2 * gRe * gIm * cov->covReIm;
                };
                const Complex cRe = std::conj(w[p]) * dRe[p], cIm = std::conj(w[p]) * dIm[p];
                // Adding up variances over the readings takes their errors to be independent of
                // one another; only the real and imaginary parts of the same reading are
                // correlated.
                varMagnitude[p] += weigh(cRe.real() / magnitude, cIm.real() / magnitude);
                varAngle[p] += weigh(cRe.imag() / (magnitude * magnitude),
                                     cIm.imag() / (magnitude * magnitude));
            }
        }
    }
    std::vector<CorrectionConfidence> result;
    for (std::size_t p = 0; p < w.size(); ++p) {
        CorrectionConfidence c;
        c.known = true;
        // The root of the variance is a standard deviation in the weight's own unit. The angle's
        // is in radians, so 0.01 becomes 0.57 degrees before the coverage factor, and it is capped
        // at 180, where every direction is possible.
        c.weight95 = kCoverage95 * std::sqrt(varMagnitude[p]);
        // A zero weight has no angle to be sure of.
        c.angle95 = std::abs(w[p]) == 0
                        ? 180
                        : std::min(180.0, kCoverage95 * std::sqrt(varAngle[p]) * 180 / kPi);
        result.push_back(c);
    }
    return result;
}

std::vector<double> SteadyHalfWidths(const GlobalValues& g, const BalanceCalcs& calcs) {
    const int planes = std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes);
    std::vector<double> widths;
    if (const std::vector<double> shares = PermissibleShares(g); !shares.empty()) {
        for (int p = 0; p < planes; ++p) {
            // g.Rotor can be used without a test here, because PermissibleShares gives a non-empty
            // result only when rotor data cover every plane.
            const PlaneRotorData& plane = g.Rotor->planes[std::size_t(p)];
            // Turns a permissible unbalance back into a weight in the plane's unit: 617 g mm at a
            // radius of 150 mm is 4.11 g, then divided by the grams in one unit.
            widths.push_back(shares[std::size_t(p)] / plane.radiusMm / Grams(1, plane.weightUnit));
        }
        return widths;
    }
    // Without permissible shares the yardstick is the correction from the initial and trial runs,
    // also when the trim solution is the one shown.
    const std::optional<JobSolution> initial =
        SolveJob(ReadingsOfJob(g, false), calcs.Method, AlarmLimits(g));
    for (int p = 0; p < planes; ++p) {
        // Without a trial solution of its own the shown correction is all there is to go by.
        const double weight = initial ? std::abs(initial->weights[std::size_t(p)])
                                      : double(calcs.CorrectionWeights[std::size_t(p)].magnitude);
        widths.push_back(kUnsteadyShare * weight);
    }
    return widths;
}

std::vector<CorrectionConfidence> ConfidenceOfSolution(const GlobalValues& g,
                                                       const BalanceCalcs& calcs) {
    const int planes = std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes);
    if (g.SolutionValid == kFalse) return AllUnknown(planes, "no solution");
    // Coefficients that were stored did not come from this job's trial runs, so the scatter of
    // those runs cannot be carried through to the weights.
    if (calcs.FromStoredCoefficients) return AllUnknown(planes, "stored coefficients");
    const bool trim = g.TrimMode != kFalse;
    const JobReadings job = ReadingsOfJob(g, trim);
    ReadingCovariances covariances;
    bool oneBlock = false;
    for (std::size_t slot = 0; slot < job.runs.size(); ++slot) {
        std::vector<std::optional<ReadingCovariance>> run;
        // The channels must come in the order of the responses in job.runs, since the two are
        // matched by index.
        for (int16_t channel : g.ResponseChannels) {
            const std::optional<OneXSpread> spread = SpreadOfReading(g, int(slot), channel);
            // A spread that is present but not known is kept apart from one that is absent, as it
            // gives a different reason. If both occur, the one-block reason is the one shown.
            if (spread && !spread->Known()) oneBlock = true;
            if (!spread || !spread->Known()) {
                run.push_back(std::nullopt);
                continue;
            }
            // The average of n blocks scatters 1/n as much as one block.
            const double n = spread->blocks;
            // A variance of 0.04 over 4 blocks becomes 0.01, which halves the standard deviation.
            // The covariance shrinks by the same factor.
            run.push_back(
                ReadingCovariance{spread->varRe / n, spread->varIm / n, spread->covReIm / n});
        }
        covariances.push_back(run);
    }
    std::vector<CorrectionConfidence> confidence = PropagateReadingSpread(
        job, covariances, calcs.Method, AlarmLimits(g), oneBlock ? kOneBlockPerAverage : kNotKept);
    const std::vector<double> steady = SteadyHalfWidths(g, calcs);
    for (std::size_t p = 0; p < confidence.size() && p < steady.size(); ++p) {
        // An unknown confidence is not flagged, since its half-width means nothing.
        confidence[p].unsteady = confidence[p].known && confidence[p].weight95 > steady[p];
    }
    return confidence;
}

std::string ConfidenceText(const CorrectionConfidence& confidence, std::string_view plusMinus,
                           std::string_view degree) {
    if (!confidence.known) return "confidence unknown (" + confidence.unknownReason + ")";
    // Both signs come from the caller in the encoding of its own output. Angles below 10 degrees
    // keep one decimal, so 8.44 reads "8.4" and 12.6 reads "13".
    return std::string(plusMinus) + " " + FormatValue(confidence.weight95) + " @ " +
           std::string(plusMinus) + " " +
           FormatPattern(confidence.angle95, confidence.angle95 < 10 ? "0.0" : "0") +
           std::string(degree);
}

}  // namespace veltrim
