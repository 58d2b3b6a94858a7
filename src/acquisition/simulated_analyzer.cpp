/*
 * Stands in for the analyzer hardware by computing, from the clock and a rotor model, the volts
 * each channel would have read. Starting latches the rate and block size; from then on the elapsed
 * time alone decides how many blocks are complete, and a block's samples are worked out when it is
 * fetched, not as time passes. The block number, the start time and an anchored shaft angle fix
 * every sample's angle, which the tach pulses and the responses share, so their phases agree.
 * Speed changes move that anchor first, so the angle runs on without a jump.
 */
#include "acquisition/simulated_analyzer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

namespace veltrim {
namespace {

constexpr double kTwoPi = 2 * kPi;
constexpr int32_t kLargestBlock = 65536;

// Volts per EU of a channel, or 0 when its scale cannot convert anything.
double VoltsPerEu(double euPerVolt) {
    return (euPerVolt != 0 && std::isfinite(euPerVolt)) ? 1.0 / euPerVolt : 0.0;
}

bool IsProbe(int16_t type) { return type == kXProbe || type == kYProbe || type == kZProbe; }
// A range test, so it rests on the numeric order of the type constants.
bool IsResponse(int16_t type) { return type >= kAccelerometer && type <= kZProbe; }

// Spreads a change of one input bit over the whole word, so that seeds differing only by a channel
// or block number start unrelated noise sequences.
uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Gaussian noise from a generator whose output the standard fixes, so that a seed gives the
// same signals with every standard library.
class Noise {
  public:
    explicit Noise(uint64_t seed) : engine_(seed) {}
    // Box-Muller: two uniform draws give two independent normal values, the second kept for the
    // next call. The standard leaves the algorithm of std::normal_distribution open, so it could
    // not keep the signals the same across libraries.
    double Next() {
        if (spare_) {
            spare_ = false;
            return second_;
        }
        // The added 1 keeps log() away from 0. The smallest u1, 2^-53, gives a radius of about
        // 8.6, which bounds the noise at 8.6 times its RMS.
        const double u1 = (double(engine_() >> 11) + 1.0) * 0x1.0p-53;  // (0, 1]
        const double u2 = double(engine_() >> 11) * 0x1.0p-53;
        const double radius = std::sqrt(-2.0 * std::log(u1));
        second_ = radius * std::sin(kTwoPi * u2);
        spare_ = true;
        return radius * std::cos(kTwoPi * u2);
    }

