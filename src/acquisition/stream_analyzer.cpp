/*
 * Carries a recording or device from opening to its last block. Open must come first, then the
 * frequency, block size and channel volts, then StartThist, which builds the resampler from them.
 * Each ThistData call pumps chunks from the stream into the resampler until one block is complete,
 * and hands that one out. A null stream_ or resampler_ marks a stage not reached; Close clears
 * both, so after a fault that closes, the analyzer has to be initialised again.
 */
#include "acquisition/stream_analyzer.h"

#include <cmath>
#include <cstdio>

namespace veltrim {
namespace {

constexpr std::size_t kChunkFrames = 2048;

std::string Hertz(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

}  // namespace

// `g` is kept by reference and must outlive the analyzer; later changes to it are seen by the
// methods that read it again.
StreamAnalyzer::StreamAnalyzer(const GlobalValues& g, std::unique_ptr<StreamOpener> opener,
                               const ChannelMap& map)
    : g_(g), opener_(std::move(opener)), map_(map) {}

StreamAnalyzer::~StreamAnalyzer() { Close(); }

// Gives source channels counted from 0, with -1 for an unused one. On analyzer channel 3, a map
// entry of 1 gives 0, and an entry of 0 gives 2.
SourceChannels StreamAnalyzer::Sources() const {
    SourceChannels sources;
    for (int k = 0; k < kChannels; ++k) {
        const bool used = g_.Setup.Channels.ChannelType[k] != kUnused;
        sources[k] = used ? (map_[k] > 0 ? map_[k] - 1 : k) : -1;
    }
    return sources;
}

int32_t StreamAnalyzer::Open() {
    Close();
    // Starts at 1 so that one channel is asked for even when all are unused. With sources 0 and 3
    // in use, 4 are asked for.
    int highest = 1;
    for (int source : Sources()) highest = std::max(highest, source + 1);
    stream_ = opener_->Open(highest);
    fullScale_.fill(0);
    return 0;
}

void StreamAnalyzer::Close() {
    if (stream_) {
        // The destructor comes through here, and an exception leaving it would end the program.
        try {
            stream_->Stop();
        } catch (...) {
        }
    }
    stream_.reset();
    resampler_.reset();
}

std::string StreamAnalyzer::BlockSource() const {
    return stream_ ? "the " + stream_->Name() : AnalyzerDriver::BlockSource();
}

double StreamAnalyzer::SourceRate() const { return stream_ ? stream_->Rate() : 0.0; }

void StreamAnalyzer::SetFrange(double& analysisFrequency, double&) {
    if (!stream_) throw DriverFault("the analyzer is not initialised");
    const double rate = stream_->Rate();
    if (analysisFrequency * 2.56 > rate) {
        // The name is copied first because Close destroys the stream it comes from.
        const std::string name = stream_->Name();
        Close();
        throw AnalyzerFault("The analysis frequency of " + Hertz(analysisFrequency) +
                            " Hz is too high for the " + name + " at " + Hertz(rate) +
                            " Hz: the highest it allows is " +
                            Hertz(HighestAnalysisFrequency(rate)) + " Hz.");
    }
    analysisFrequency_ = analysisFrequency;
}

void StreamAnalyzer::SetChannel(int32_t channel, double& fullScaleVolts, double, int32_t, int32_t,
                                int32_t, int32_t, int32_t) {
    if (channel >= 1 && channel <= kChannels) fullScale_[channel - 1] = fullScaleVolts;
}

void StreamAnalyzer::StartThist(int32_t&, uint8_t&, int32_t&, std::vector<uint8_t>&, int32_t&) {
    if (!stream_ || analysisFrequency_ <= 0 || blockSize_ <= 0) {
        throw DriverFault("the analyzer is not configured");
    }
    PerChannel<double> volts;
    // Volts given through SetChannel win; a channel without them takes the configured full scale.
    for (int k = 0; k < kChannels; ++k) {
        volts[k] = fullScale_[k] > 0 ? fullScale_[k] : g_.Setup.Channels.FullScaleVolts[k];
    }
    resampler_ =
        std::make_unique<BlockResampler>(stream_->Rate(), 2.56 * analysisFrequency_,
                                         stream_->Channels(), Sources(), volts, blockSize_);
    const int tach = g_.TachChannel;
    const bool tachRead = tach >= 1 && tach <= kChannels && Sources()[tach - 1] >= 0;
    tachChannel_ = tachRead ? tach : 0;
    // Needs both resampler_ and tachChannel_ set, so it cannot move further up.
    FollowTrigger();
    chunk_.resize(kChunkFrames * std::size_t(stream_->Channels()));
    number_ = 0;
    lost_ = 0;
    ended_ = false;
    held_ = false;
    shortfall_.clear();
    stream_->Start();
}

int32_t StreamAnalyzer::ThistStatus(int32_t&, int32_t& runWord, std::array<int16_t, 16>&,
                                    std::vector<uint8_t>&, std::vector<uint8_t>&) {
    if (runWord != 0 || !resampler_) return 0;
    return resampler_->HasBlock() ? 1 : 0;
}

void StreamAnalyzer::FollowTrigger() {
    // The channel stays the one chosen at the start, while its level and slope are read afresh on
    // each call.
    if (tachChannel_ == 0) return;
    const int i = tachChannel_ - 1;
    const ChannelConfig& c = g_.Setup.Channels;
    const double volts = fullScale_[i] > 0 ? fullScale_[i] : c.FullScaleVolts[i];
    resampler_->FindTachEdges(
        i, {c.EuPerVolt[i], c.TriggerVolts[i], c.TriggerSlope[i], volts * c.EuPerVolt[i]});
}

const TachEdges* StreamAnalyzer::TachEdgesOfLastBlock() const {
    // A tach moved to another channel meanwhile has no edges here: block processing finds them.
    if (!resampler_ || tachChannel_ == 0 || g_.TachChannel != tachChannel_) return nullptr;
    return resampler_->EdgesOfLastBlock();
}

// Reads what has arrived until a block is complete, so that a backlog stays in the stream.
void StreamAnalyzer::Pump() {
    FollowTrigger();
    while (!resampler_->HasBlock() && !ended_) {
        const StreamRead read = stream_->Read(chunk_);
        // The gap lies before this chunk's frames, so it is dealt with before they are fed. If
        // block 5 was the last and the gap costs a block, the next one handed out is 7.
        if (read.gapBefore && resampler_->Gap()) {
            ++lost_;
            ++number_;
        }
        if (read.frames > 0) {
            resampler_->Feed(std::span<const float>(
                chunk_.data(), read.frames * std::size_t(stream_->Channels())));
        }
        if (read.ended) {
            ended_ = true;
            shortfall_ = stream_->Shortfall();
            resampler_->Flush();
        }
        // Nothing is waiting: leave rather than spin, and let a later call go on.
        if (read.frames == 0) break;
    }
}

int32_t StreamAnalyzer::ThistData(int32_t&, std::span<float> block) {
    if (!stream_ || !resampler_) throw DriverFault("the analyzer is not started");
    if (block.size() < std::size_t(blockSize_) * kChannels) {
        throw DriverFault("the block buffer is smaller than the block");
    }
    // Returns before Pump, so nothing is read from the stream while held.
    if (held_) return number_;
    Pump();
    if (resampler_->HasBlock()) {
        resampler_->TakeBlock(block);
        return ++number_;
    }
    // Tested only once no block is left, so those completed by the final Flush go out first, one a
    // call.
    if (ended_) {
        const std::string name = stream_->Name();
        Close();
        // A file cut short says so, rather than pass for a recording that ended.
        throw AnalyzerFault(shortfall_.empty() ? "The " + name + " has ended." : shortfall_);
    }
    return number_;
}

void StreamAnalyzer::CallDo32(int32_t command) {
    if (command == -1 && stream_) stream_->Stop();
}

void StreamAnalyzer::ThistFree() { Close(); }

void StreamAnalyzer::Hold(bool held) {
    if (held == held_) return;
    held_ = held;
    if (stream_) stream_->Hold(held);
}

}  // namespace veltrim
