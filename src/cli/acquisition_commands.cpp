// The process and simulate-blocks commands: block processing and the simulated analyzer on
// files of raw blocks, without the windows or a clock to wait for.

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "acquisition/block_file.h"
#include "acquisition/block_processor.h"
#include "acquisition/fft_plan.h"
#include "acquisition/record_kernels.h"
#include "acquisition/rotor_file.h"
#include "acquisition/run_stamp.h"
#include "acquisition/simulated_analyzer.h"
#include "balance/fault_text.h"
#include "cli/commands.h"
#include "cli/project_json.h"
#include "cli/session.h"
#include "core/number_format.h"
#include "core/streamed_save.h"

namespace veltrim::cli {
namespace {

using Json = nlohmann::ordered_json;

std::size_t BlockBytes(const GlobalValues& g) {
    return std::size_t(g.Setup.Analyzer.BlockSize) * kChannels * sizeof(float);
}

// The run's readings as they stand after the blocks.
Json ReadingsJson(const GlobalValues& g, int blocks) {
    const int slot = g.Log.CurrentRun;
    const BalanceRun& run = g.Log.Runs[slot];
    const RunHeader& header = g.Log.RunHeaders[slot];
    Json channels = Json::array();
    for (int c = 1; c <= kChannels; ++c) {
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

bool LoadForAcquisition(Session& s) { return s.Load() && s.globals.TachCount == 1; }

// The first channel of a block (8 x samples volts, channel after channel) holding a sample that
// is not a finite number, or 0 when every sample is one. Such a sample is no voltage an analyzer
// measures, and processed it would turn the whole run into numbers that mean nothing.
int ChannelNotFinite(std::span<const float> block, std::size_t samples) {
    for (std::size_t c = 0; samples > 0 && c < block.size() / samples; ++c) {
        if (!AllFinite(block.data() + c * samples, samples)) return int(c) + 1;
    }
    return 0;
}

// Puts the simulated analyzer through the driver's start as the acquisition cycle would.
void StartSimulator(SimulatedAnalyzer& analyzer, const GlobalValues& g) {
    double frequency = g.Setup.Analyzer.AnalysisFrequency, ratio = 2.56;
    int32_t blockSize = g.Setup.Analyzer.BlockSize, zero = 0, sixteen = 16, eight = 8,
            minusOne = -1;
    analyzer.SetFrange(frequency, ratio);
    analyzer.SetBSize(blockSize);
    for (int c = 1; c <= kChannels; ++c) {
        double fullScale = g.Setup.Channels.FullScaleVolts[c - 1];
        analyzer.SetChannel(c, fullScale, 1.0, 0, 0, 0, 0, blockSize);
    }
    DriverBuffers buffers;
    analyzer.StartThist(zero, buffers.work1[0], sixteen, buffers.work2, eight);
    int32_t runWord = 0;
    while (analyzer.ThistStatus(minusOne, runWord, buffers.status, buffers.work2, buffers.work3) <
           0) {
    }
}

}  // namespace

int Commands::Process(const std::string& project, const std::string& blocksFile,
                      std::optional<int> slot, bool write, bool json) {
    Session s(project, err_, fileSystem_);
    if (slot && (*slot < 0 || *slot >= kRunSlots)) {
        err_ << "The run slot " << *slot << " is outside 0 to " << kRunSlots - 1 << ".\n";
        return 2;
    }
    // Held from the read to the save, so that a run another writer saves meanwhile is not lost.
    if (write && !s.HoldForWriting()) return 1;
    if (!LoadForAcquisition(s)) return 1;
    GlobalValues& g = s.globals;
    const std::size_t blockBytes = BlockBytes(g);
    uint64_t size = 0;
    if (FsStatus status = s.fs.Size(blocksFile, size); !status.Ok()) {
        err_ << "Unable to read " << blocksFile << ".\n" << status.error << '\n';
        return 1;
    }
    if (size == 0 || size % blockBytes != 0) {
        err_ << "The file " << blocksFile << " holds " << size << " bytes, not a whole number of "
             << blockBytes << "-byte blocks.\n";
        return 1;
    }
    const auto count = int(size / blockBytes);
    if (slot) g.Log.CurrentRun = int16_t(*slot);

    BlockProcessor& processor = s.job.Processor();
    // A batch of blocks is where measured plans pay; the tool has no data folder of its own.
    processor.KeepFftPlansIn(FftWisdomFolder(g.DataFolder));
    processor.Start();
    g.Acq.RestartAverage();
    BlockFile file(blocksFile);
    std::vector<float> block(blockBytes / sizeof(float));
    // Processing never looks at an unused channel, so neither does the reading.
    bool used[kChannels];
    for (int c = 0; c < kChannels; ++c) used[c] = g.Setup.Channels.ChannelType[c] != kUnused;
    for (int number = 1; number <= count; ++number) {
        if (!file.Read(uint64_t(number - 1), block, used)) {
            err_ << "Unable to read " << blocksFile << ".\n" << file.Error() << '\n';
            return 1;
        }
        if (int channel = ChannelNotFinite(block, std::size_t(g.Setup.Analyzer.BlockSize))) {
            err_ << "Block " << number << " of " << blocksFile << " is refused: channel " << channel
                 << " holds a sample that is not a finite number.\n";
            return 1;
        }
        g.Acq.AdvanceAverage(g.Setup.Analyzer.Averages);
        g.Acq.TimeSnapshotDue = number == count;  // the run keeps the last block's time data
        StampRunHeader(g, s.clock, number);
        try {
            processor.ProcessBlock(block);
        } catch (const std::exception& fault) {
            err_ << "Unable to process block " << number << " of " << blocksFile << ".\n"
                 << FaultText(fault) << '\n';
            return 1;
        }
    }
    if (write) {
        g.Live.Keep(g.CurrentRun());  // the readings just made are the run's record
        if (!s.files.SaveProject(kRunLogPart)) return 1;
    }
    if (json) {
        out_ << ReadingsJson(g, count).dump(2) << '\n';
    } else {
        PrintReadings(out_, g, count);
    }
    return 0;
}

int Commands::SimulateBlocks(const std::string& project, const std::string& output, int blocks,
                             const std::string& rotorFile, std::optional<uint64_t> seed) {
    Session s(project, err_, fileSystem_);
    if (blocks < 1) {
        err_ << "The number of blocks must be at least 1.\n";
        return 2;
    }
    RotorModel rotor = BuiltInRotor();
    if (!rotorFile.empty()) {
        std::string error;
        std::optional<RotorModel> read = ReadRotorFile(rotorFile, error);
        if (!read) {
            err_ << error << '\n';
            return 1;
        }
        rotor = *read;
    }
    if (seed) rotor.Seed = *seed;
    if (!LoadForAcquisition(s)) return 1;
    GlobalValues& g = s.globals;

    VirtualClock clock;
    SimulatedAnalyzer analyzer(g, rotor, clock);
    const double blockSeconds =
        g.Setup.Analyzer.BlockSize / (2.56 * g.Setup.Analyzer.AnalysisFrequency);
    const std::size_t blockBytes = BlockBytes(g);
    std::vector<float> block(blockBytes / sizeof(float));
    int made = 0;
    // Block after block straight to the file, so that any number of them fits in memory.
    const auto nextBlock = [&](std::vector<uint8_t>& chunk) {
        if (made == blocks) return false;
        int32_t minusOne = -1;
        clock.Advance(blockSeconds);
        analyzer.ThistData(minusOne, block);
        chunk.resize(blockBytes);
        std::memcpy(chunk.data(), block.data(), blockBytes);
        ++made;
        return true;
    };
    FsStatus status;
    try {
        StartSimulator(analyzer, g);
        status = SaveStreamAtomically(s.fs, output, nextBlock);
    } catch (const std::exception& fault) {
        err_ << "Unable to simulate block " << made + 1 << " for " << s.files.ProjectFile() << ".\n"
             << FaultText(fault) << '\n';
        return 1;
    }
    analyzer.CallDo32(-1);
    analyzer.ThistFree();
    if (!status.Ok()) {
        err_ << "Unable to save " << output << ".\n" << status.error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace veltrim::cli
