#pragma once

// Which analyzer the program drives: the option that asks for one, the default when none is
// asked for, and the name the operator sees for it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/simulated_analyzer.h"

namespace veltrim {

enum class AnalyzerKind { Simulated, Hardware };

// "simulated" or "hardware"; empty means the hardware when its library can be loaded, else the
// simulator. Other text gives nothing and sets `error` for a usage message.
std::optional<AnalyzerKind> ChooseAnalyzer(std::string_view option, std::string& error);

// For the status line and the window caption.
std::string AnalyzerDisplayName(AnalyzerKind kind);

// The driver of the chosen analyzer. `simulator` points into it when it is the simulated one
// (for the simulator window), else it is null.
struct Analyzer {
    AnalyzerKind kind = AnalyzerKind::Simulated;
    std::unique_ptr<AnalyzerDriver> driver;
    SimulatedAnalyzer* simulator = nullptr;
};
Analyzer MakeAnalyzer(AnalyzerKind kind, const GlobalValues& g, const RotorModel& rotor,
                      const SimulationClock& clock, const BalanceCalcs* calcs);

}  // namespace veltrim
