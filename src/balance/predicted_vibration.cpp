/*
 * Adds the influence coefficients times the correction weights to the run the solution was made
 * from, giving the expected 1x of each response channel. SolutionBaseSlot picks that run,
 * PredictVibration gathers the weights and hands them to Predict, and PeakPredicted and PeakShare
 * reduce the ideal prediction to one figure. Sums are kept as double-precision complex numbers and
 * become single-precision polar values at the end.
 */
#include "balance/predicted_vibration.h"

#include <algorithm>
#include <complex>

#include "balance/run_reading.h"
#include "balance/trial_adequacy.h"

namespace veltrim {
namespace {

// std::arg gives -180 to 180 degrees, so a negative angle is lifted by 360: -90 becomes 270.
PolarVector ToPolar(Complex c) {
    double angle = std::arg(c) * 180 / kPi;
    if (angle < 0) angle += 360;
    return {float(std::abs(c)), float(angle)};
}

// The base run plus the coefficients times the weight each plane takes.
std::vector<PolarVector> Predict(const GlobalValues& g, const BalanceCalcs& calcs,
                                 const std::vector<Complex>& weights) {
    const BalanceRun& base = g.Log.Runs[SolutionBaseSlot(g, calcs)];
    std::vector<PolarVector> predicted;
    int response = 0;
    for (int16_t channel : g.ResponseChannels) {
        // Coefficients go by the channel's 1-based place in the list, readings by its channel
        // number: with channels {2, 5}, channel 5 is response 2.
        ++response;
        Complex v = RunReading(base, channel);
        for (std::size_t p = 0; p < weights.size(); ++p) {
            const ComplexValue c = calcs.InfluenceCoeff(int(p) + 1, response);
            v += Complex(c.re, c.im) * weights[p];
        }
        predicted.push_back(ToPolar(v));
    }
    return predicted;
}

}  // namespace

int SolutionBaseSlot(const GlobalValues& g) {
    const int planes = g.Log.PlaneCount;
    return g.TrimMode != kFalse ? planes + 1 : ReferenceRunSlot(g, planes + 1);
}

int SolutionBaseSlot(const GlobalValues& g, const BalanceCalcs& calcs) {
    return calcs.FromStoredCoefficients ? 0 : SolutionBaseSlot(g);
}

PredictedVibration PredictVibration(const GlobalValues& g, const BalanceCalcs& calcs) {
    PredictedVibration result;
    result.channels = g.ResponseChannels;
    const int planes = std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes);
    std::vector<Complex> ideal, split;
    bool anySplit = false;
    for (int p = 0; p < planes; ++p) {
        ideal.push_back(ComplexOf(calcs.CorrectionWeights[std::size_t(p)]));
        if (g.Setup.Planes.LocationMode[std::size_t(p)] != 0) {
            anySplit = true;
            split.push_back(ComplexOf(calcs.SplitWeightsLow[std::size_t(p)]) +
                            ComplexOf(calcs.SplitWeightsHigh[std::size_t(p)]));
        } else {
            // A plane without fixed locations takes its ideal weight here too, so the split
            // prediction still covers the whole correction.
            split.push_back(ideal.back());
        }
    }
    result.afterCorrection = Predict(g, calcs, ideal);
    if (anySplit) result.afterSplit = Predict(g, calcs, split);
    return result;
}

double PeakPredicted(const PredictedVibration& predicted) {
    double peak = 0;
    for (const PolarVector& v : predicted.afterCorrection)
        peak = std::max(peak, double(v.magnitude));
    return peak;
}

std::optional<double> PeakShare(const PredictedVibration& predicted,
                                const std::vector<double>& limits) {
    // Two empty lists would pass the size test and give a share of 0, so empty limits are turned
    // away first.
    if (limits.empty() || limits.size() != predicted.afterCorrection.size()) return std::nullopt;
    double peak = 0;
    for (std::size_t r = 0; r < limits.size(); ++r) {
        peak = std::max(peak, predicted.afterCorrection[r].magnitude / limits[r]);
    }
    return peak;
}

}  // namespace veltrim
