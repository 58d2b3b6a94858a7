#pragma once

// Each plane's weights on the printed report: its trial weights and whether they stay on, where
// each solution's weights go, and what the plane carries once the job is done. Every weight is
// written with the unit the rotor data give the plane.

#include <string>
#include <vector>

#include "balance/balance_calcs.h"
#include "core/global_values.h"
#include "report/balance_report_content.h"

namespace veltrim {

// The unit `plane`'s weights are in: "g" or "oz" from the rotor data, else kUnsetWeightUnit.
inline constexpr const char* kUnsetWeightUnit = "units";
std::string PlaneWeightUnit(const GlobalValues& g, int plane);
// "6.373 g @ 036°"
std::string PlaneWeightText(const GlobalValues& g, int plane, const PolarVector& weight);

bool FixedPositions(const GlobalValues& g, int plane);
// "any location" or "12 fixed positions from 000°"
std::string LocationText(const GlobalValues& g, int plane);
bool TrialWeightsKept(const GlobalValues& g, int plane);
// The fixed positions of a plane as the weights window lists them; none for a count out of range.
std::vector<float> PlanePositions(const GlobalValues& g, int plane);
// Position 1.. whose angle is `angle`; 0 when none is.
int PositionNumber(const std::vector<float>& positions, float angle);

enum class SolutionKind { Trial, Trim, OneShot };
SolutionKind KindOf(const GlobalValues& g, const BalanceCalcs& calcs);

// The weights a solution has mounted on `plane`: its correction, or on fixed positions the two
// weights it is split into.
std::vector<PolarVector> MountedWeights(const GlobalValues& g, const BalanceCalcs& calcs,
                                        int plane);
// Where a solution's weights go, in words: "beside the trial weights (left on)", "instead of the
// trial weights (removed)", ...; empty for a one-shot solution, which had no trial weights.
std::string MountNote(SolutionKind kind, bool trialWeightsKept);

// Every trial weight entry of each plane, their resultant, and whether they stay on.
std::vector<PlaneTrialContent> TrialWeights(const GlobalValues& g);

// The weights one solution puts on each plane.
struct SolutionWeights {
    SolutionKind kind;
    std::vector<std::vector<PolarVector>> planes;  // plane p at [p - 1]
};

// What stays on each plane once the weights of `solved` (the report's solutions in the order
// they are mounted) are on: the kept trial weights and every correction, and their resultant.
std::vector<PlaneClosingContent> Closing(const GlobalValues& g,
                                         const std::vector<SolutionWeights>& solved);

}  // namespace veltrim
