#include "acquisition/block_processor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "acquisition/fft_windows.h"
#include "acquisition/record_kernels.h"
#include "acquisition/spectral_scale.h"
#include "acquisition/tach_trigger.h"
#include "balance/vectors.h"

namespace veltrim {

BlockProcessor::BlockProcessor(GlobalValues& g) : g_(g) {}

BlockProcessor::~BlockProcessor() = default;

void BlockProcessor::Start() {
    const AnalyzerConfig& a = g_.Setup.Analyzer;
    fft_.reset();
    n_ = IsValidBlockSize(a.BlockSize) && a.AnalysisFrequency > 0 ? a.BlockSize : 0;
    const std::size_t n = std::size_t(n_);
    lines_ = n_ ? g_.SpectrumLines() : 0;
    df_ = n_ ? LineSpacing(n_, a.AnalysisFrequency) : 0;
    sampleRate_ = kSampleRatio * a.AnalysisFrequency;
    g_.Acq.LineSpacing = float(df_);

    timeRecords_.assign(n * kChannels, 0.0f);
    tachVolts_.assign(n, 0.0f);
    lineWeights_.assign(std::size_t(lines_) * kChannels, 0.0f);
    shaft_.Resize(n);
    angle_.Resize(n);

    for (Ring* ring : {&speedRing_, &slowestRing_, &fastestRing_}) ring->fill(0);
    tachRing_.fill(TachVerdict{});
    // At most one crossing per two samples: the trigger must be released between crossings.
    crossings_.clear();
    crossings_.reserve(n / 2 + 1);
    for (auto* rings : {&overallRing_, &dcRing_, &ampRing_, &phaseRing_}) {
        for (Ring& ring : *rings) ring.fill(0);
    }
    speedLine_ = 0;
    shaftHz_ = 0;

    if (n_) {
        fft_ = std::make_unique<RealFft>(n_, wisdomFolderSet_ ? wisdomFolder_ : g_.DataFolder);
        if (g_.TimeBlock.size() != timeRecords_.size()) g_.TimeBlock.assign(timeRecords_.size(), 0);
        // The spectra are written where the plots read them; a channel left unused shows none.
        g_.Spectrum.assign(std::size_t(lines_) * kChannels, 0);
    }
    ComputeSpectralScales();
}

void BlockProcessor::ComputeSpectralScales() {
    const AnalyzerConfig& a = g_.Setup.Analyzer;
    const ChannelConfig& c = g_.Setup.Channels;
    // A line's amplitude is sqrt(2 |X|^2 / N^2) * scale / f^order: one weight per line takes
    // the whole factor under the square root, and a zero weight is the low cut.
    const double n = double(n_);
    const std::size_t lines = std::size_t(lines_);
    for (int i = 0; i < kChannels; ++i) {
        scale_[i] = SpectrumScale(c.ChannelType[i], c.Integration[i], c.IntegrationUnits[i],
                                  c.EuPerVolt[i], a.FftWindow);
        // The 1x is fitted as a sinusoid, so the window's gain is already undone; the scale
        // turns its peak into the channel's reading (RMS, peak or peak to peak).
        peakScale_[i] = SpectrumScale(c.ChannelType[i], c.Integration[i], c.IntegrationUnits[i],
                                      c.EuPerVolt[i], kNoWindow) /
                        std::numbers::sqrt2;
        cutLine_[i] = LowCutLine(c.Integration[i], c.ChannelType[i], a.BlockSize,
                                 a.AnalysisFrequency, a.LowCutoffSingle, a.LowCutoffDouble);
        const int order = std::clamp<int>(c.Integration[i], 0, 2);
        float* weight = lineWeights_.data() + std::size_t(i) * lines;
        // Lines below the cut, DC among them, are never divided by their frequency.
        const std::size_t cut = std::min(std::size_t(cutLine_[i]), lines);
        std::fill(weight, weight + cut, 0.0f);
        for (std::size_t k = cut; k < lines; ++k) {
            const double amplitude = scale_[i] / std::pow(double(k) * df_, order);
            weight[k] = float(2.0 / (n * n) * amplitude * amplitude);
        }
    }
    // The scales carry the window's factors, so the window itself must follow an edit too.
    windowTerms_ = CosineTerms(a.FftWindow);
    const bool windowed = windowTerms_ != CosineTerms(kNoWindow);
    window_.assign(windowed ? std::size_t(n_) : 0, 0.0f);
    FillWindow(a.FftWindow, window_);
}

void BlockProcessor::ReadRingPosition() {
    slot_ = std::clamp<int32_t>(g_.Acq.AvgSlot, 1, kRingSlots) - 1;
    count_ = std::clamp<int32_t>(g_.Acq.AvgCount, 1, kRingSlots);
}

// A step that takes no run (trial weights, a solution) must never overwrite the run its slot
// already holds; the readings there are only for the display.
BalanceRun& BlockProcessor::Run() {
    if (!g_.Acq.WritesRun) return scratchRun_;
    return g_.Log.Runs[std::clamp<int>(g_.Log.CurrentRun, 0, kRunSlots - 1)];
}

RunHeader& BlockProcessor::Header() {
    if (!g_.Acq.WritesRun) return scratchHeader_;
    return g_.Log.RunHeaders[std::clamp<int>(g_.Log.CurrentRun, 0, kRunSlots - 1)];
}

float BlockProcessor::RingMean(const Ring& ring) const {
    return float(Mean(std::span<const float>(ring.data(), std::size_t(count_))));
}

float BlockProcessor::RingLowest(const Ring& ring) const {
    return *std::min_element(ring.begin(), ring.begin() + count_);
}

float BlockProcessor::RingHighest(const Ring& ring) const {
    return *std::max_element(ring.begin(), ring.begin() + count_);
}

void BlockProcessor::ProcessBlock(std::span<const float> block) { ProcessBlock(block, nullptr); }

void BlockProcessor::ProcessBlock(std::span<const float> block, const TachEdges* edges) {
    const std::size_t n = std::size_t(n_);
    const int tach = g_.TachChannel;
    if (n == 0 || block.size() < n * kChannels || tach < 1 || tach > kChannels) return;
    ReadRingPosition();
    BalanceRun& run = Run();
    const auto record = [&](int c) { return block.subspan(std::size_t(c - 1) * n, n); };
    if (g_.Spectrum.size() != std::size_t(lines_) * kChannels) {
        g_.Spectrum.assign(std::size_t(lines_) * kChannels, 0);
    }

    const std::span<const float> tachRaw = record(tach);
    const double tachMean = Mean(tachRaw);
    SubtractMean(tachRaw.data(), float(tachMean), tachVolts_.data(), n);
    dcRing_[tach - 1][slot_] = float(tachMean);
    run.MeanVolts[tach - 1] = RingMean(dcRing_[tach - 1]);
    const float blockSpeed = edges ? MeasureSpeed(*edges) : MeasureSpeed(tachVolts_);

    // The line nearest this block's own speed: the plot marks it, and the low cut is judged on
    // it. The 1x itself is read at the block's shaft frequency, wherever it lies between lines.
    // A speed above the spectrum marks no line, and so does one that is not a finite number (a
    // tach scaled past what a double holds), which no integer can hold.
    const double line = std::nearbyint(blockSpeed / 60.0 / df_);
    speedLine_ = line >= 0 && line <= lines_ ? int(line) : 0;
    if (speedLine_ >= 1) TuneToShaft();

    // The tach goes first: every other channel's phase is taken against its component.
    ProcessChannel(tach, tachRaw, tachMean);
    for (int c = 1; c <= kChannels; ++c) {
        if (c == tach || g_.Setup.Channels.ChannelType[c - 1] == kUnused) continue;
        ProcessChannel(c, record(c), Mean(record(c)));
    }
    g_.Acq.TimeSnapshotDue = false;
}

void BlockProcessor::ProcessChannel(int channel, std::span<const float> raw, double mean) {
    const int i = channel - 1;
    const std::size_t n = std::size_t(n_);
    const ChannelConfig& cfg = g_.Setup.Channels;
    const AnalyzerConfig& analyzer = g_.Setup.Analyzer;

    float* time = timeRecords_.data() + std::size_t(i) * n;
    float* windowed = fft_->Input();
    // A windowed channel's 1x is read against the shaft's tables on the way through its record;
    // the tach, and every channel without a window, over whole turns afterwards (see
    // ShaftComponent::OfWholeTurns).
    const bool reads1x = speedLine_ >= 1 && (channel == g_.TachChannel || speedLine_ > cutLine_[i]);
    const bool wholeTurns = channel == g_.TachChannel || window_.empty();
    const RecordSums sums =
        PrepareRecord(raw.data(), float(mean), float(cfg.EuPerVolt[i]),
                      window_.empty() ? nullptr : window_.data(),
                      reads1x && !wholeTurns ? shaft_.Tables() : PhasorTables{}, windowed, time, n);
    if (g_.Acq.TimeSnapshotDue && g_.TimeBlock.size() == timeRecords_.size()) {
        std::copy(time, time + n, g_.TimeBlock.begin() + std::ptrdiff_t(i * n));
    }
    std::complex<double> component;
    if (reads1x) {
        if (channel == g_.TachChannel) {
            component = shaft_.OfWholeTurns(tachVolts_.data());
        } else {
            component = wholeTurns ? shaft_.OfWholeTurns(windowed) : shaft_.FromSums(sums.dots);
        }
        if (coupling_.Given()) component /= CouplingResponse(coupling_, shaftHz_);
    }

    fft_->Execute();
    const std::size_t lines = std::size_t(lines_);
    float* spectrum = g_.Spectrum.data() + std::size_t(i) * lines;
    const PackedTransform transform{fft_->Packed(), fft_->TwiddleCos(), fft_->TwiddleSin(), n / 2};
    const double power = AmplitudesOfPacked(transform, lineWeights_.data() + std::size_t(i) * lines,
                                            spectrum, lines);
    if (channel == g_.TachChannel) {
        tachComponent_ = component;
        return;  // the tach's record and spectrum are for the plots only
    }

    const std::span<const float> record(time, n);
    const auto rms = [&] { return std::sqrt(sums.sumOfSquares / double(n)); };
    const auto spectral = [&] { return std::sqrt(power / WindowNoiseFactor(analyzer.FftWindow)); };
    // A velocity channel integrated twice has no physical reading; like every other integrated
    // channel it reads its spectral overall.
    const int16_t integration = cfg.Integration[i];
    double overall;
    switch (cfg.ChannelType[i]) {
        case kAccelerometer:
            overall = integration == kNoIntegration ? rms() : spectral();
            break;
        case kVelocity:
            overall = integration == kNoIntegration ? std::numbers::sqrt2 * rms() : spectral();
            break;
        default:
            overall =
                RunningPeakToPeak(record, sums.rest, cfg.FullScaleVolts[i] * cfg.EuPerVolt[i]);
            break;
    }

    BalanceRun& run = Run();
    overallRing_[i][slot_] = float(overall);
    dcRing_[i][slot_] = float(mean);
    run.Overall[i] = run.BlockOverall[i] = RingMean(overallRing_[i]);
    run.MeanVolts[i] = RingMean(dcRing_[i]);
    if (run.Speed > 0) {
        Compute1x(channel, component);
    } else {
        Clear1x(channel);
    }
    if (g_.Acq.RunoutOn) SubtractRunout(channel);
}

TachTrigger BlockProcessor::Trigger() const {
    const int i = std::clamp<int>(g_.TachChannel, 1, kChannels) - 1;
    const ChannelConfig& cfg = g_.Setup.Channels;
    return {cfg.EuPerVolt[i], cfg.TriggerVolts[i], cfg.TriggerSlope[i],
            cfg.FullScaleVolts[i] * cfg.EuPerVolt[i]};
}

float BlockProcessor::MeasureSpeed(std::span<const float> tachVolts) {
    FindCrossings(tachVolts, Trigger(), 0.0, crossings_);
    const float speed = SpeedOfCrossings(crossings_);
    JudgeTach(tachVolts);
    return speed;
}

float BlockProcessor::MeasureSpeed(const TachEdges& edges) {
    crossings_.assign(edges.positions.begin(), edges.positions.end());
    const float speed = SpeedOfCrossings(crossings_);
    JudgeTach(tachVolts_);
    return speed;
}

float BlockProcessor::SpeedOfCrossings(std::span<const double> crossings) {
    ReadRingPosition();
    const int i = std::clamp<int>(g_.TachChannel, 1, kChannels) - 1;
    const ChannelConfig& cfg = g_.Setup.Channels;
    const PulseRates rates =
        RatesOfCrossings(crossings, sampleRate_, cfg.MinValue[i], cfg.MaxValue[i]);

    RunHeader& header = Header();
    const float pulsesPerRev = cfg.PulsesPerRev[i];
    float speed = 0;
    header.SpeedMax = 0;
    header.SpeedMin = 0;
    shaftHz_ = 0;
    if (pulsesPerRev > 0 && rates.count > 0) {
        speed = float(rates.sum / rates.count / pulsesPerRev);
        header.SpeedMax = float(rates.fastest / pulsesPerRev);
        header.SpeedMin = float(rates.slowest / pulsesPerRev);
        const double seconds = (rates.lastCrossing - rates.firstCrossing) / sampleRate_;
        shaftHz_ = rates.count / seconds / pulsesPerRev;
    }

    speedRing_[slot_] = speed;
    slowestRing_[slot_] = header.SpeedMin;
    fastestRing_[slot_] = header.SpeedMax;
    const float averaged = RingMean(speedRing_);
    BalanceRun& run = Run();
    // The range covers the same blocks as the speed it brackets.
    header.SpeedMin = RingLowest(slowestRing_);
    header.SpeedMax = RingHighest(fastestRing_);
    header.Speed = averaged;
    run.Speed = averaged;
    run.BlockOverall[i] = averaged;
    g_.Acq.LiveSpeed = averaged;
    return speed;
}

// Kept per ring slot, so that the run can say which of the blocks it averages had a tach to
// trust.
void BlockProcessor::JudgeTach(std::span<const float> tachVolts) {
    const int i = std::clamp<int>(g_.TachChannel, 1, kChannels) - 1;
    const ChannelConfig& cfg = g_.Setup.Channels;
    TachVerdict verdict;
    verdict.channel = i + 1;
    verdict.level = cfg.TriggerVolts[i];
    verdict.crossed = !crossings_.empty();
    if (!verdict.crossed) {
        const SignalSpan span = SpanAboutMean(tachVolts, cfg.EuPerVolt[i]);
        verdict.low = span.low;
        verdict.high = span.high;
    }
    // Turns are whole numbers of pulses only for a whole number of pulses per turn, and a turn
    // is timed only where the block holds its pulses (which also keeps the count an int).
    const double pulses = cfg.PulsesPerRev[i];
    const double whole = std::round(pulses);
    if (whole >= 1 && whole <= double(crossings_.size()) && std::abs(pulses - whole) < 1e-6) {
        verdict.turnJump = LargestTurnJump(crossings_, int(whole));
    }
    tachRing_[std::size_t(slot_)] = verdict;
}

std::optional<TachVerdict> BlockProcessor::SilentTachInRun() const {
    for (int k = 0; k < count_; ++k) {
        if (tachRing_[std::size_t(k)].Silent()) return tachRing_[std::size_t(k)];
    }
    return std::nullopt;
}

std::optional<TachVerdict> BlockProcessor::UnsteadyTachInRun() const {
    std::optional<TachVerdict> worst;
    for (int k = 0; k < count_; ++k) {
        const TachVerdict& v = tachRing_[std::size_t(k)];
        if (v.Unsteady() && (!worst || v.turnJump > worst->turnJump)) worst = v;
    }
    return worst;
}

std::string BlockProcessor::SilentTach() const {
    return BlockTach().Silent() ? SilentTachText(BlockTach()) : std::string();
}

std::string BlockProcessor::UnsteadyTach() const {
    return BlockTach().Unsteady() ? UnsteadyTachText(BlockTach()) : std::string();
}

void BlockProcessor::TuneToShaft() {
    // The 1x is read against the shaft's angle as the tach's edges give it through the block, so
    // that a speed changing within a long block does not turn the phase; a tach whose pulses
    // cannot be counted whole turns (a fraction of a pulse per turn) gives its mean speed only.
    const float pulsesPerRev = g_.Setup.Channels.PulsesPerRev[g_.TachChannel - 1];
    const bool wholePulses = pulsesPerRev >= 1 && pulsesPerRev == std::floor(pulsesPerRev) &&
                             pulsesPerRev <= float(crossings_.size());
    if (!wholePulses || !angle_.Follow(crossings_, int(pulsesPerRev))) {
        shaft_.Tune(shaftHz_ / sampleRate_, windowTerms_);
        return;
    }
    shaft_.TuneToAngle(angle_, shaftHz_ / sampleRate_, windowTerms_, window_);
}

void BlockProcessor::Compute1x(int channel, std::complex<double> component) {
    const int i = channel - 1;
    const ChannelConfig& cfg = g_.Setup.Channels;
    float amplitude = 0;
    float phase = 0;
    if (speedLine_ > cutLine_[i] && shaftHz_ > 0) {
        // Both the reading and its integration use this block's own shaft frequency: the
        // averaged speed lags a wandering shaft, and between blocks the vector average does the
        // averaging.
        double a = std::abs(component) * peakScale_[i];
        const int16_t integration = cfg.Integration[i];
        if (integration == kSingleIntegration) a /= shaftHz_;
        if (integration == kDoubleIntegration) a /= shaftHz_ * shaftHz_;

        double degrees =
            (std::arg(tachComponent_) - std::arg(component)) * 180.0 / std::numbers::pi;
        // A negative trigger level means negative-going pulses: their fundamental is inverted.
        if (cfg.TriggerVolts[g_.TachChannel - 1] < 0) degrees += 180;
        if (integration == kSingleIntegration) degrees += 90;
        if (integration == kDoubleIntegration) degrees += 180;
        if (degrees > 360) {
            degrees -= 360;
        } else if (degrees < 0) {
            degrees += 360;
        }
        amplitude = float(a);
        phase = float(degrees);
    }
    ampRing_[i][slot_] = amplitude;
    phaseRing_[i][slot_] = phase;
    Average1x(channel);
}

void BlockProcessor::Average1x(int channel) {
    ReadRingPosition();
    const int i = channel - 1;
    std::array<ComplexValue, kRingSlots> vectors;
    double re = 0;
    double im = 0;
    for (int k = 0; k < count_; ++k) {
        vectors[std::size_t(k)] = PolarToRect(ampRing_[i][k], phaseRing_[i][k]);
        re += vectors[std::size_t(k)].re;
        im += vectors[std::size_t(k)].im;
    }
    const PolarVector mean = RectToPolar(float(re / count_), float(im / count_));
    BalanceRun& run = Run();
    run.Amp1x[i] = run.Amp1xMeasured[i] = mean.magnitude;
    run.Phase1x[i] = run.Phase1xMeasured[i] = mean.angle;

    // How far the blocks scatter about their average says how well the average is known; only a
    // run being written keeps it.
    if (!g_.Acq.WritesRun) return;
    OneXSpread& spread = Spread(channel);
    spread = {};
    spread.blocks = count_;
    if (count_ >= 2) {
        const double meanRe = re / count_, meanIm = im / count_;
        for (int k = 0; k < count_; ++k) {
            const ComplexValue& v = vectors[std::size_t(k)];
            const double dRe = v.re - meanRe, dIm = v.im - meanIm;
            spread.varRe += dRe * dRe;
            spread.varIm += dIm * dIm;
            spread.covReIm += dRe * dIm;
        }
        spread.varRe /= count_ - 1;
        spread.varIm /= count_ - 1;
        spread.covReIm /= count_ - 1;
    }
    spread.amplitude = run.Amp1x[i];
    spread.phase = run.Phase1x[i];
}

OneXSpread& BlockProcessor::Spread(int channel) {
    RunSpread& run =
        g_.Acq.WritesRun
            ? g_.Spreads[std::size_t(std::clamp<int>(g_.Log.CurrentRun, 0, kRunSlots - 1))]
            : scratchSpread_;
    return run[std::size_t(channel - 1)];
}

void BlockProcessor::Clear1x(int channel) {
    const int i = channel - 1;
    BalanceRun& run = Run();
    run.Amp1x[i] = run.Phase1x[i] = run.Amp1xMeasured[i] = run.Phase1xMeasured[i] = 0;
    Spread(channel) = {};
}

void BlockProcessor::SubtractRunout(int channel) {
    const int i = channel - 1;
    const ChannelConfig& cfg = g_.Setup.Channels;
    BalanceRun& run = Run();
    const ComplexValue measured = PolarToRect(run.Amp1xMeasured[i], run.Phase1xMeasured[i]);
    const ComplexValue runout =
        PolarToRect(float(cfg.RunoutAmplitude[i]), float(cfg.RunoutPhase[i]));
    // RectToPolar already gives the angle in 0..360.
    const PolarVector corrected = RectToPolar(ComplexSub(measured, runout));
    run.Amp1x[i] = corrected.magnitude;
    run.Phase1x[i] = corrected.angle;
    // Taking off a fixed vector leaves the scatter as it was; it belongs to the corrected reading.
    Spread(channel).amplitude = run.Amp1x[i];
    Spread(channel).phase = run.Phase1x[i];
}

}  // namespace veltrim
