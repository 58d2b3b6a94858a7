/*
 * Works the balance solution from a copied set of readings, so it can be repeated with altered
 * readings while the stored job stays as it is. ReadingsOfJob copies the runs and effective trial
 * weights out of the globals. SolveJob turns them into influence coefficients and a target
 * vibration, solves these by LeastSquaresWeights and, for min-max, hands that answer to
 * MinMaxWeights as its start. An empty optional means no solution.
 */
#include "balance/job_solution.h"

#include <Eigen/Dense>
#include <algorithm>

#include "balance/run_reading.h"
#include "balance/weight_geometry.h"

namespace veltrim {

JobReadings ReadingsOfJob(const GlobalValues& g, bool trim) {
    JobReadings job;
    job.planes = std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes);
    job.responses = int(g.ResponseChannels.size());
    job.trim = trim;
    for (int p = 1; p <= job.planes; ++p) {
        const PlaneTrialWeights& plane = g.Log.Planes[std::size_t(p - 1)];
        job.keep.push_back(plane.KeepTrialWeights != kFalse);
        const ComplexValue w = EffectiveWeight(plane).rect;
        job.trialWeights.emplace_back(w.re, w.im);
    }
    // Slot 0 is the initial run and slot p the trial run of plane p; a trim run follows them, so
    // two planes with trim fill slots 0 to 3.
    const int lastSlot = job.planes + (trim ? 1 : 0);
    for (int slot = 0; slot <= lastSlot; ++slot) {
        std::vector<Complex> run;
        for (int16_t channel : g.ResponseChannels) {
            run.push_back(RunReading(g.Log.Runs[std::size_t(slot)], channel));
        }
        job.runs.push_back(run);
    }
    return job;
}

std::optional<std::vector<Complex>> LeastSquaresWeights(const CoefficientRows& a,
                                                        const std::vector<Complex>& y) {
    if (a.empty() || a[0].empty()) return std::nullopt;
    const Eigen::Index rows = Eigen::Index(a.size()), cols = Eigen::Index(a[0].size());
    Eigen::MatrixXcd m(rows, cols);
    Eigen::VectorXcd target(rows);
    for (Eigen::Index r = 0; r < rows; ++r) {
        target(r) = y[std::size_t(r)];
        for (Eigen::Index p = 0; p < cols; ++p) m(r, p) = a[std::size_t(r)][std::size_t(p)];
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXcd> qr(m);
    // Dependent columns leave the split between planes undetermined, so a rank below the plane
    // count gives no weights.
    if (qr.rank() < cols) return std::nullopt;
    // The minus sign makes the weights oppose the vibration: A w = -y.
    const Eigen::VectorXcd w = -qr.solve(target);
    return std::vector<Complex>(w.data(), w.data() + w.size());
}

std::optional<JobSolution> SolveJob(const JobReadings& job, SolutionMethod method,
                                    const std::vector<double>& limits) {
    JobSolution solution;
    std::vector<Complex> reference = job.runs[0];
    solution.coefficients.assign(std::size_t(job.responses),
                                 std::vector<Complex>(std::size_t(job.planes)));
    for (int p = 1; p <= job.planes; ++p) {
        const Complex weight = job.trialWeights[std::size_t(p - 1)];
        // The weight is the divisor of this plane's coefficients, so zero must stop here.
        if (weight == Complex()) return std::nullopt;
        for (int r = 0; r < job.responses; ++r) {
            const Complex run = job.runs[std::size_t(p)][std::size_t(r)];
            // With readings 2, 5 and 9 and weights 1 and 2, the first kept on, the coefficients
            // are (5 - 2) / 1 = 3 and (9 - 5) / 2 = 2.
            solution.coefficients[std::size_t(r)][std::size_t(p - 1)] =
                (run - reference[std::size_t(r)]) / weight;
            // With the trial weight kept on, the next plane's effect is measured from this run.
            if (job.keep[std::size_t(p - 1)]) reference[std::size_t(r)] = run;
        }
    }
    // Without a trim run, the target is the run of the last plane whose trial weight stayed on, or
    // the initial run if none did.
    solution.target = job.trim ? job.runs[std::size_t(job.planes + 1)] : reference;
    std::optional<std::vector<Complex>> weights =
        LeastSquaresWeights(solution.coefficients, solution.target);
    if (!weights) return std::nullopt;
    solution.weights = *weights;
    if (method == SolutionMethod::MinMax && job.responses > job.planes) {
        // Limits that do not match the responses one to one are dropped as a whole, and all
        // channels then count alike.
        const std::vector<double> used =
            limits.size() == std::size_t(job.responses) ? limits : std::vector<double>{};
        solution.weights = MinMaxWeights(solution.coefficients, solution.target, used, *weights);
    }
    return solution;
}

std::vector<double> AlarmLimits(const GlobalValues& g) {
    if (!g.Rotor || g.Rotor->alarmLimits.size() != g.ResponseChannels.size()) return {};
    return g.Rotor->alarmLimits;
}

}  // namespace veltrim
