#pragma once

// The shaft's angle at every sample of a record as the tach gives it: a whole turn from one
// once-per-turn edge to the next, the angle in between interpolated in proportion to the time,
// so that a speed that changes within a long record still has its 1x read against the shaft
// and not against a steady sinusoid that drifts away from it towards both ends.

#include <cstddef>
#include <span>
#include <vector>

namespace veltrim {

class ShaftAngle {
  public:
    // Room for the edges of records of n samples, so that following one allocates nothing.
    void Resize(std::size_t n);

    // Follows the shaft from the tach's crossings (samples counted from 0 at the record's first,
    // ascending), `pulsesPerRev` of them a turn. Only every pulsesPerRev-th crossing is taken,
    // so that markers spaced unevenly round the shaft cannot bend the angle. False, and no angle,
    // with fewer than three turn edges (a steady frequency says as much), and where a turn
    // differs from the one before by more than half a pulse's spacing: a pulse missed or counted
    // twice, where the crossings no longer say where the shaft is.
    bool Follow(std::span<const double> crossings, int pulsesPerRev);
    bool Following() const { return edges_.size() >= 3; }

    // e^(j 2 pi a(k)) for k = 0..n-1, with a(k) the angle in turns: a whole number at each turn
    // edge, linear in between, and before the first edge and after the last carried on as the
    // speed changes over the two turns next to it.
    void FillPhasors(float* cosine, float* sine, std::size_t n) const;

  private:
    std::vector<double> edges_;
};

}  // namespace veltrim
