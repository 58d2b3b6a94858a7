#pragma once

// Reduces each new block of the analyzer to the live readings of the current run: speed, overall
// levels, DC levels and 1x vectors averaged over the ring of recent blocks, with the time records
// and spectra the plots draw.

#include <array>
#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "acquisition/ac_coupling.h"
#include "acquisition/block_processing.h"
#include "acquisition/fft_plan.h"
#include "acquisition/fft_windows.h"
#include "acquisition/shaft_angle.h"
#include "acquisition/shaft_component.h"
#include "acquisition/tach_trigger.h"
#include "acquisition/tach_verdict.h"
#include "core/global_values.h"

namespace veltrim {

class BlockProcessor : public BlockProcessing {
  public:
    static constexpr int kRingSlots = 50;

    explicit BlockProcessor(GlobalValues& g);
    ~BlockProcessor();
    BlockProcessor(const BlockProcessor&) = delete;
    BlockProcessor& operator=(const BlockProcessor&) = delete;

    // Called at each acquisition start: sizes every work array and makes the FFT plan for the
    // current block size, so nothing is allocated or planned per block afterwards, and computes
    // the spectral scales. Empties the averaging rings and the spectra. A block size the analyzer
    // does not offer, or no analysis frequency, leaves the processor idle. FFTW's planner is not
    // thread-safe: call it from one thread.
    void Start() override;
    // The folder whose FFT wisdom the plans are measured with and kept in (see RealFft), in place
    // of g.DataFolder; empty for quickly estimated plans. Takes effect at the next Start().
    void KeepFftPlansIn(std::string folder) {
        wisdomFolder_ = std::move(folder);
        wisdomFolderSet_ = true;
    }
    // The inputs' AC coupling, which every 1x is divided by at its shaft frequency (the tach's
    // as well, so a phase taken against it stays as it was); none by default.
    void CorrectCoupling(const AcCoupling& coupling) { coupling_ = coupling; }
    const AcCoupling& Coupling() const { return coupling_; }

    // Spectrum scales, low cut lines and the window, after a configuration edit.
    void ComputeSpectralScales();

    // One block: 8 x BlockSize volts, channel after channel. Writes slot g.Acq.AvgSlot of the rings
    // and averages slots 1..g.Acq.AvgCount (both clamped to 1..kRingSlots).
    void ProcessBlock(std::span<const float> block) override;
    // The same, with the tach's crossings as the analyzer found them (see TachEdges) in place of
    // those of the block's tach record, where `edges` is given.
    void ProcessBlock(std::span<const float> block, const TachEdges* edges) override;

    // BlockSize x 8 engineering units, channel after channel, mean removed.
    const std::vector<float>& TimeRecords() const { return timeRecords_; }
    // SpectrumLines x 8 amplitudes, channel after channel: g.Spectrum, written in place.
    const std::vector<float>& Spectra() const { return g_.Spectrum; }

    // The steps of ProcessBlock that stand on their own. Channels are numbered 1..8.
    //
    // The block's speed from the tach record (volts, mean removed): RPM averaged over the tach's
    // trigger crossings, or 0 without two crossings. Also puts the speed range of the blocks
    // averaged (the slowest and fastest pulse of any of them) in the run header and the
    // ring-averaged speed in the run and g.Acq.LiveSpeed, and keeps the block's shaft frequency
    // and its crossings, the shaft's angle, for its 1x readings.
    float MeasureSpeed(std::span<const float> tachVolts);
    // The same from crossings already found, in samples of the block.
    float MeasureSpeed(const TachEdges& edges);
    // The ring of 1x vectors of a channel averaged as vectors into the run, with their spread
    // about the average into g.Spreads.
    void Average1x(int channel);
    void Clear1x(int channel);
    // The run's 1x vector of a channel less the channel's runout vector.
    void SubtractRunout(int channel);

    // The tach of the last block, and of the blocks averaged into the run: the first whose
    // pulses crossed no level, and the one whose turns jumped most when it jumped more than
    // kUnsteadyTurnJump; nothing when none did.
    const TachVerdict& BlockTach() const { return tachRing_[std::size_t(slot_)]; }
    std::optional<TachVerdict> SilentTachInRun() const;
    std::optional<TachVerdict> UnsteadyTachInRun() const;
    std::string SilentTach() const override;
    std::string UnsteadyTach() const override;

    int SpeedLine() const { return speedLine_; }
    // The tach's crossings of the last block, in samples of the block (0 its first sample),
    // whether the analyzer gave them or the block's tach record did.
    std::span<const double> TachCrossings() const { return crossings_; }
    // The shaft frequency the block's 1x readings are taken at, in Hz: the number of tach pulse
    // intervals over the time from the first crossing to the last, per pulse per turn. 0 without
    // two crossings.
    double ShaftHz() const { return shaftHz_; }
    int ChannelCutLine(int channel) const { return cutLine_[channel - 1]; }

  private:
    using Ring = std::array<float, kRingSlots>;

    void ReadRingPosition();
    // The current run slot and its header, or scratch ones on a step that takes no run.
    BalanceRun& Run();
    RunHeader& Header();
    // The 1x spread of a channel of the current run slot, or a scratch one as Run() gives.
    OneXSpread& Spread(int channel);
    float RingMean(const Ring& ring) const;
    TachTrigger Trigger() const;
    float SpeedOfCrossings(std::span<const double> crossings);
    // Tunes the 1x readings of the block to its shaft (see ShaftComponent).
    void TuneToShaft();
    float RingLowest(const Ring& ring) const;
    float RingHighest(const Ring& ring) const;
    void ProcessChannel(int channel, std::span<const float> raw, double mean);
    void Compute1x(int channel, std::complex<double> component);
    // The block's tach (mean removed) and its crossings in crossings_, judged for the status line.
    void JudgeTach(std::span<const float> tachVolts);

    GlobalValues& g_;
    BalanceRun scratchRun_;
    RunHeader scratchHeader_;
    RunSpread scratchSpread_{};
    int32_t n_ = 0;  // block size; 0 until Start() has seen a valid one
    int lines_ = 0;
    double df_ = 0;
    double sampleRate_ = 0;
    std::string wisdomFolder_;
    bool wisdomFolderSet_ = false;
    std::unique_ptr<RealFft> fft_;
    ShaftComponent shaft_;
    ShaftAngle angle_;

    std::vector<float> timeRecords_;
    std::vector<float> tachVolts_;    // the tach record about its mean
    std::vector<double> crossings_;   // the tach's, in samples of the block
    std::vector<float> window_;       // the window over a record; empty for none
    std::vector<float> lineWeights_;  // per channel and line: see ComputeSpectralScales
    WindowTerms windowTerms_{};

    PerChannel<double> scale_{};
    PerChannel<double> peakScale_{};  // a sinusoid's peak volts to the channel's 1x reading
    PerChannel<int> cutLine_{};

    Ring speedRing_{};
    std::array<TachVerdict, kRingSlots> tachRing_{};
    Ring slowestRing_{}, fastestRing_{};  // each block's speed range, as the speed's ring
    PerChannel<Ring> overallRing_{}, dcRing_{}, ampRing_{}, phaseRing_{};

    // The block in progress.
    int slot_ = 0;   // 0-based
    int count_ = 1;  // slots averaged
    int speedLine_ = 0;
    double shaftHz_ = 0;
    std::complex<double> tachComponent_;
    AcCoupling coupling_;
};

}  // namespace veltrim
