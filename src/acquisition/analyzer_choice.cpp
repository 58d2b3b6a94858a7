#include "acquisition/analyzer_choice.h"

#include "acquisition/vendor_driver.h"

namespace veltrim {

std::optional<AnalyzerKind> ChooseAnalyzer(std::string_view option, std::string& error) {
    if (option == "simulated") return AnalyzerKind::Simulated;
    if (option == "hardware") return AnalyzerKind::Hardware;
    if (option.empty()) {
        return VendorLibraryAvailable() ? AnalyzerKind::Hardware : AnalyzerKind::Simulated;
    }
    error = "unknown analyzer \"" + std::string(option) + "\" (use simulated or hardware)";
    return std::nullopt;
}

std::string AnalyzerDisplayName(AnalyzerKind kind) {
    return kind == AnalyzerKind::Hardware ? "Tavrix analyzer" : "Simulated analyzer";
}

}  // namespace veltrim
