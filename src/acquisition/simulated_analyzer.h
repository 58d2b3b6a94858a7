#pragma once

// An analyzer without hardware: it speaks the driver protocol and produces, block by block at
// the real block rate of its clock, the tach and channel signals of a simulated rotor carrying
// the weights mounted on it.

#include <chrono>
#include <cstdint>
#include <vector>

#include "acquisition/analyzer_driver.h"
#include "acquisition/mounted_weights.h"
#include "acquisition/rotor_model.h"
#include "core/global_values.h"

namespace veltrim {

class BalanceCalcs;

// Seconds on the simulator's clock, from an arbitrary origin.
class SimulationClock {
  public:
    virtual ~SimulationClock() = default;
    virtual double Seconds() const = 0;
};

class SteadySimulationClock : public SimulationClock {
  public:
    double Seconds() const override;

  private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// A clock that moves only when told, so that tests and the command-line tool never wait.
class VirtualClock : public SimulationClock {
  public:
    double Seconds() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0;
};

// Signal conventions. The shaft angle theta runs continuously on the clock, through every block
// and across stops and starts. The tach channel carries PulsesPerRev narrow pulses per turn,
// centred on theta = 0, 1/PulsesPerRev turn, ...: from a 0 V baseline toward the side of the
// trigger level (TriggerVolts / EuPerVolt) and twice as far as it, at least 5 V, so that each
// pulse crosses the level going out and again coming back. A response channel whose 1x vector
// is A at phi and whose 2x is A2 at phi2 carries
//     q (A / EuPerVolt) cos(theta - phi) + q (A2 / EuPerVolt) cos(2 theta - phi2) + noise,
// its positive peak phi degrees of rotation after the once-per-turn mark. With upward pulses the
// tach's phase minus the channel's at the shaft frequency is phi; downward pulses invert the
// tach's fundamental, so that difference is phi + 180 and the reading corrects it by the sign of
// the level. A is quoted as block processing reads each type: RMS on accelerometers (q = sqrt 2),
// peak on velocity channels (q = 1) and peak to peak on proximity probes (q = 1/2); probes also
// sit at their gap
// volts. Unused channels are zero. Every channel is clipped at its full scale, the one given to
// SetChannel or else the configured one.
class SimulatedAnalyzer : public AnalyzerDriver {
  public:
    // The channel configuration is read from `g` for every block; `calcs` (optional) supplies
    // the trim run's corrections when the weights follow the job.
    SimulatedAnalyzer(const GlobalValues& g, RotorModel rotor, const SimulationClock& clock,
                      const BalanceCalcs* calcs = nullptr);

    int32_t Init32() override { return 0; }
    int32_t Init32_8ch() override { return 0; }
    void SetFrange(double& analysisFrequency, double& sampleRatio) override;
    void SetBSize(int32_t& blockSize) override;
    void SetChannel(int32_t channel, double& fullScaleVolts, double gain, int32_t zero1,
                    int32_t zero2, int32_t zero3, int32_t zero4, int32_t blockSize) override;
    int32_t SetTrig(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void StartThist(int32_t& zero, uint8_t& work1First, int32_t& sixteen,
                    std::vector<uint8_t>& work2, int32_t& eight) override;
    // Negative when stopped and for the first polls after a start; then the number of blocks
    // completed since the last read.
    int32_t ThistStatus(int32_t& minusOne, int32_t& runWord, std::array<int16_t, 16>& status,
                        std::vector<uint8_t>& work2, std::vector<uint8_t>& work3) override;
    // The latest complete block and its number, counted from 1 at the start: numbers skip when
    // blocks were completed unread, and repeat (with the same data) when none was completed.
    int32_t ThistData(int32_t& minusOne, std::span<float> block) override;
    void CallDo32(int32_t command) override;
    void ThistFree() override;
    std::string BlockSource() const override { return "the simulated analyzer"; }

    // For the simulator window; each takes effect from the next block.
    const RotorModel& Rotor() const { return rotor_; }
    PolarVector InitialUnbalance(int plane) const;
    void SetSpeed(double rpm);
    void SetNoise(int channel, double rms);
    double SpeedNow() const;
    MountedWeights& Weights() { return weights_; }
    const MountedWeights& Weights() const { return weights_; }
    void SetBalanceCalcs(const BalanceCalcs* calcs) { weights_.SetBalanceCalcs(calcs); }
    // A channel's 1x vector (engineering units) with the weights mounted now.
    ComplexValue OneTimes(int channel) const;

    // Polls answered negative after each start.
    static constexpr int kStartingPolls = 3;

  private:
    double SampleRate() const;
    int32_t BlockSize() const;
    int64_t CompletedBlocks() const;
    double ShaftAngle(double seconds) const;  // radians
    double EffectiveWander() const;
    void Reanchor();
    void Generate(int64_t number);
    void FillTach(int channel, const std::vector<double>& theta, float* out) const;

    const GlobalValues& g_;
    RotorModel rotor_;
    const SimulationClock& clock_;
    MountedWeights weights_;

    double analysisFrequency_ = 0;
    double sampleRatio_ = 2.56;
    int32_t blockSize_ = 0;
    PerChannel<double> fullScale_{};  // 0 until SetChannel gives one

    bool running_ = false;
    int polls_ = 0;
    int64_t starts_ = 0;
    double startTime_ = 0;
    double activeRate_ = 0;
    int32_t activeSize_ = 0;
    int64_t lastRead_ = 0;
    int64_t generated_ = 0;  // number of the block in `block_`, 0 for none
    std::vector<float> block_;

    // The shaft angle is integrated from this point with the current speed, so that a speed
    // change bends the angle without a jump.
    double anchorTime_ = 0;
    double anchorAngle_ = 0;
};

}  // namespace veltrim
