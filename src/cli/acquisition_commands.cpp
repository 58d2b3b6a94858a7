// The process and simulate-blocks commands: block processing and the simulated analyzer on
// files of raw blocks, without the windows or a clock to wait for.

#include <cstring>
#include <nlohmann/json.hpp>

#include "acquisition/block_file.h"
#include "acquisition/block_processor.h"
#include "acquisition/fft_plan.h"
#include "acquisition/rotor_file.h"
#include "acquisition/run_stamp.h"
#include "acquisition/simulated_analyzer.h"
#include "cli/commands.h"
#include "cli/project_json.h"
#include "cli/session.h"
#include "core/number_format.h"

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

bool LoadForAcquisition(Session& s) {
    if (!s.Load()) return false;
    s.globals.ResizeBuffers(s.messages);  // includes the tach check
    return s.globals.TachCount == 1;
}

}  // namespace

int Commands::Process(const std::string& project, const std::string& blocksFile,
                      std::optional<int> slot, bool write, bool json) {
    Session s(project, err_);
    if (slot && (*slot < 0 || *slot >= kRunSlots)) {
        err_ << "The run slot " << *slot << " is outside 0 to " << kRunSlots - 1 << ".\n";
        return 2;
    }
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

    BlockProcessor processor(g);
    // A batch of blocks is where measured plans pay; the tool has no data folder of its own.
    processor.KeepFftPlansIn(FftWisdomFolder(g.DataFolder));
    processor.Start();
    g.AvgSlot = g.AvgCount = 0;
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
        AdvanceAverage(g);
        g.TimeSnapshotDue = number == count;  // the run keeps the last block's time data
        StampRunHeader(g, s.clock, number);
        processor.ProcessBlock(block);
    }
    if (write && !s.files.SaveProject(kRunLogPart)) return 1;
    if (json) {
        out_ << ReadingsJson(g, count).dump(2) << '\n';
    } else {
        PrintReadings(out_, g, count);
    }
    return 0;
}

int Commands::SimulateBlocks(const std::string& project, const std::string& output, int blocks,
                             const std::string& rotorFile, std::optional<uint64_t> seed) {
    Session s(project, err_);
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

    const double blockSeconds = blockSize / (2.56 * frequency);
    const std::size_t blockBytes = BlockBytes(g);
    std::vector<uint8_t> bytes(blockBytes * std::size_t(blocks));
    std::vector<float> block(blockBytes / sizeof(float));
    for (int number = 0; number < blocks; ++number) {
        clock.Advance(blockSeconds);
        analyzer.ThistData(minusOne, block);
        std::memcpy(bytes.data() + number * blockBytes, block.data(), blockBytes);
    }
    analyzer.CallDo32(-1);
    analyzer.ThistFree();
    const FsStatus status = SaveFileAtomically(s.fs, output, "", {{0, std::move(bytes)}});
    if (!status.Ok()) {
        err_ << "Unable to save " << output << ".\n" << status.error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace veltrim::cli
