// The process and simulate-blocks commands: block processing and the simulated analyzer on
// files of raw blocks or recordings, without the windows or a clock to wait for.

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "acquisition/block_check.h"
#include "acquisition/block_file.h"
#include "acquisition/block_processor.h"
#include "acquisition/fft_plan.h"
#include "acquisition/record_kernels.h"
#include "acquisition/regular_file.h"
#include "acquisition/rotor_file.h"
#include "acquisition/run_stamp.h"
#include "acquisition/simulated_analyzer.h"
#include "acquisition/sound_file_stream.h"
#include "acquisition/stream_analyzer.h"
#include "balance/fault_text.h"
#include "cli/commands.h"
#include "cli/project_json.h"
#include "cli/run_output.h"
#include "cli/session.h"
#include "core/number_format.h"
#include "core/streamed_save.h"

namespace veltrim::cli {
namespace {

// Puts an analyzer through the driver's start as the acquisition cycle would.
void StartDriver(AnalyzerDriver& analyzer, const GlobalValues& g) {
    if (analyzer.Init32_8ch() != 0) throw DriverFault("the analyzer did not initialise");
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

// One block into the run, as acquisition processes it; false (the reason on `err`) when the
// block is refused or cannot be processed.
bool ProcessOneBlock(Session& s, std::span<const float> block, int number,
                     const std::string& source, bool keepTime, std::ostream& err,
                     const TachEdges* edges = nullptr) {
    GlobalValues& g = s.globals;
    if (const int channel = ChannelNotFinite(g, block)) {
        err << NotFiniteBlockText(number, source, channel) << '\n';
        return false;
    }
    g.Acq.AdvanceAverage(g.Setup.Analyzer.Averages);
    g.Acq.TimeSnapshotDue = keepTime;
    // The blocks come from a file: the run records it as a recording of that file.
    StampRunHeader(g, s.clock, number, RunAnalyzer{RunAnalyzerKind::Recording, source, 0});
    try {
        s.job.Processor().ProcessBlock(block, edges);
    } catch (const std::exception& fault) {
        err << "Unable to process block " << number << " of " << source << ".\n"
            << FaultText(fault) << '\n';
        return false;
    }
    return true;
}

void StartProcessing(Session& s) {
    BlockProcessor& processor = s.job.Processor();
    // A batch of blocks is where measured plans pay; the tool has no data folder of its own.
    processor.KeepFftPlansIn(FftWisdomFolder(s.globals.DataFolder));
    processor.Start();
    s.globals.Acq.RestartAverage();
}

// A recording, every whole block of it, as fast as it is read; each block keeps its time data,
// so the run has the last one's.
int ProcessRecording(Session& s, const std::string& path, bool write, bool json, std::ostream& out,
                     std::ostream& err) {
    GlobalValues& g = s.globals;
    StreamAnalyzer analyzer(g, std::make_unique<RecordingOpener>(path, nullptr));
    std::vector<float> block(BlockBytes(g) / sizeof(float));
    int count = 0;
    try {
        StartDriver(analyzer, g);
        StartProcessing(s);
        for (;;) {
            int32_t minusOne = -1;
            const int32_t number = analyzer.ThistData(minusOne, block);
            if (!ProcessOneBlock(s, block, number, analyzer.BlockSource(), true, err,
                                 analyzer.TachEdgesOfLastBlock())) {
                return 1;
            }
            ++count;
        }
    } catch (const AnalyzerFault& fault) {
        if (!analyzer.Ended()) {
            err << fault.what() << '\n';
            return 1;
        }
    }
    // A file cut short would pass for a shorter recording: its blocks are said to be fewer than
    // it promised, and only shown, never written as the run.
    if (const std::string& shortfall = analyzer.Shortfall(); !shortfall.empty()) {
        err << shortfall << '\n';
        if (write) {
            err << "The run is not written.\n";
            return 1;
        }
        if (count > 0) FinishRun(s, count, false, json, out);
        return 1;
    }
    if (count == 0) {
        err << "The recording \"" << path << "\" holds no whole block.\n";
        return 1;
    }
    return FinishRun(s, count, write, json, out);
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
    if (slot) g.Log.CurrentRun = int16_t(*slot);
    // Anything but a regular file (a named pipe would be waited on for ever) is refused at once.
    if (const std::string problem = RegularFileProblem(blocksFile); !problem.empty()) {
        err_ << "The file " << blocksFile << " " << problem << ".\n";
        return 1;
    }
    if (LooksLikeSoundFile(blocksFile))
        return ProcessRecording(s, blocksFile, write, json, out_, err_);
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

    StartProcessing(s);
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
        // The run keeps the last block's time data.
        if (!ProcessOneBlock(s, block, number, blocksFile, number == count, err_)) return 1;
    }
    return FinishRun(s, count, write, json, out_);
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
        StartDriver(analyzer, g);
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
