/*
 * Ends a run made from blocks: it judges the tach, saves the run log when asked, and prints the
 * readings as text or JSON. FinishRun drives this, and both printers read the same slot, the log's
 * current run, with its header. The session must have been loaded through LoadForAcquisition and
 * its blocks processed before that.
 */
#include "cli/run_output.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "acquisition/tach_verdict.h"
#include "cli/project_json.h"
#include "core/number_format.h"

namespace veltrim::cli {
namespace {

using Json = nlohmann::ordered_json;

// The run's readings as they stand after the blocks.
Json ReadingsJson(const GlobalValues& g, int blocks) {
    const int slot = g.Log.CurrentRun;
    const BalanceRun& run = g.Log.Runs[slot];
    const RunHeader& header = g.Log.RunHeaders[slot];
    Json channels = Json::array();
    for (int c = 1; c <= kChannels; ++c) {
        // The tach channel stays in the JSON list, while the printed text leaves it out. Channel
        // numbers start at 1, the arrays at 0.
        if (g.Setup.Channels.ChannelType[c - 1] == kUnused) continue;
        channels.push_back({{"number", c},
                            {"overall", Float32(run.Overall[c - 1])},
                            {"amp1x", Float32(run.Amp1x[c - 1])},
                            {"phase1x", Float32(run.Phase1x[c - 1])},
                            {"mean_volts", Float32(run.MeanVolts[c - 1])}});
    }
    return {{"blocks", blocks},
            {"slot", slot},
            {"speed", Float32(run.Speed)},
            {"speed_min", Float32(header.SpeedMin)},
            {"speed_max", Float32(header.SpeedMax)},
            {"channels", channels}};
}

void PrintReadings(std::ostream& out, const GlobalValues& g, int blocks) {
    const int slot = g.Log.CurrentRun;
    const BalanceRun& run = g.Log.Runs[slot];
    const RunHeader& header = g.Log.RunHeaders[slot];
    out << "Run slot " << slot << ", " << blocks << " blocks: " << FormatValue(run.Speed)
        << " RPM (" << FormatValue(header.SpeedMin) << " to " << FormatValue(header.SpeedMax)
        << ")\n";
    for (int c = 1; c <= kChannels; ++c) {
        const int16_t type = g.Setup.Channels.ChannelType[c - 1];
        if (type == kUnused || type == kTach) continue;
        out << "Channel " << c << ": overall " << FormatValue(run.Overall[c - 1]) << ", 1x "
            << FormatValue(run.Amp1x[c - 1]) << " @ " << FormatAngleInText(run.Phase1x[c - 1])
            << "°, DC " << FormatValue(run.MeanVolts[c - 1]) << " V\n";
    }
}

}  // namespace

// One float for each sample of each channel, unused ones included. The cast comes first so that
// the product is formed in std::size_t.
std::size_t BlockBytes(const GlobalValues& g) {
    return std::size_t(g.Setup.Analyzer.BlockSize) * kChannels * sizeof(float);
}

// The tach count is looked at only once Load() has succeeded and derived the project's lists.
bool LoadForAcquisition(Session& s) { return s.Load() && s.globals.TachCount == 1; }

int FinishRun(Session& s, int blocks, bool write, bool json, std::ostream& out) {
    // A block without a tach pulse gives the run no speed and no 1x to trust: no run is written.
    const BlockProcessor& processor = s.job.Processor();
    if (const std::optional<TachVerdict> silent = processor.SilentTachInRun()) {
        s.err << SilentTachText(*silent) << '\n';
        return 1;
    }
    // An unsteady tach only warns: the run is still saved and printed, and the JSON carries the
    // flag.
    const std::optional<TachVerdict> unsteady = processor.UnsteadyTachInRun();
    if (unsteady) s.err << UnsteadyTachText(*unsteady) << '\n';
    // Writing goes through the project files exactly as writing a run does, and the readings
    // just made become the run's record.
    if (write) {
        s.globals.Live.Keep(s.globals.CurrentRun());
        // A failed save ends the command before any readings are printed.
        if (!s.files.SaveProject(kRunLogPart)) return 1;
    }
    if (json) {
        Json readings = ReadingsJson(s.globals, blocks);
        readings["unsteady_tach"] = unsteady.has_value();
        out << readings.dump(2) << '\n';
    } else {
        PrintReadings(out, s.globals, blocks);
    }
    // The readings are already out by now, even when the status is 1 for an incomplete save.
    return s.SavedStatus();
}

}  // namespace veltrim::cli
