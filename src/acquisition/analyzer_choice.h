#pragma once

// Which analyzer the program drives: the option that asks for one, the default when none is
// asked for, and the name the operator sees for it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/ac_coupling.h"
#include "acquisition/simulated_analyzer.h"
#include "acquisition/stream_analyzer.h"
#include "core/run_record.h"

namespace veltrim {

enum class AnalyzerKind { Simulated, Hardware, Sound, Recording };

// The source of a sound or recording analyzer: the ALSA PCM or the file, the rate asked of the
// device (0: 48 kHz where it offers it, else the nearest it offers), the channel map and the
// interface's AC coupling, which each 1x is corrected by.
struct StreamChoice {
    std::string source;
    int rate = 0;
    ChannelMap map{};
    AcCoupling coupling = {};
};

struct AnalyzerChoice {
    AnalyzerKind kind = AnalyzerKind::Simulated;
    StreamChoice stream;
};

// "simulated", "hardware", "sound", "sound:PCM", "sound:PCM@RATE" or "recording:FILE"; empty
// means the hardware when its library can be loaded, else the simulator. Other text gives
// nothing and sets `error` for a usage message.
std::optional<AnalyzerChoice> ParseAnalyzerOption(std::string_view option, std::string& error);
// The option text that gives `choice` again (the channel map aside).
std::string AnalyzerOptionText(const AnalyzerChoice& choice);
// The kind alone, as ParseAnalyzerOption reads it.
std::optional<AnalyzerKind> ChooseAnalyzer(std::string_view option, std::string& error);

// "3,1,2": analyzer channel 1 takes source channel 3, channel 2 source channel 1, ...; the
// channels not listed, and any 0, take their own number. Each entry 0 to 64.
std::optional<ChannelMap> ParseChannelMap(std::string_view text, std::string& error);
std::string ChannelMapText(const ChannelMap& map);  // empty for the identity

// What a run taken with `choice` records of it: the device with the rate it captures at
// (`sourceRate` once it is open, else the rate asked), the recording's file.
RunAnalyzer RunAnalyzerOf(const AnalyzerChoice& choice, double sourceRate);

// The coupling block processing corrects each 1x by: the stream's for the sound and recording
// analyzers; none for the others, whose inputs are DC coupled or corrected by their own driver.
AcCoupling CouplingOf(const AnalyzerChoice& choice);

// For the status line and the window caption.
std::string AnalyzerDisplayName(AnalyzerKind kind);
std::string AnalyzerDisplayName(const AnalyzerChoice& choice);

// The driver of the chosen analyzer. `simulator` points into it when it is the simulated one
// (for the simulator window), `stream` when it reads a sound device or a recording (for its lost
// blocks); else they are null. A recording is played at the pace of `clock`.
struct Analyzer {
    AnalyzerKind kind = AnalyzerKind::Simulated;
    std::unique_ptr<AnalyzerDriver> driver;
    SimulatedAnalyzer* simulator = nullptr;
    StreamAnalyzer* stream = nullptr;
};
Analyzer MakeAnalyzer(const AnalyzerChoice& choice, const GlobalValues& g, const RotorModel& rotor,
                      const SimulationClock& clock, const BalanceCalcs* calcs);

}  // namespace veltrim
