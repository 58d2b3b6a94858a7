#pragma once

// The resultant-weight calculator: any number of weight vectors summed into one, with the dots of
// the polar sketch. Weights stay in the unit they were entered in.

#include <string>
#include <vector>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

// One row of the vector list, as its two boxes hold it; an empty box reads as 0.
struct ResultantRow {
    std::string weight;
    std::string angle;
};

// A dot of the sketch on the reference circle. sizeFraction is the square root of its weight over
// the largest weight, so the dot's radius is sizeFraction times a sixteenth of the sketch width
// and its area follows its weight.
struct ResultantDot {
    float angle = 0;  // degrees, counter-clockwise from the right
    float sizeFraction = 0;
};

struct ResultantResult {
    std::string total;
    std::vector<ResultantDot> vectorDots;  // blue, one per row
    bool hasResultantDot = false;          // red, once two vectors and the empty row exist
    ResultantDot resultantDot;
};

// rows includes the trailing empty row.
ResultantResult CalcResultant(const std::vector<ResultantRow>& rows,
                              const ToolkitSettings& settings);

}  // namespace veltrim
