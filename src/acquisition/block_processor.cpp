#include "acquisition/block_processor.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <stdexcept>

#include "acquisition/fft_windows.h"
#include "acquisition/record_kernels.h"
#include "acquisition/spectral_scale.h"
#include "acquisition/tach_trigger.h"
#include "balance/vectors.h"

namespace veltrim {
namespace {

// The peak-to-peak of a record by the analyzer's running peaks: both start from the opposite
// ends of full scale, and a sample that sets a new high is not also tested as a low. That rule
// can hide only the first sample from the low (any later lowest sample lies below the first, an
// earlier high), so the plain extremes serve unless the first sample alone is the lowest.
double PeakToPeak(std::span<const float> t, double fullScale) {
    if (t.empty()) return 0;
    const Extremes rest = ExtremesAfterFirst(t);
    const float first = t[0];
    if (t.size() > 1 && (first <= -fullScale || rest.low <= first)) {
        const double high = std::max({-fullScale, double(first), double(rest.high)});
        const double low = std::min({fullScale, double(first), double(rest.low)});
        return std::abs(high - low);
    }
    double high = -fullScale;
    double low = fullScale;
    for (float value : t) {
        if (value > high) {
            high = value;
        } else if (value < low) {
            low = value;
        }
    }
    return std::abs(high - low);
}

struct FftwFree {
    void operator()(void* p) const { fftwf_free(p); }
};

}  // namespace

// One real-to-complex plan over one pair of aligned buffers, reused for every channel.
struct BlockProcessor::Fft {
    explicit Fft(int n)
        : in(fftwf_alloc_real(std::size_t(n))), out(fftwf_alloc_complex(n / 2 + 1)) {
        if (!in || !out) throw std::bad_alloc();
        // Measuring costs tens of milliseconds the first time a size is planned in the process
        // (FFTW keeps the result for later starts) and buys a faster transform on every block.
        plan = fftwf_plan_dft_r2c_1d(n, in.get(), out.get(), FFTW_MEASURE);
        if (!plan) throw std::runtime_error("FFTW could not plan the block size");
    }
    ~Fft() { fftwf_destroy_plan(plan); }
    Fft(const Fft&) = delete;
    Fft& operator=(const Fft&) = delete;

    std::unique_ptr<float[], FftwFree> in;
    std::unique_ptr<fftwf_complex[], FftwFree> out;
    fftwf_plan plan = nullptr;
};

BlockProcessor::BlockProcessor(GlobalValues& g) : g_(g) {}

BlockProcessor::~BlockProcessor() = default;

void BlockProcessor::Start() {
    const AnalyzerConfig& a = g_.Setup.Analyzer;
    fft_.reset();
    n_ = IsValidBlockSize(a.BlockSize) ? a.BlockSize : 0;
    const std::size_t n = std::size_t(n_);
    lines_ = n_ ? g_.SpectrumLines() : 0;
    df_ = n_ ? LineSpacing(n_, a.AnalysisFrequency) : 0;
    sampleRate_ = kSampleRatio * a.AnalysisFrequency;
    g_.LineSpacing = float(df_);

    window_.assign(n, 1.0f);
    timeRecords_.assign(n * kChannels, 0.0f);
    spectra_.assign(std::size_t(lines_) * kChannels, 0.0f);
    centred_.assign(n, 0.0f);
    lineWeights_.assign(std::size_t(lines_) * kChannels, 0.0f);
    cosTable_.resize(n);
    sinTable_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double angle = 2.0 * std::numbers::pi * double(k) / double(n);
        cosTable_[k] = float(std::cos(angle));
        sinTable_[k] = float(std::sin(angle));
    }
    lineCos_.assign(n, 0.0f);
    lineSin_.assign(n, 0.0f);
    twiddleLine_ = -1;

    speedRing_.fill(0);
    for (auto* rings : {&overallRing_, &dcRing_, &ampRing_, &phaseRing_}) {
        for (Ring& ring : *rings) ring.fill(0);
    }
    speedLine_ = 0;

