/*
 * Turns a plane's trial weights and fixed weight positions into numbers the balance solution can
 * use. It sums the trial entries into one vector, spaces positions evenly around the circle, finds
 * the two that enclose a correction and divides the correction between them. NeighbourPositions
 * and FitWeightsToPositions work on a list in the form PositionAngles builds, and a pair from
 * NeighbourPositions fits the first two arguments of SplitCorrection. No state is kept between
 * calls: results come back by return value or through the reference parameters.
 */
#include "balance/weight_geometry.h"

#include <cmath>

#include "core/number_format.h"
#include "core/number_parse.h"

namespace veltrim {
namespace {

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Positions are kept as the text the operator sees and read back, so they are whole degrees.
float AsShown(double angle) { return static_cast<float>(LeadingNumber(FormatAngle(angle))); }

}  // namespace

EffectiveWeightResult EffectiveWeight(const PlaneTrialWeights& weights) {
    float re = 0, im = 0;
    double total = 0;
    for (int k = 0; k < kWeightEntries; ++k) {
        // Each product is formed in double, but every partial sum is rounded to float, so the
        // order of the entries can change the last digits.
        re = static_cast<float>(re +
                                weights.WeightMag[k] * std::cos(Radians(weights.WeightAngle[k])));
        im = static_cast<float>(im +
                                weights.WeightMag[k] * std::sin(Radians(weights.WeightAngle[k])));
        total += std::abs(weights.WeightMag[k]);
    }
    // Entries that cancel (two equal weights half a turn apart) leave only the rounding noise of
    // sine and cosine; that is no weight, and the solution must refuse the plane.
    const double noise = 1e-9 * total;
    // Each component is tested by itself: 5 at 0 and 5 at 180 degrees give a total of 10 and a
    // threshold of 1e-8, which clears the imaginary residue of about 6e-16.
    if (std::abs(re) <= noise) re = 0;
    if (std::abs(im) <= noise) im = 0;
    return {RectToPolar(re, im), {re, im}};
}

std::vector<float> PositionAngles(int32_t locationCount, float startAngle) {
    std::vector<float> positions;
    if (locationCount < kMinFixedPositions || locationCount > kMaxFixedPositions) return positions;
    for (int k = 1; k <= locationCount; ++k) {
        // Computed from k rather than by adding a step, so rounding does not build up; 4 positions
        // from 10 give 10, 100, 190 and 280.
        const auto angle = static_cast<float>(startAngle + (k - 1) * 360.0 / locationCount);
        positions.push_back(AsShown(angle));
    }
    return positions;
}

PositionPair NeighbourPositions(const std::vector<float>& positions, float correctionAngle) {
    if (positions.empty()) return {};
    for (std::size_t k = 0; k < positions.size(); ++k) {
        // The scan needs ascending positions. An angle exactly on a position takes it as the lower
        // one: among 0, 90, 180 and 270, 90 gives 90/180, while 300 runs off the end and gives
        // 270/0.
        if (positions[k] <= correctionAngle) continue;
        if (k == 0) break;
        return {positions[k - 1], positions[k]};
    }
    return {positions.back(), positions.front()};
}

void SplitCorrection(float lowerAngle, float upperAngle, float correctionAngle, float magnitude,
                     SplitResult& result) {
    double a1 = lowerAngle, a2 = upperAngle, c = correctionAngle;
    // Unwraps a pair that spans 0 so that the differences below are true distances: 280 and 10
    // with a correction at 5 become 280, 370 and 365.
    if (a1 > a2) a2 += 360;
    if (a1 > c) c += 360;
    result.lowerAngle = static_cast<float>(a1 >= 360 ? a1 - 360 : a1);
    result.upperAngle = static_cast<float>(a2 >= 360 ? a2 - 360 : a2);
    if (a1 == a2) return;
    const double d = std::sin(Radians(std::abs(a1 - a2)));
    // Each weight is proportional to the sine of the correction's distance from the other
    // position. For 10 at 30 degrees between 0 and 90, the upper gets 10 * sin 30 = 5 and the
    // lower 10 * sin 60 = 8.66.
    result.upperMagnitude = static_cast<float>(magnitude * std::sin(Radians(std::abs(c - a1))) / d);
    result.lowerMagnitude = static_cast<float>(magnitude * std::sin(Radians(std::abs(c - a2))) / d);
}

std::vector<std::string> FitWeightsToPositions(PlaneTrialWeights& weights,
                                               const std::vector<float>& positions) {
    std::vector<std::string> shown(positions.size(), "0.00");
    for (int k = 0; k < kWeightEntries; ++k) {
        float& magnitude = weights.WeightMag[k];
        float& angle = weights.WeightAngle[k];
        std::size_t row = positions.size();
        if (magnitude > 0) {
            // The comparison is exact, so an angle must hold the very value in the list; a row
            // left at positions.size() means no match.
            for (row = 0; row < positions.size() && positions[row] != angle; ++row) {
            }
        }
        if (row == positions.size()) {
            magnitude = 0;
            angle = 0;
        } else {
            shown[row] = FormatValue(magnitude);
        }
    }
    return shown;
}

LocationEntry CheckLocationCount(std::string_view text) {
    const double value = LeadingNumber(text);
    // The limits apply before rounding, so an entry just above the maximum is refused rather than
    // rounded down into range.
    if (value < kMinFixedPositions || value > kMaxFixedPositions) {
        return {"Invalid Value Entered.\n2 < Balance Locations < 360", 0};
    }
    return {"", std::nearbyint(value)};  // halves to even
}

LocationEntry CheckStartAngle(std::string_view text, int32_t locationCount) {
    // The limit is one spacing in whole degrees, and the limit itself is accepted: 16 positions
    // give 22.5, hence 22.
    const double limit = std::nearbyint(360.0 / locationCount);  // halves to even
    const double value = LeadingNumber(text);
    if (value < 0 || value > limit) {
        return {"Invalid Value Entered.\n0. < Starting Angle < " + FormatAngle(limit), 0};
    }
    return {"", value};
}

}  // namespace veltrim
