#pragma once

// Which weights sit on the simulated rotor: by default whatever the balancing job asks the
// operator to fit for the run being acquired, or, plane by plane, what the simulator's operator
// mounts by hand.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "acquisition/rotor_model.h"
#include "balance/vectors.h"
#include "core/global_values.h"

namespace veltrim {

class BalanceCalcs;

// The weights the job has on plane p (1-based) while run slot g.Log.CurrentRun is acquired: none
// for the initial run; in the trial run of plane p its trial weights and those of earlier planes
// that are kept; in the trim run every kept trial weight plus the corrections of the last valid
// trial solution, split onto the two neighbouring positions on a "Fixed Loc." plane. `calcs` may
// be null (no solution yet).
std::vector<PolarVector> JobWeights(int plane, const GlobalValues& g, const BalanceCalcs* calcs);

class MountedWeights {
  public:
    explicit MountedWeights(const GlobalValues& g, const BalanceCalcs* calcs = nullptr)
        : g_(g), calcs_(calcs) {}

    void SetBalanceCalcs(const BalanceCalcs* calcs) { calcs_ = calcs; }

    // Planes are 1..8; other numbers throw std::out_of_range.
    std::vector<PolarVector> On(int plane) const;
    PlaneWeights All() const;
    bool FollowsJob(int plane) const;

    // Hand changes take the plane over from the job, starting from what the job had on it.
    void Mount(int plane, PolarVector weight);
    // Index into On(plane); false when there is no such weight.
    bool Remove(int plane, std::size_t index);
    void Clear(int plane);

    void FollowJob();  // every plane
    void FollowJob(int plane);

  private:
    std::vector<PolarVector>& TakeOver(int plane);

    const GlobalValues& g_;
    const BalanceCalcs* calcs_;
    std::array<std::optional<std::vector<PolarVector>>, kMaxPlanes> byHand_{};
};

}  // namespace veltrim
