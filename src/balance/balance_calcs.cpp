/*
 * Solves for the weights that cancel a rotor's measured 1x vibration. BalanceSolution drives the
 * work: LoadReadings turns the logged runs into rectangular readings in VibrationMatrix,
 * CheckTrialWeights fills TrialWeightVectors, and a single-plane or multi-plane solver divides the
 * changes in vibration by those weights to get influence coefficients, then corrections. The steps
 * share these member arrays, so the order matters: the solvers read whatever the two loading steps
 * left there. A solution that passes is split onto fixed positions before the host shows it.
 */
#include "balance/balance_calcs.h"

#include "balance/complex_matrix.h"
#include "balance/fault_text.h"
#include "balance/run_reading.h"
#include "balance/weight_geometry.h"
#include "core/number_format.h"

namespace veltrim {
namespace {

// An exact comparison: a tiny but nonzero vector passes.
bool IsZero(ComplexValue c) { return c.re == 0 && c.im == 0; }

std::string ZeroReadingMessage(bool trimRun, int channel) {
    return std::string(trimRun ? "Unable to Calculate a Trim Balance Solution."
                               : "Unable to Calculate a Trial Balance Solution.") +
           "\nThe 1x Amplitude value for Channel " + Str(channel) + "\nmust be > 0.";
}

// A correction is the weight that cancels the solved vibration: half a turn from it. A single
// plane turns 180 to 360, several planes turn it to 0.
float HalfTurn(float angle, bool singlePlane) {
    // The two cases differ only at exactly 180. Elsewhere 90 becomes 270 and 270 becomes 90 in
    // both.
    const bool addHalf = singlePlane ? angle <= 180 : angle < 180;
    return addHalf ? angle + 180 : angle - 180;
}

}  // namespace

// Slots count from 0, the initial run, while columns count from 1: Reading(1, 2) takes its real
// part from [2][1] and its imaginary part from [3][1].
ComplexValue BalanceCalcs::Reading(int slot, int column) const {
    return {VibrationMatrix[2 * slot][column - 1], VibrationMatrix[2 * slot + 1][column - 1]};
}

// Loads the initial run, one trial run per plane and, for a trim, the run in slot planes + 1. A
// zero reading does not stop the loop, so the operator is told of each one in a single pass.
bool BalanceCalcs::LoadReadings(bool trim) {
    const int planes = g_.Log.PlaneCount;
    VibrationMatrix = {};
    bool ok = true;
    int column = 0;
    auto load = [&](int slot, int channel, bool trimRun) {
        const BalanceRun& run = g_.Log.Runs[slot];
        const ComplexValue v = PolarToRect(run.Amp1x[channel - 1], run.Phase1x[channel - 1]);
        VibrationMatrix[2 * slot][column - 1] = v.re;
        VibrationMatrix[2 * slot + 1][column - 1] = v.im;
        if (IsZero(v)) {
            messages_.Show(ZeroReadingMessage(trimRun, channel));
            ok = false;
        }
    };
    for (int channel = 1; channel <= kChannels; ++channel) {
        const int16_t type = g_.Setup.Channels.ChannelType[channel - 1];
        if (type == kTach || type == kUnused) continue;
        // Columns count response channels, not channel numbers: if channel 1 is a tach, channel 2
        // fills column 1.
        ++column;
        for (int slot = 0; slot <= planes; ++slot) load(slot, channel, false);
        if (trim) load(planes + 1, channel, true);
    }
    return ok;
}

// These vectors are the divisors of the influence coefficients, so a zero one rules out a
// solution. Checking goes on past a failure to report the other planes too.
bool BalanceCalcs::CheckTrialWeights() {
    bool ok = true;
    for (int p = 1; p <= g_.Log.PlaneCount; ++p) {
        TrialWeightVectors[p - 1] = EffectiveWeight(g_.Log.Planes[p - 1]).rect;
        if (IsZero(TrialWeightVectors[p - 1])) {
            messages_.Show(
                "Unable to calculate a Balance Solution.\nThe effective weight on Balance Plane " +
                Str(p) + "\nmust be > 0.");
            ok = false;
        }
    }
    return ok;
}

void BalanceCalcs::SolveSinglePlane(bool trim) {
    const ComplexValue effect = ComplexSub(Reading(1, 1), Reading(0, 1));
    InfluenceCoeff(1, 1) = ComplexDiv(effect, TrialWeightVectors[0]);
    const bool keep = g_.Log.Planes[0].KeepTrialWeights != kFalse;
    // The target is the vibration left with the rotor as it now stands. With readings of 4 before
    // and 6 after a trial weight of 2, all at 0 degrees, the coefficient is 1. With the trial
    // weight removed the correction is 4 at 180; with it kept, 6 at 180, of which 2 offsets the
    // trial weight.
    const ComplexValue target = trim ? Reading(2, 1) : keep ? Reading(1, 1) : Reading(0, 1);
    PolarVector correction = RectToPolar(ComplexDiv(target, InfluenceCoeff(1, 1)));
    correction.angle = HalfTurn(correction.angle, true);
    CorrectionWeights[0] = correction;
}

// Works through the planes in order, because a kept trial weight overwrites slot 0 with that
// plane's run. Afterwards Reading(0, r) is the last kept run, or the initial run if none was kept.
void BalanceCalcs::FormInfluenceCoefficients() {
    for (int p = 1; p <= g_.Log.PlaneCount; ++p) {
        const bool keep = g_.Log.Planes[p - 1].KeepTrialWeights != kFalse;
        for (int r = 1; r <= g_.Log.ResponseCount; ++r) {
            const ComplexValue effect = ComplexSub(Reading(p, r), Reading(0, r));
            InfluenceCoeff(p, r) = ComplexDiv(effect, TrialWeightVectors[p - 1]);
            // With the trial weight kept on, the next plane's effect is measured from this run.
            if (keep) {
                VibrationMatrix[0][r - 1] = VibrationMatrix[2 * p][r - 1];
                VibrationMatrix[1][r - 1] = VibrationMatrix[2 * p + 1][r - 1];
            }
        }
    }
}

// Least squares through the normal equations: x = inverse(aH a) aH y. With 3 responses and 2
// planes, a is 3 by 2 and the matrix to invert 2 by 2. With fewer responses than planes that
// matrix is singular.
bool BalanceCalcs::SolveMultiPlane(bool trim) {
    const int planes = g_.Log.PlaneCount;
    const int responses = g_.Log.ResponseCount;
    FormInfluenceCoefficients();

    ComplexMatrix a(responses, planes);
    for (int r = 1; r <= responses; ++r) {
        for (int p = 1; p <= planes; ++p) a(r, p) = InfluenceCoeff(p, r);
    }
    const ComplexMatrix aH = ConjugateTranspose(a);
    const ComplexMatrix normal = Multiply(aH, a);
    // The normal matrix with the identity beside it; after Invert the right half holds the
    // inverse.
    ComplexMatrix m(planes, 2 * planes);
    for (int i = 1; i <= planes; ++i) {
        for (int j = 1; j <= planes; ++j) m(i, j) = normal(i, j);
        m(i, planes + i) = {1.0f, 0.0f};
    }
    if (!Invert(planes, m, messages_)) return false;

    ComplexMatrix inverse(planes, planes);
    for (int i = 1; i <= planes; ++i) {
        for (int j = 1; j <= planes; ++j) inverse(i, j) = m(i, planes + j);
    }
    ComplexMatrix y(responses, 1);
    // Must come after FormInfluenceCoefficients, so that a trial solution starts from the
    // vibration with the kept weights on.
    for (int r = 1; r <= responses; ++r) y(r, 1) = trim ? Reading(planes + 1, r) : Reading(0, r);
    const ComplexMatrix x = Multiply(Multiply(inverse, aH), y);

    // Worked on as a copy, so planes beyond the count keep their entries and CorrectionWeights
    // changes only once the whole solution is done.
    std::array<PolarVector, 8> corrections = CorrectionWeights;
    for (int p = 1; p <= planes; ++p) {
        corrections[p - 1] = RectToPolar(x(p, 1));
        corrections[p - 1].angle = HalfTurn(corrections[p - 1].angle, false);
    }
    // With as many responses as planes, least squares already brings the predicted vibration to
    // zero, leaving no peak to lower.
    if (Method == SolutionMethod::MinMax && responses > planes) {
        MinMaxCorrections(y, corrections);
    }
    CorrectionWeights = corrections;
    return true;
}

void BalanceCalcs::MinMaxCorrections(const ComplexMatrix& y,
                                     std::array<PolarVector, 8>& corrections) const {
    const int planes = g_.Log.PlaneCount;
    const int responses = g_.Log.ResponseCount;
    CoefficientRows a(static_cast<std::size_t>(responses),
                      std::vector<Complex>(static_cast<std::size_t>(planes)));
    std::vector<Complex> target, leastSquares;
    for (int r = 1; r <= responses; ++r) {
        for (int p = 1; p <= planes; ++p) {
            const ComplexValue c = InfluenceCoeff(p, r);
            a[std::size_t(r - 1)][std::size_t(p - 1)] = {c.re, c.im};
        }
        target.emplace_back(y(r, 1).re, y(r, 1).im);
    }
    // These corrections have already had their half turn, so they are weights as mounted, not the
    // solved vibration.
    for (int p = 1; p <= planes; ++p)
        leastSquares.push_back(ComplexOf(corrections[std::size_t(p - 1)]));
    const std::vector<double> limits = AlarmLimits(g_);
    const std::vector<Complex> w = MinMaxWeights(a, target, limits, leastSquares);
    std::array<PolarVector, 8> minMax = corrections;
    std::vector<Complex> kept;
    for (int p = 1; p <= planes; ++p) {
        const Complex& weight = w[std::size_t(p - 1)];
        // No half turn here: the min-max weights are in the same sense as the least-squares ones
        // they are compared with.
        minMax[std::size_t(p - 1)] = RectToPolar(MakeComplex(weight.real(), weight.imag()));
        kept.push_back(ComplexOf(minMax[std::size_t(p - 1)]));
    }
    // Kept as the arrays keep it, a weight can round a hair above least squares' peak where the
    // two are all but equal; least squares is then the min-max answer as shown.
    if (PeakResponse(a, target, limits, kept) <= PeakResponse(a, target, limits, leastSquares)) {
        corrections = minMax;
    }
}

void BalanceCalcs::BalanceSolution(SolutionHost& host) {
    const int planes = g_.Log.PlaneCount;
    const bool trim = g_.TrimMode != kFalse;
    const int stepRows = 2 * planes + 5;
    // For 2 planes stepRows is 9, so a trim selects row 8 and a trial solution row 6.
    host.SelectStep(trim ? stepRows - 1 : stepRows - 3);

    FromStoredCoefficients = false;
    g_.SolutionValid = kTrue;
    try {
        if (!LoadReadings(trim)) g_.SolutionValid = kFalse;
        // Run even when the readings failed, so both kinds of problem are reported at once.
        if (!CheckTrialWeights()) g_.SolutionValid = kFalse;
        if (g_.SolutionValid) {
            if (planes == 1 && g_.Log.ResponseCount == 1) {
                SolveSinglePlane(trim);
            } else if (!SolveMultiPlane(trim)) {
                g_.SolutionValid = kFalse;
            }
        }
    } catch (const ArithmeticFault& fault) {
        // Weights computed from a fault would be wrong: report it and show none.
        messages_.Show(FaultText(fault));
        g_.SolutionValid = kFalse;
    }
    // A failed solution is neither split nor shown, and TrialCorrections keeps the last valid
    // trial answer.
    if (!g_.SolutionValid) return;
    if (!trim) {
        TrialCorrections = CorrectionWeights;
        HasTrialCorrections = true;
    }
    // A "Fixed Loc." plane's correction is only useful split onto its positions.
    SplitFixedPlanes();
    host.ShowResults();
}

void BalanceCalcs::SplitPlane(int plane) {
    const std::vector<float> positions = PositionAngles(g_.Setup.Planes.LocationCount[plane - 1],
                                                        g_.Setup.Planes.StartAngle[plane - 1]);
    // Without positions the plane's earlier split stays as it was.
    if (positions.empty()) return;
    const PolarVector& correction = CorrectionWeights[plane - 1];
    const PositionPair pair = NeighbourPositions(positions, correction.angle);
    SplitResult split{SplitWeightsLow[plane - 1].magnitude, SplitWeightsHigh[plane - 1].magnitude};
    SplitCorrection(pair.lower, pair.upper, correction.angle, correction.magnitude, split);
    // The split's own angles: a position listed at 360 is mounted, and reported, at 0.
    SplitWeightsLow[plane - 1] = {split.lowerMagnitude, split.lowerAngle};
    SplitWeightsHigh[plane - 1] = {split.upperMagnitude, split.upperAngle};
}

void BalanceCalcs::SplitFixedPlanes() {
    for (int p = 1; p <= g_.Log.PlaneCount; ++p) {
        // Planes in mode 0 take their correction at any angle, so their split entries are left
        // alone.
        if (g_.Setup.Planes.LocationMode[p - 1] != 0) SplitPlane(p);
    }
}

}  // namespace veltrim