  private:
    std::mt19937_64 engine_;
    bool spare_ = false;
    double second_ = 0;
};

}  // namespace

double SteadySimulationClock::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

SimulatedAnalyzer::SimulatedAnalyzer(const GlobalValues& g, RotorModel rotor,
                                     const SimulationClock& clock, const BalanceCalcs* calcs)
    : g_(g), rotor_(std::move(rotor)), clock_(clock), weights_(g, calcs) {
    anchorTime_ = clock_.Seconds();
}

// Takes effect at the next StartThist, which latches the rate; a running acquisition keeps its
// own. A ratio that is not positive leaves the previous one, and a frequency that is not positive
// makes SampleRate use the setup's.
void SimulatedAnalyzer::SetFrange(double& analysisFrequency, double& sampleRatio) {
    analysisFrequency_ = analysisFrequency;
    if (sampleRatio > 0) sampleRatio_ = sampleRatio;
}

void SimulatedAnalyzer::SetBSize(int32_t& blockSize) { blockSize_ = blockSize; }

void SimulatedAnalyzer::SetChannel(int32_t channel, double& fullScaleVolts, double /*gain*/,
                                   int32_t, int32_t, int32_t, int32_t, int32_t) {
    if (channel >= 1 && channel <= kChannels) fullScale_[channel - 1] = fullScaleVolts;
}

double SimulatedAnalyzer::SampleRate() const {
    const double fmax =
        analysisFrequency_ > 0 ? analysisFrequency_ : g_.Setup.Analyzer.AnalysisFrequency;
    return fmax * sampleRatio_;
}

int32_t SimulatedAnalyzer::BlockSize() const {
    return blockSize_ > 0 ? blockSize_ : g_.Setup.Analyzer.BlockSize;
}

void SimulatedAnalyzer::StartThist(int32_t&, uint8_t&, int32_t&, std::vector<uint8_t>&, int32_t&) {
    const double rate = SampleRate();
    const int32_t size = BlockSize();
    // Written as a negated test so that a NaN rate is refused too. Nothing has been changed yet,
    // so a refused start leaves the earlier state as it was.
    if (!(rate > 0 && std::isfinite(rate)) || size <= 0 || size > kLargestBlock) {
        throw DriverFault("The simulated analyzer has no valid block size or analysis frequency.");
    }
    activeRate_ = rate;
    activeSize_ = size;
    running_ = true;
    polls_ = 0;
    // Part of the noise seed: block 1 of a second start carries different noise from block 1 of
    // the first.
    ++starts_;
    startTime_ = clock_.Seconds();
    lastRead_ = 0;
    generated_ = 0;
    block_.assign(std::size_t(kChannels) * std::size_t(size), 0.0f);
}

// Blocks of 1024 samples at 2560 per second last 0.4 s, so 1.0 s after the start gives 2. Once
// stopped, the count stays at the last block generated, which ThistData can then still hand out.
int64_t SimulatedAnalyzer::CompletedBlocks() const {
    if (!running_) return generated_;
    const double elapsed = clock_.Seconds() - startTime_;
    if (!(elapsed > 0)) return 0;
    // The margin keeps a clock stepped by exactly one block duration from landing a rounding
    // error short of the block's end.
    return int64_t(std::floor(elapsed * activeRate_ / activeSize_ + 1e-9));
}

// Gives -1 while stopped and for the first kStartingPolls calls after a start, then the number of
// blocks completed since the last read.
int32_t SimulatedAnalyzer::ThistStatus(int32_t&, int32_t&, std::array<int16_t, 16>&,
                                       std::vector<uint8_t>&, std::vector<uint8_t>&) {
    if (!running_) return -1;
    if (polls_ < kStartingPolls) {
        ++polls_;
        return -1;
    }
    const int64_t unread = CompletedBlocks() - lastRead_;
    return int32_t(std::min<int64_t>(unread, std::numeric_limits<int32_t>::max()));
}

int32_t SimulatedAnalyzer::ThistData(int32_t&, std::span<float> block) {
    const int64_t number = CompletedBlocks();
    // Only the newest complete block is computed. If blocks 3 to 5 ended since the last read, 3
    // and 4 are skipped, and the returned number 5 shows the caller the gap.
    if (number > 0 && number != generated_) Generate(number);
    const std::size_t n = std::min(block.size(), block_.size());
    if (number > 0) {
        std::copy_n(block_.begin(), n, block.begin());
        std::fill(block.begin() + std::ptrdiff_t(n), block.end(), 0.0f);
    } else {
        std::fill(block.begin(), block.end(), 0.0f);
    }
    lastRead_ = number;
    return int32_t(number);
}

// Stopping keeps block_ and generated_, so the last block stays readable; ThistFree discards both,
// after which ThistData gives zeros and number 0.
void SimulatedAnalyzer::CallDo32(int32_t command) {
    if (command == -1) running_ = false;
}

void SimulatedAnalyzer::ThistFree() {
    running_ = false;
    generated_ = 0;
    lastRead_ = 0;
    block_.clear();
    block_.shrink_to_fit();
}

PolarVector SimulatedAnalyzer::InitialUnbalance(int plane) const {
    if (plane < 1 || plane > kMaxPlanes) {
        throw std::out_of_range("no balance plane " + std::to_string(plane));
    }
    return rotor_.Unbalance[plane - 1];
}

double SimulatedAnalyzer::EffectiveWander() const {
    // A wander wider than the speed would turn the shaft backwards.
    return std::min(std::abs(rotor_.WanderRpm), rotor_.SpeedRpm);
}

double SimulatedAnalyzer::SpeedNow() const {
    const double wander = EffectiveWander();
    if (wander == 0 || rotor_.WanderPeriodS <= 0) return rotor_.SpeedRpm;
    return rotor_.SpeedRpm + wander * std::sin(kTwoPi * clock_.Seconds() / rotor_.WanderPeriodS);
}

// The integral of SpeedNow from the anchor, not speed times time, so the angle stays continuous
// while the speed swings. Both must use the same sine of clock time. With a wander of 2 rpm over
// 30 s the cosine term has an amplitude of 2 * 30 / (2 pi * 60), about 0.16 of a turn.
double SimulatedAnalyzer::ShaftAngle(double t) const {
    double revolutions = rotor_.SpeedRpm * (t - anchorTime_) / 60.0;
    const double wander = EffectiveWander();
    const double period = rotor_.WanderPeriodS;
    if (wander != 0 && period > 0) {
        revolutions -= wander * period / (kTwoPi * 60.0) *
                       (std::cos(kTwoPi * t / period) - std::cos(kTwoPi * anchorTime_ / period));
    }
    return anchorAngle_ + kTwoPi * revolutions;
}

void SimulatedAnalyzer::Reanchor() {
    // From the end of the last block handed out the next block continues; before any, now.
    const double t = (running_ && generated_ > 0)
                         ? startTime_ + double(generated_) * activeSize_ / activeRate_
                         : clock_.Seconds();
    anchorAngle_ = ShaftAngle(t);
    anchorTime_ = t;
}

void SimulatedAnalyzer::SetSpeed(double rpm) {
    if (!std::isfinite(rpm)) return;
    // Must come before the new speed is stored: ShaftAngle would otherwise recount the turns since
    // the old anchor at the new speed, and the phase would jump.
    Reanchor();
    rotor_.SpeedRpm = std::max(0.0, rpm);
}

void SimulatedAnalyzer::SetNoise(int channel, double rms) {
    if (channel < 1 || channel > kChannels) {
        throw std::out_of_range("no channel " + std::to_string(channel));
    }
    if (std::isfinite(rms)) rotor_.Channels[channel - 1].NoiseRms = std::max(0.0, rms);
}

ComplexValue SimulatedAnalyzer::OneTimes(int channel) const {
    return OneTimesVector(rotor_, channel, weights_.All());
}

// Blocks count from 1, so block 3 starts two block lengths after startTime_. Samples lie in block_
// channel after channel, n to each.
void SimulatedAnalyzer::Generate(int64_t number) {
    const ChannelConfig& config = g_.Setup.Channels;
    const std::size_t n = std::size_t(activeSize_);
    const double dt = 1.0 / activeRate_;
    const double firstTime = startTime_ + double(number - 1) * double(activeSize_) * dt;
    std::vector<double> theta(n);
    for (std::size_t i = 0; i < n; ++i) theta[i] = ShaftAngle(firstTime + double(i) * dt);

    // Taken once, so that all channels of the block see the same mounted weights.
    const PlaneWeights mounted = weights_.All();
    for (int ch = 0; ch < kChannels; ++ch) {
        float* out = block_.data() + std::size_t(ch) * n;
        const int16_t type = config.ChannelType[ch];
        const double scale = VoltsPerEu(config.EuPerVolt[ch]);
        if (type == kTach) {
            FillTach(ch, theta, out);
        } else if (IsResponse(type) && scale != 0) {
            const ChannelResponse& response = rotor_.Channels[ch];
            // Each type is quoted as block processing reads it: accelerometers RMS, velocity
            // peak, probes displacement peak to peak; this is the sinusoid's peak per unit quoted.
            const double quoted = IsProbe(type)            ? 0.5
                                  : type == kAccelerometer ? std::sqrt(2.0)
                                                           : 1.0;
            const ComplexValue oneX = OneTimesVector(rotor_, ch + 1, mounted);
            // An accelerometer reading 0.1 g RMS at 10 g per volt gets a peak of 0.1 * 1.414 *
            // 0.1, about 0.014 V. A negative scale inverts the sinusoids; the noise below takes
            // only its size.
            const double a1 = std::hypot(oneX.re, oneX.im) * quoted * scale;
            const double phi1 = std::atan2(oneX.im, oneX.re);
            const double a2 = response.Harmonic2x.magnitude * quoted * scale;
            const double phi2 = response.Harmonic2x.angle * kPi / 180.0;
            const double sigma = response.NoiseRms * std::abs(scale);
            const double offset = IsProbe(type) ? config.GapVolts[ch] : 0.0;
            // The block number times 8 plus the channel index is distinct for each pair, so
            // channels do not share noise, and the same block of the same start always comes out
            // the same.
            Noise noise(SplitMix(
                rotor_.Seed ^ SplitMix(uint64_t(starts_) ^ SplitMix(uint64_t(number) * 8 + ch))));
            for (std::size_t i = 0; i < n; ++i) {
                // The angle is subtracted, so a 1x vector at 90 degrees peaks a quarter turn after
                // the tach pulse centred on shaft angle 0.
                double v =
                    offset + a1 * std::cos(theta[i] - phi1) + a2 * std::cos(2 * theta[i] - phi2);
                if (sigma > 0) v += sigma * noise.Next();
                out[i] = float(v);
            }
        } else {
            std::fill(out, out + n, 0.0f);
        }
        // The driver's full scale wins over the configured one; with neither positive nothing is
        // clipped. The limit applies to the whole signal, a probe's gap voltage included.
        const double limit = fullScale_[ch] > 0 ? fullScale_[ch] : config.FullScaleVolts[ch];
        if (limit > 0) {
            const auto bound = float(limit);
            for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -bound, bound);
        }
    }
    generated_ = number;
}

