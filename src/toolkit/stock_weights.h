#pragma once

// The stock calculators: the length of flat or round bar stock that weighs a given weight, and the
// weight of a given length, for the selected material.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct StockLengthInputs {
    std::string widthOrDiameter;  // the width of flat stock, the diameter of round stock
    std::string thickness;
    std::string weight;
};

// When message is not empty the label is empty and must not be written: the window shows the
// message (exclamation icon, title) and moves focus to the frame's weight or length box.
struct StockLengthResult {
    std::string length;
    std::string message;
    std::string title;
};

// materialDensity is in ounces per cubic inch; the stock type is the settings' StockType.
StockLengthResult CalcStockLength(const StockLengthInputs& inputs, const ToolkitSettings& settings,
                                  float materialDensity);

struct StockWeightInputs {
    std::string widthOrDiameter;
    std::string thickness;
    std::string length;
};

struct StockWeightResult {
    std::string weight;
    std::string message;
    std::string title;
};

StockWeightResult CalcStockWeight(const StockWeightInputs& inputs, const ToolkitSettings& settings,
                                  float materialDensity);

}  // namespace veltrim
