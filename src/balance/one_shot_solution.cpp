/*
 * Solves the correction from the initial run and stored coefficients, filling `calcs` as a trial
 * solution would. The coefficients are checked against the job first, then copied into both the
 * equations and `calcs`, so that later predictions use the same ones. The result is marked valid
 * only once every weight has been converted, and the planes are split before the host shows it.
 */
#include "balance/one_shot_solution.h"

#include <Eigen/SVD>
#include <complex>
#include <string>

#include "balance/run_reading.h"

namespace veltrim {

bool OneShotSolution(GlobalValues& g, BalanceCalcs& calcs, const StoredCoefficients& stored,
                     MessageSink& messages, SolutionHost& host) {
    g.TrimMode = kFalse;
    // Cleared before the checks, so each early return leaves no solution marked valid.
    g.SolutionValid = kFalse;
    const BalanceRun& initial = g.Log.Runs[0];
    const std::string mismatch = CoefficientsMismatch(stored, g, initial.Speed);
    if (!mismatch.empty()) {
        messages.Show(mismatch);
        return false;
    }
    const auto planes = Eigen::Index(stored.planes);
    const auto responses = Eigen::Index(g.ResponseChannels.size());
    Eigen::MatrixXcd a(responses, planes);
    Eigen::VectorXcd y(responses);
    for (Eigen::Index r = 0; r < responses; ++r) {
        const int channel = g.ResponseChannels[std::size_t(r)];
        // The negated test refuses a NaN amplitude as well as zero or a negative one.
        if (!(initial.Amp1x[channel - 1] > 0)) {
            messages.Show(
                "Unable to Calculate a One-Shot Balance Solution.\nThe 1x Amplitude "
                "value of the initial run for Channel " +
                std::to_string(channel) + "\nmust be > 0.");
            return false;
        }
        y(r) = RunReading(initial, channel);
        for (Eigen::Index p = 0; p < planes; ++p) {
            // Stored by plane and then response, the reverse of the matrix, which has a row per
            // response.
            const ComplexValue c = stored.coefficients[std::size_t(p)][std::size_t(r)];
            a(r, p) = {c.re, c.im};
            calcs.InfluenceCoeff(int(p) + 1, int(r) + 1) = c;
        }
    }
    // The least-squares weights that cancel the initial vibration: A w = -y.
    const Eigen::VectorXcd w = a.jacobiSvd(Eigen::ComputeThinU | Eigen::ComputeThinV).solve(-y);
    // A fault may come after some weights are already overwritten; SolutionValid is still false
    // then.
    try {
        for (Eigen::Index p = 0; p < planes; ++p) {
            calcs.CorrectionWeights[std::size_t(p)] =
                RectToPolar(MakeComplex(w(p).real(), w(p).imag()));
        }
    } catch (const ArithmeticFault&) {
        messages.Show(
            "Unable to Calculate a One-Shot Balance Solution.\nThe stored coefficients "
            "give no finite correction for this run.");
        return false;
    }
    // Makes SolutionBaseSlot take the initial run as the base of predictions.
    calcs.FromStoredCoefficients = true;
    // What the operator fits before the trim run, as after a trial solution.
    calcs.TrialCorrections = calcs.CorrectionWeights;
    calcs.HasTrialCorrections = true;
    g.SolutionValid = kTrue;
    calcs.SplitFixedPlanes();
    host.ShowResults();
    return true;
}

}  // namespace veltrim