void SimulatedAnalyzer::FillTach(int ch, const std::vector<double>& theta, float* out) const {
    const ChannelConfig& config = g_.Setup.Channels;
    const std::size_t n = theta.size();
    const double scale = VoltsPerEu(config.EuPerVolt[ch]);
    // Without a usable scale the level is kept as it stands; multiplying by 0 would wrongly select
    // the zero-level case below.
    const double level = config.TriggerVolts[ch] * (scale != 0 ? scale : 1.0);
    // Pulses go toward the level's side, so that their leading edge crosses it in the direction of
    // a trigger set to meet them and their trailing edge in the other; a level of 0 leaves the
    // direction to the slope and lifts the baseline off the level.
    const double direction =
        level != 0 ? (level < 0 ? -1.0 : 1.0) : (config.TriggerSlope[ch] == 0 ? -1.0 : 1.0);
    // At least twice the level, so the level lies no higher than halfway up the pulse: a level of
    // 4 gives a depth of 8, a level of -1 a dip to -5. A level of 0 with a nonzero slope setting
    // runs from -0.5 to 4.5.
    const double depth = std::max(2 * std::abs(level), 5.0);
    const double baseline = level != 0 ? 0.0 : -direction * 0.1 * depth;
    const double omega = kTwoPi * rotor_.SpeedRpm / 60.0;
    std::fill(out, out + n, float(baseline));
    // A standing shaft gives a flat baseline; one resting at a pulse's angle would otherwise hold
    // the tach at a constant pulse voltage.
    if (!(omega > 0)) return;
    const float pulses = config.PulsesPerRev[ch];
    const double spacing = kTwoPi / (pulses > 0 ? pulses : 1.0f);
    // A tenth of the pulse spacing, but at least four samples so that a sample always lands near
    // the pulse's peak and the sampled pulse keeps its centre, and at most half the spacing.
    const double width = std::min(std::max(0.1 * spacing, 4 * omega / activeRate_), 0.5 * spacing);
    for (std::size_t i = 0; i < n; ++i) {
        // Signed distance to the nearest pulse centre. Centres lie at multiples of the spacing,
        // one of them at angle 0, the reference for the channels' phases.
        const double d = std::remainder(theta[i], spacing);
        if (std::abs(d) < width / 2) {
            // A raised cosine: 1 at the centre, one half at a quarter of the width to either side,
            // 0 at the edges, so the pulse joins the baseline without a step.
            const double shape = 0.5 * (1 + std::cos(kTwoPi * d / width));
            out[i] = float(baseline + direction * depth * shape);
        }
    }
}

}  // namespace veltrim
