#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "balance/vectors.h"
#include "core/records.h"

namespace veltrim {

// The resultant of a plane's trial weight entries, in both forms.
struct EffectiveWeightResult {
    PolarVector polar;
    ComplexValue rect;
};
EffectiveWeightResult EffectiveWeight(const PlaneTrialWeights& weights);

// The fixed weight positions of a plane, as the whole degrees the operator sees ("  000").
std::vector<float> PositionAngles(int32_t locationCount, float startAngle);

struct PositionPair {
    float lower = 0;
    float upper = 0;
};
// The two positions around a correction angle (0 <= angle < 360); the pair spanning 0/360 when
// the angle lies below the first position or above the last.
PositionPair NeighbourPositions(const std::vector<float>& positions, float correctionAngle);

// The weights at the lower and upper positions whose vector sum is the correction. Positions that
// coincide leave the magnitudes as they were.
struct SplitResult {
    float lowerMagnitude = 0;  // at the lower position
    float upperMagnitude = 0;
    float lowerAngle = 0;
    float upperAngle = 0;
};
void SplitCorrection(float lowerAngle, float upperAngle, float correctionAngle, float magnitude,
                     SplitResult& result);

// Clears the trial weight entries that do not sit exactly on a position (and any of magnitude 0
// or less); returns for each position row the weight text it shows ("0.00" where none).
std::vector<std::string> FitWeightsToPositions(PlaneTrialWeights& weights,
                                               const std::vector<float>& positions);

// Checks of the two location boxes. Each returns an empty text and the value to store when the
// entry is accepted, else the message to show.
struct LocationEntry {
    std::string message;
    double value = 0;
};
LocationEntry CheckLocationCount(std::string_view text);
// `locationCount` is the plane's count, raised to 10 by the caller first when below 2.
LocationEntry CheckStartAngle(std::string_view text, int32_t locationCount);

}  // namespace veltrim
