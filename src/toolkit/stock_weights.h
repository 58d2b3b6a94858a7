#pragma once

// The stock calculators: the length of flat or round bar stock that weighs a given weight, and the
// weight of a given length, for the selected material.

#include <string>

#include "toolkit/toolkit_settings.h"

namespace veltrim {

struct StockLengthInputs {
    std::string FRS_txtWD1;  // thickness of flat stock, diameter of round stock
    std::string FRS_txtThickness;
    std::string FRS_txtWeight;
};

// When message is not empty the label is empty and must not be written: the window shows the
// message (exclamation icon, title) and moves focus to the frame's weight or length box.
struct StockLengthLabels {
    std::string FRS_lblLengthResults;
    std::string message;
    std::string title;
};

// materialDensity is in ounces per cubic inch; the stock type is the settings' StockType.
StockLengthLabels CalcStockLength(const StockLengthInputs& inputs, const ToolkitSettings& settings,
                                  float materialDensity);

struct StockWeightInputs {
    std::string FRS_txtWD2;
    std::string FRS_txtThickness2;
    std::string FRS_txtLength;
};

struct StockWeightLabels {
    std::string FRS_lblWeightResults;
    std::string message;
    std::string title;
};

StockWeightLabels CalcStockWeight(const StockWeightInputs& inputs, const ToolkitSettings& settings,
                                  float materialDensity);

}  // namespace veltrim