    if (n_) {
        fft_ = std::make_unique<Fft>(n_);
        if (g_.TimeBlock.size() != timeRecords_.size()) g_.TimeBlock.assign(timeRecords_.size(), 0);
        if (g_.Spectrum.size() != spectra_.size()) g_.Spectrum.assign(spectra_.size(), 0);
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
    if (n_) FillWindow(a.FftWindow, window_);
}

void BlockProcessor::ReadRingPosition() {
    slot_ = std::clamp<int32_t>(g_.AvgSlot, 1, kRingSlots) - 1;
    count_ = std::clamp<int32_t>(g_.AvgCount, 1, kRingSlots);
}

BalanceRun& BlockProcessor::Run() {
    return g_.Log.Runs[std::clamp<int>(g_.Log.CurrentRun, 0, kRunSlots - 1)];
}

float BlockProcessor::RingMean(const Ring& ring) const {
    return float(Mean(std::span<const float>(ring.data(), std::size_t(count_))));
}

void BlockProcessor::ProcessBlock(std::span<const float> block) {
    const std::size_t n = std::size_t(n_);
    const int tach = g_.TachChannel;
    if (n == 0 || block.size() < n * kChannels || tach < 1 || tach > kChannels) return;
    ReadRingPosition();
    BalanceRun& run = Run();

    const std::span<const float> tachRaw = block.subspan(std::size_t(tach - 1) * n, n);
    const double tachMean = Mean(tachRaw);
    for (std::size_t k = 0; k < n; ++k) centred_[k] = float(tachRaw[k] - tachMean);
    dcRing_[tach - 1][slot_] = float(tachMean);
    run.MeanVolts[tach - 1] = RingMean(dcRing_[tach - 1]);
    const float blockSpeed = MeasureSpeed(centred_);

    // The line nearest this block's own speed, while the 1x amplitude and its integration use
    // the averaged speed: the plot marks the line the current block puts the shaft on.
    speedLine_ = int(std::nearbyint(blockSpeed / 60.0 / df_));
    if (speedLine_ > lines_) speedLine_ = 0;
    // Only the speed line of the cross spectrum is ever read, so it is formed from that one DFT
    // bin of each record rather than from a second FFT.
    if (run.Speed > 0 && speedLine_ >= 1) {
        PrepareLineTwiddles(speedLine_);
        tachComponent_ = LineComponent(tachRaw);
    }

    for (int c = 1; c <= kChannels; ++c) {
        if (g_.Setup.Channels.ChannelType[c - 1] == kUnused) continue;
        ProcessChannel(c, block.subspan(std::size_t(c - 1) * n, n));
    }
    if (g_.Spectrum.size() == spectra_.size()) {
        std::copy(spectra_.begin(), spectra_.end(), g_.Spectrum.begin());
    }
    g_.TimeSnapshotDue = false;
}

void BlockProcessor::ProcessChannel(int channel, std::span<const float> raw) {
    const int i = channel - 1;
    const std::size_t n = std::size_t(n_);
    const ChannelConfig& cfg = g_.Setup.Channels;
    const AnalyzerConfig& analyzer = g_.Setup.Analyzer;

    const double mean = Mean(raw);
    float* time = timeRecords_.data() + std::size_t(i) * n;
    CentreRecord(raw.data(), float(mean), float(cfg.EuPerVolt[i]), window_.data(), time,
                 fft_->in.get(), n);
    if (g_.TimeSnapshotDue && g_.TimeBlock.size() == timeRecords_.size()) {
        std::copy(time, time + n, g_.TimeBlock.begin() + std::ptrdiff_t(i * n));
    }

    fftwf_execute(fft_->plan);
    const std::size_t lines = std::size_t(lines_);
    float* spectrum = spectra_.data() + std::size_t(i) * lines;
    AmplitudesOfBins(&fft_->out[0][0], lineWeights_.data() + std::size_t(i) * lines, spectrum,
                     lines);
    if (channel == g_.TachChannel) return;  // its record and spectrum are for the plots only

    const std::span<const float> record(time, n);
    const auto rms = [&] { return std::sqrt(SumOfSquares(record) / double(n)); };
    const auto spectral = [&] {
        return std::sqrt(SumOfSquares({spectrum, lines}) / WindowNoiseFactor(analyzer.FftWindow));
    };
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
            overall = PeakToPeak(record, cfg.FullScaleVolts[i] * cfg.EuPerVolt[i]);
            break;
    }

    BalanceRun& run = Run();
    overallRing_[i][slot_] = float(overall);
    dcRing_[i][slot_] = float(mean);
    run.Overall[i] = run.BlockOverall[i] = RingMean(overallRing_[i]);
    run.MeanVolts[i] = RingMean(dcRing_[i]);
    if (run.Speed > 0) {
        Compute1x(channel, raw);
    } else {
        Clear1x(channel);
    }
    if (g_.RunoutOn) SubtractRunout(channel);
}

