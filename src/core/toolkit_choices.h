#pragma once

namespace veltrim {

// The operator's toolkit choices; each is an index into one of the toolkit's tables (units,
// materials, stock types, balance grades). Kept program-wide while the program runs.
struct ToolkitSettings {
    int ForceEU = 0;
    int WeightEU = 0;
    int LengthEU = 0;
    int RotorWeightEU = 0;
    int MaterialIndex = 0;
    int StockType = 0;
    int BalanceGrade = 3;
    bool operator==(const ToolkitSettings&) const = default;
};

}  // namespace veltrim
