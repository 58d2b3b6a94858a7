/*
 * Works out the weights on each plane, either from the balancing job or from a list kept by hand.
 * An empty optional in byHand_ means the plane follows the job, and its weights are then computed
 * afresh on every query, so they track the job's current run. The first hand change copies the
 * job's weights into the optional, and edits work on that copy until FollowJob drops it.
 */
#include "acquisition/mounted_weights.h"

#include <stdexcept>
#include <string>

#include "balance/balance_calcs.h"
#include "balance/weight_geometry.h"

namespace veltrim {
namespace {

// Keeps plane - 1 a valid index into the per-plane arrays.
void CheckPlane(int plane) {
    if (plane < 1 || plane > kMaxPlanes) {
        throw std::out_of_range("no balance plane " + std::to_string(plane));
    }
}

void AddTrialWeights(const PlaneTrialWeights& trial, std::vector<PolarVector>& out) {
    for (int k = 0; k < kWeightEntries; ++k) {
        // Entries of zero magnitude are unused and add no weight.
        if (trial.WeightMag[k] != 0) out.push_back({trial.WeightMag[k], trial.WeightAngle[k]});
    }
}

// As the solution splits a correction for the operator, so that what is mounted is what was
// shown; a plane without valid positions gets the correction itself.
void AddCorrection(int plane, const GlobalValues& g, PolarVector correction,
                   std::vector<PolarVector>& out) {
    if (correction.magnitude == 0) return;
    const PlaneLocationConfig& locations = g.Setup.Planes;
    const std::vector<float> positions =
        locations.LocationMode[plane - 1] != 0
            ? PositionAngles(locations.LocationCount[plane - 1], locations.StartAngle[plane - 1])
            : std::vector<float>{};
    if (positions.empty()) {
        out.push_back(correction);
        return;
    }
    const PositionPair pair = NeighbourPositions(positions, correction.angle);
    SplitResult split;
    SplitCorrection(pair.lower, pair.upper, correction.angle, correction.magnitude, split);
    // A share of zero is left out, so a correction may end up as a single weight.
    if (split.lowerMagnitude != 0) out.push_back({split.lowerMagnitude, split.lowerAngle});
    if (split.upperMagnitude != 0) out.push_back({split.upperMagnitude, split.upperAngle});
}

}  // namespace

// With two planes, slot 1 gives plane 1 its trial weights; slot 2 gives plane 2 its own and plane
// 1 its kept ones; from slot 3 on, both planes have what was kept plus their corrections.
std::vector<PolarVector> JobWeights(int plane, const GlobalValues& g, const BalanceCalcs* calcs) {
    CheckPlane(plane);
    std::vector<PolarVector> weights;
    const int slot = g.Log.CurrentRun;
    const int planes = g.Log.PlaneCount;
    if (slot <= 0 || plane > planes) return weights;
    const PlaneTrialWeights& trial = g.Log.Planes[plane - 1];
    const bool kept = trial.KeepTrialWeights != 0;
    // Slots past the trim run keep the trim run's weights: nothing asks for a change after it.
    const bool trimRun = slot > planes;
    // In the trim run the slot is above every job plane, so the first test cannot hold and only
    // kept weights are added.
    if (plane == slot || (plane < slot && kept)) AddTrialWeights(trial, weights);
    if (trimRun && calcs != nullptr && calcs->HasTrialCorrections) {
        AddCorrection(plane, g, calcs->TrialCorrections[plane - 1], weights);
    }
    return weights;
}

std::vector<PolarVector> MountedWeights::On(int plane) const {
    CheckPlane(plane);
    const auto& hand = byHand_[plane - 1];
    return hand ? *hand : JobWeights(plane, g_, calcs_);
}

PlaneWeights MountedWeights::All() const {
    PlaneWeights all;
    for (int p = 1; p <= kMaxPlanes; ++p) all[p - 1] = On(p);
    return all;
}

bool MountedWeights::FollowsJob(int plane) const {
    CheckPlane(plane);
    return !byHand_[plane - 1].has_value();
}

std::vector<PolarVector>& MountedWeights::TakeOver(int plane) {
    CheckPlane(plane);
    auto& hand = byHand_[plane - 1];
    // Copied only once: a second hand change must build on the first, not start again from the
    // job. Later changes in the job no longer reach this plane.
    if (!hand) hand = JobWeights(plane, g_, calcs_);
    return *hand;
}

void MountedWeights::Mount(int plane, PolarVector weight) { TakeOver(plane).push_back(weight); }

bool MountedWeights::Remove(int plane, std::size_t index) {
    CheckPlane(plane);
    // Tested before TakeOver, so a failed removal leaves the plane following the job.
    if (index >= On(plane).size()) return false;
    std::vector<PolarVector>& weights = TakeOver(plane);
    weights.erase(weights.begin() + std::ptrdiff_t(index));
    return true;
}

// The plane keeps an empty list of its own, which means no weights, unlike an empty optional,
// which means the job's.
void MountedWeights::Clear(int plane) { TakeOver(plane).clear(); }

void MountedWeights::FollowJob() { byHand_.fill(std::nullopt); }

void MountedWeights::FollowJob(int plane) {
    CheckPlane(plane);
    byHand_[plane - 1].reset();
}

}  // namespace veltrim
