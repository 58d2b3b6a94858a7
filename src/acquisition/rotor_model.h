#pragma once

// The simulated rotor: its speed, its unbalance in each balance plane and how each input channel
// responds to weight, from which the simulated analyzer draws its signals.

#include <cstdint>
#include <vector>

#include "balance/vectors.h"
#include "core/records.h"

namespace veltrim {

// The first channel that can respond: channel 1 carries the tach in the default setup.
inline constexpr int kFirstResponseChannel = 2;

// How one input channel sees the rotor. Amplitudes are in the channel's engineering units;
// angles in degrees, counter-clockwise.
struct ChannelResponse {
    PerPlane<PolarVector> Response{};  // to a unit weight at 0 degrees, per plane
    PolarVector Runout{};              // part of 1x that no weight changes
    PolarVector Harmonic2x{};
    double NoiseRms = 0;
    bool operator==(const ChannelResponse&) const = default;
};

struct RotorModel {
    double SpeedRpm = 0;
    double WanderRpm = 0;  // slow swing of the speed about SpeedRpm
    double WanderPeriodS = 30;
    uint64_t Seed = 0;
    PerPlane<PolarVector> Unbalance{};       // weight units at an angle, per plane
    PerChannel<ChannelResponse> Channels{};  // element 0 (channel 1) never responds

    bool operator==(const RotorModel&) const = default;
};

// The weights mounted in each plane (element 0 is plane 1).
using PlaneWeights = PerPlane<std::vector<PolarVector>>;

// A channel's 1x vector in engineering units: each plane's response times the plane's
// unbalance plus the weights mounted there, summed over the planes, plus the runout.
// Channel is 1..8; channels outside that give zero.
ComplexValue OneTimesVector(const RotorModel& rotor, int channel, const PlaneWeights& mounted);

// A trial weight that moves every plane's own sensor (channel plane + 1) by about a third of its
// initial 1x vector: large enough to measure well, small enough to be safe.
double SuggestedTrialWeight(const RotorModel& rotor, int planes);

// A machine balanced in its first `planes` planes: unbalance elsewhere, which no correction in
// those planes could reach, is taken off.
void KeepUnbalanceInPlanes(RotorModel& rotor, int planes);

// The rotor the simulator runs when no rotor file is given.
RotorModel BuiltInRotor();

}  // namespace veltrim