float BlockProcessor::MeasureSpeed(std::span<const float> tachVolts) {
    ReadRingPosition();
    const int i = std::clamp<int>(g_.TachChannel, 1, kChannels) - 1;
    const ChannelConfig& cfg = g_.Setup.Channels;
    const TachTrigger trigger{cfg.EuPerVolt[i], cfg.TriggerVolts[i], cfg.TriggerSlope[i]};
    const PulseRates rates =
        ScanPulseRates(tachVolts, trigger, sampleRate_, cfg.MinValue[i], cfg.MaxValue[i]);

    RunHeader& header = g_.Log.RunHeaders[std::clamp<int>(g_.Log.CurrentRun, 0, kRunSlots - 1)];
    const float pulsesPerRev = cfg.PulsesPerRev[i];
    float speed = 0;
    header.SpeedMax = 0;
    header.SpeedMin = 0;
    if (pulsesPerRev > 0 && rates.count > 0) {
        speed = float(rates.sum / rates.count / pulsesPerRev);
        header.SpeedMax = float(rates.fastest / pulsesPerRev);
        header.SpeedMin = float(rates.slowest / pulsesPerRev);
    }

    speedRing_[slot_] = speed;
    const float averaged = RingMean(speedRing_);
    BalanceRun& run = Run();
    header.Speed = averaged;
    run.Speed = averaged;
    run.BlockOverall[i] = averaged;
    g_.LiveSpeed = averaged;
    return speed;
}

void BlockProcessor::PrepareLineTwiddles(int line) {
    if (line == twiddleLine_) return;
    const std::size_t n = std::size_t(n_);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t turn = (std::size_t(line) * k) % n;
        lineCos_[k] = cosTable_[turn];
        lineSin_[k] = sinTable_[turn];
    }
    twiddleLine_ = line;
}

std::complex<double> BlockProcessor::LineComponent(std::span<const float> record) const {
    const Component c = ProjectOnto(record.data(), lineCos_.data(), lineSin_.data(), record.size());
    return {c.re, c.im};
}

void BlockProcessor::Compute1x(int channel, std::span<const float> raw) {
    const int i = channel - 1;
    const ChannelConfig& cfg = g_.Setup.Channels;
    const BalanceRun& run = Run();
    const int sl = speedLine_;
    float amplitude = 0;
    float phase = 0;
    if (sl > cutLine_[i]) {
        // The raw record rather than the one about its mean: the mean falls on line 0 alone.
        const std::complex<double> channelComponent = LineComponent(raw);
        // An integrated reading divides by the shaft's own frequency rather than the line's, so
        // the 1x does not carry the line's offset from the shaft into its amplitude.
        const double shaftHz = run.Speed / 60.0;
        const fftwf_complex& bin = fft_->out[sl];
        const double power =
            2.0 * (double(bin[0]) * bin[0] + double(bin[1]) * bin[1]) / (double(n_) * double(n_));
        float a = float(std::sqrt(power) * scale_[i]);
        if (g_.Setup.Analyzer.FftWindow == kHanningWindow)
            a = CorrectScalloping(sl, a, shaftHz, df_);
        const int16_t integration = cfg.Integration[i];
        if (integration == kSingleIntegration) a = float(a / shaftHz);
        if (integration == kDoubleIntegration) a = float(a / (shaftHz * shaftHz));

        double degrees =
            (std::arg(tachComponent_) - std::arg(channelComponent)) * 180.0 / std::numbers::pi;
        // A negative trigger level means negative-going pulses: their fundamental is inverted.
        if (cfg.TriggerVolts[g_.TachChannel - 1] < 0) degrees += 180;
        if (integration == kSingleIntegration) degrees += 90;
        if (integration == kDoubleIntegration) degrees += 180;
        if (degrees > 360) {
            degrees -= 360;
        } else if (degrees < 0) {
            degrees += 360;
        }
        amplitude = a;
        phase = float(degrees);
    }
    ampRing_[i][slot_] = amplitude;
    phaseRing_[i][slot_] = phase;
    Average1x(channel);
}

void BlockProcessor::Average1x(int channel) {
    ReadRingPosition();
    const int i = channel - 1;
    double re = 0;
    double im = 0;
    for (int k = 0; k < count_; ++k) {
        const ComplexValue v = PolarToRect(ampRing_[i][k], phaseRing_[i][k]);
        re += v.re;
        im += v.im;
    }
    const PolarVector mean = RectToPolar(float(re / count_), float(im / count_));
    BalanceRun& run = Run();
    run.Amp1x[i] = run.Amp1xMeasured[i] = mean.magnitude;
    run.Phase1x[i] = run.Phase1xMeasured[i] = mean.angle;
}

void BlockProcessor::Clear1x(int channel) {
    const int i = channel - 1;
    BalanceRun& run = Run();
    run.Amp1x[i] = run.Phase1x[i] = run.Amp1xMeasured[i] = run.Phase1xMeasured[i] = 0;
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
}

}  // namespace veltrim
