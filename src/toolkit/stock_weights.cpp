// The stock calculators.

#include "toolkit/stock_weights.h"

#include "balance/vectors.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "toolkit/calc_step.h"
#include "toolkit/result_text.h"

namespace veltrim {
namespace {

// Both calculators solve weight = cross-section × length × density, one for the length and the
// other for the weight. Entries are read from text and divided by the selected unit's factor, so
// the sum runs in the inches and ounces of the density. Zero entries are collected into one
// message, and the function then returns early with its label still empty. Otherwise the label
// carries the result, the given quantity and the stock and material lines.
constexpr int kRoundStock = 1;

// The last two lines of both results: what was calculated for.
std::string StockAndMaterial(const ToolkitSettings& settings) {
    return "\r\nStock Type:   " + std::string(StockTypes.at(settings.StockType)) +
           "\r\nMaterial:     " + std::string(Materials.at(settings.MaterialIndex));
}

}  // namespace

// At a density of 4.5, flat stock 2 by 0.5 inches weighs 4.5 ounces per inch, so 18 ounces give a
// length of 4. A weight of 0 is not refused and gives a length of 0.
StockLengthResult CalcStockLength(const StockLengthInputs& in, const ToolkitSettings& settings,
                                  float materialDensity) {
    const double wd = LeadingNumber(in.widthOrDiameter);
    const double thickness = LeadingNumber(in.thickness);
    float w = 0, t = 0, weight = 0, length = 0;
    CalcStep(w, wd / SelectedLengthFactor(settings));
    CalcStep(t, thickness / SelectedLengthFactor(settings));
    CalcStep(weight, LeadingNumber(in.weight) / SelectedWeightFactor(settings));

    StockLengthResult labels;
    if (settings.StockType == kRoundStock) {
        // A zero diameter would put a zero under the division below. Thickness plays no part in
        // round stock, so it is not tested here.
        if (wd == 0) labels.message += "\r\nDiameter cannot be zero!";
        if (!labels.message.empty()) {
            labels.title = "Calculating length of round stock...";
            return labels;
        }
        CalcStep(length, weight / (materialDensity * kPi * w * w / 4));
    } else {
        if (wd == 0) labels.message += "\r\nWidth cannot be zero!";
        // Appending keeps the width line, so two zero entries are reported together.
        if (thickness == 0) labels.message += "\r\nThickness cannot be zero!";
        if (!labels.message.empty()) {
            labels.title = "Calculating length of flat stock...";
            return labels;
        }
        CalcStep(length, weight / (static_cast<double>(w) * t * materialDensity));
    }
    labels.length = "Length:       " + LengthResultText(length, settings) +
                    "\r\n\r\nWeight:       " + WeightResultText(weight, settings) +
                    StockAndMaterial(settings);
    return labels;
}

// Round stock of diameter 2 has a cross-section of 3.14, so 3 inches at a density of 4.5 weigh
// about 42.4 ounces.
StockWeightResult CalcStockWeight(const StockWeightInputs& in, const ToolkitSettings& settings,
                                  float materialDensity) {
    const double lengthEntry = LeadingNumber(in.length);
    const double wd = LeadingNumber(in.widthOrDiameter);
    const double thickness = LeadingNumber(in.thickness);
    float length = 0, w = 0, t = 0, weight = 0;
    CalcStep(length, lengthEntry / SelectedLengthFactor(settings));
    CalcStep(w, wd / SelectedLengthFactor(settings));
    CalcStep(t, thickness / SelectedLengthFactor(settings));

    StockWeightResult labels;
    // Tested before the shapes part, so its line comes first in either shape's message.
    if (lengthEntry == 0) labels.message += "\r\nLength cannot be zero!";
    if (settings.StockType == kRoundStock) {
        if (wd == 0) labels.message += "\r\nDiameter cannot be zero!";
        if (!labels.message.empty()) {
            labels.title = "Calculating weight of round stock...";
            return labels;
        }
        CalcStep(weight, (static_cast<double>(w) * w * kPi / 4) * length * materialDensity);
    } else {
        if (wd == 0) labels.message += "\r\nWidth cannot be zero!";
        if (thickness == 0) labels.message += "\r\nThickness cannot be zero!";
        if (!labels.message.empty()) {
            labels.title = "Calculating weight of flat stock...";
            return labels;
        }
        CalcStep(weight, static_cast<double>(length) * w * t * materialDensity);
    }
    labels.weight = "Weight:       " + WeightResultText(weight, settings) +
                    "\r\n\r\nLength:       " + LengthResultText(length, settings) +
                    StockAndMaterial(settings);
    return labels;
}

}  // namespace veltrim
