#pragma once

#include <array>

#include "balance/job_solution.h"
#include "balance/vectors.h"
#include "core/global_values.h"
#include "core/messages.h"

namespace veltrim {

class ComplexMatrix;

// What a solution asks of the windows: highlight the step being solved, show the results.
class SolutionHost {
  public:
    virtual ~SolutionHost() = default;
    virtual void SelectStep(int row) = 0;
    virtual void ShowResults() = 0;
};

// The balance arithmetic and its working arrays: readings in, influence coefficients and
// correction weights out. The arrays keep the last solution for the windows and the report.
class BalanceCalcs {
  public:
    BalanceCalcs(GlobalValues& globals, MessageSink& messages) : g_(globals), messages_(messages) {}

    // Checks the runs and trial weights and solves for the correction weights (trial, or trim
    // when TrimMode is set). Sets SolutionValid; a valid solution also splits the correction of
    // every "Fixed Loc." plane, then the host shows the results.
    void BalanceSolution(SolutionHost& host);

    // The two weights on fixed positions that replace plane p's correction (1-based plane).
    void SplitPlane(int plane);
    // SplitPlane for every plane in "Fixed Loc." mode.
    void SplitFixedPlanes();

    ComplexValue& InfluenceCoeff(int plane, int response) {
        return InfluenceCoeffs[(plane - 1) * 8 + (response - 1)];
    }
    const ComplexValue& InfluenceCoeff(int plane, int response) const {
        return InfluenceCoeffs[(plane - 1) * 8 + (response - 1)];
    }

    // Row 2s holds the real parts and row 2s + 1 the imaginary parts of run slot s; column k-1
    // holds response column k.
    std::array<std::array<float, 8>, 32> VibrationMatrix{};
    std::array<ComplexValue, 8> TrialWeightVectors{};
    std::array<ComplexValue, 64> InfluenceCoeffs{};
    std::array<PolarVector, 8> CorrectionWeights{};
    std::array<PolarVector, 8> SplitWeightsLow{};
    std::array<PolarVector, 8> SplitWeightsHigh{};

    // The corrections of the last valid trial solution: what the operator fits before the trim
    // run, while later trim solutions replace CorrectionWeights.
    std::array<PolarVector, 8> TrialCorrections{};
    bool HasTrialCorrections = false;

    // The last solution came from stored coefficients and the initial run alone.
    bool FromStoredCoefficients = false;

    // How several planes are solved: least squares, or the weights that keep the largest
    // predicted 1x over the response channels smallest (with more responses than planes).
    SolutionMethod Method = SolutionMethod::LeastSquares;

    // The solution held was worked by min-max: a one-shot solution from stored coefficients is
    // least squares, whatever the method chosen.
    bool SolvedByMinMax() const {
        return Method == SolutionMethod::MinMax && !FromStoredCoefficients;
    }

  private:
    bool LoadReadings(bool trim);
    bool CheckTrialWeights();
    void SolveSinglePlane(bool trim);
    bool SolveMultiPlane(bool trim);
    void FormInfluenceCoefficients();
    // Replaces the least-squares corrections by the min-max ones for the target `y`.
    void MinMaxCorrections(const ComplexMatrix& y, std::array<PolarVector, 8>& corrections) const;
    ComplexValue Reading(int slot, int column) const;

    GlobalValues& g_;
    MessageSink& messages_;
};

}  // namespace veltrim
