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

Analyzer MakeAnalyzer(AnalyzerKind kind, const GlobalValues& g, const RotorModel& rotor,
                      const SimulationClock& clock, const BalanceCalcs* calcs) {
    Analyzer analyzer;
    analyzer.kind = kind;
    if (kind == AnalyzerKind::Hardware) {
        analyzer.driver = std::make_unique<VendorDriver>();
    } else {
        auto simulator = std::make_unique<SimulatedAnalyzer>(g, rotor, clock, calcs);
        analyzer.simulator = simulator.get();
        analyzer.driver = std::move(simulator);
    }
    return analyzer;
}

}  // namespace veltrim
