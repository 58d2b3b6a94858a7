/*
 * Turns the logged job into the weight wording and tables of the printed report, plane by plane.
 * It reads the rotor data, the plane setup and the trial weight log from `GlobalValues` and holds
 * no state of its own. Planes are numbered from 1 throughout, while the arrays behind them start
 * at 0, hence the `plane - 1` in the lookups. `TrialWeights` describes what was entered before a
 * correction; `Closing` merges the kept trial weights with the weights of the solutions handed to
 * it into one table and one resultant per plane. Both put units and angles into words through
 * `PlaneWeightText` and `LocationText`, so a plane reads the same in either section.
 */
#include "report/plane_weights_content.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

#include "balance/weight_geometry.h"
#include "balance/weight_text.h"
#include "core/number_format.h"

namespace veltrim {
namespace {

constexpr std::string_view kDegree = kDegreeUtf8;

// The logged count bounds the loops that index the per-plane arrays, so it is limited first: -1
// becomes 0 and yields no planes, and a count above `kMaxPlanes` stops at `kMaxPlanes`.
int PlaneCount(const GlobalValues& g) { return std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes); }

// One weight left on a plane and what it is.
struct WeightLeftOn {
    // Magnitude in the plane's own unit, angle in degrees.
    PolarVector weight;
    std::string what;  // "trial weight 1", "trial correction"
};

std::string SolutionName(SolutionKind kind) {
    switch (kind) {
        case SolutionKind::Trial:
            return "trial correction";
        case SolutionKind::Trim:
            return "trim correction";
        case SolutionKind::OneShot:
            return "one-shot correction";
    }
    // Reached only by a value that is none of the enumerators.
    return "correction";
}

}  // namespace

std::string PlaneWeightUnit(const GlobalValues& g, int plane) {
    // The rotor data may be absent or list fewer planes than the log. With a one-plane rotor,
    // plane 2 falls through to `kUnsetWeightUnit`.
    if (g.Rotor && plane >= 1 && plane <= int(g.Rotor->planes.size())) {
        return WeightUnitName(g.Rotor->planes[std::size_t(plane - 1)].weightUnit);
    }
    return kUnsetWeightUnit;
}

// `plane` must be at least 1: 0 would wrap to a huge index. Any nonzero mode counts as fixed.
bool FixedPositions(const GlobalValues& g, int plane) {
    return g.Setup.Planes.LocationMode[std::size_t(plane - 1)] != 0;
}

std::string LocationText(const GlobalValues& g, int plane) {
    const PlaneLocationConfig& locations = g.Setup.Planes;
    const std::size_t i = std::size_t(plane - 1);
    if (!FixedPositions(g, plane)) return "any location";
    return std::to_string(locations.LocationCount[i]) + " fixed positions from " +
           FormatAngleInText(locations.StartAngle[i]) + std::string(kDegree);
}

bool TrialWeightsKept(const GlobalValues& g, int plane) {
    return g.Log.Planes[std::size_t(plane - 1)].KeepTrialWeights != kFalse;
}

std::string PlaneWeightText(const GlobalValues& g, int plane, const PolarVector& weight) {
    return WeightText(weight, PlaneWeightUnit(g, plane), kDegree);
}

// The fixed positions of a plane as the weights window lists them; none for a count out of range.
std::vector<float> PlanePositions(const GlobalValues& g, int plane) {
    const std::size_t i = std::size_t(plane - 1);
    const int32_t count = g.Setup.Planes.LocationCount[i];
    // Checked before the angles are built. `Closing` takes the empty result as a sign to list the
    // weights without positions.
    if (count < kMinFixedPositions || count > kMaxFixedPositions) return {};
    return PositionAngles(count, g.Setup.Planes.StartAngle[i]);
}

// Position 1.. whose angle is `angle`; 0 when none is.
int PositionNumber(const std::vector<float>& positions, float angle) {
    for (std::size_t k = 0; k < positions.size(); ++k) {
        // Exact float comparison: an angle matches only if it equals the computed position bit for
        // bit, so pass it on unrounded.
        if (positions[k] == angle) return int(k) + 1;
    }
    return 0;
}

SolutionKind KindOf(const GlobalValues& g, const BalanceCalcs& calcs) {
    // Stored coefficients decide first, so such a solution is one-shot even while `TrimMode` is
    // set.
    if (calcs.FromStoredCoefficients) return SolutionKind::OneShot;
    return g.TrimMode != kFalse ? SolutionKind::Trim : SolutionKind::Trial;
}

// The weights a solution has mounted on `plane`: its correction, or on fixed positions the two
// weights it is split into.
std::vector<PolarVector> MountedWeights(const GlobalValues& g, const BalanceCalcs& calcs,
                                        int plane) {
    const std::size_t i = std::size_t(plane - 1);
    // Both parts are returned, low before high, even when one has zero magnitude; `Closing` leaves
    // out such weights itself.
    if (FixedPositions(g, plane)) return {calcs.SplitWeightsLow[i], calcs.SplitWeightsHigh[i]};
    return {calcs.CorrectionWeights[i]};
}

// "To mount" beside or instead of the trial weights: what a solution's weights join.
std::string MountNote(SolutionKind kind, bool trialWeightsKept) {
    switch (kind) {
        case SolutionKind::Trial:
            return trialWeightsKept ? "beside the trial weights (left on)"
                                    : "instead of the trial weights (removed)";
        case SolutionKind::Trim:
            return trialWeightsKept ? "beside the trial weights (left on) and the trial correction"
                                    : "beside the trial correction (trial weights removed)";
        case SolutionKind::OneShot:
            return "";
    }
    return "";
}

// Every trial weight entry of each plane, their resultant, and whether they stay on.
std::vector<PlaneTrialContent> TrialWeights(const GlobalValues& g) {
    std::vector<PlaneTrialContent> planes;
    for (int p = 1; p <= PlaneCount(g); ++p) {
        const PlaneTrialWeights& weights = g.Log.Planes[std::size_t(p - 1)];
        PlaneTrialContent plane;
        plane.plane = p;
        for (std::size_t k = 0; k < kWeightEntries; ++k) {
            // Written as a negation so that NaN is skipped along with zero and negative
            // magnitudes. The label keeps the slot number: with slots 1 and 3 filled, the lines
            // read "Trial weight 1" and "Trial weight 3".
            if (!(weights.WeightMag[k] > 0)) continue;
            plane.entries.push_back(
                "Trial weight " + std::to_string(k + 1) + ":  " +
                PlaneWeightText(g, p, {weights.WeightMag[k], weights.WeightAngle[k]}));
        }
        // Left on or removed only says something of weights that were entered.
        const std::string fate = plane.entries.empty() ? "no trial weight entered"
                                 : TrialWeightsKept(g, p)
                                     ? "trial weights left on the rotor"
                                     : "trial weights removed before the correction";
        plane.title =
            "Balance Plane " + std::to_string(p) + "  (" + LocationText(g, p) + "):  " + fate;
        plane.effective =
            "Effective trial weight:  " + PlaneWeightText(g, p, EffectiveWeight(weights).polar);
        planes.push_back(plane);
    }
    return planes;
}

// Works in three steps for each plane: collect the weights left on it, trial weights before
// corrections; write them as table rows; add them as vectors. The order of `solved` is the order
// in which corrections appear.
std::vector<PlaneClosingContent> Closing(const GlobalValues& g,
                                         const std::vector<SolutionWeights>& solved) {
    std::vector<PlaneClosingContent> planes;
    for (int p = 1; p <= PlaneCount(g); ++p) {
        std::vector<WeightLeftOn> left;
        const PlaneTrialWeights& trial = g.Log.Planes[std::size_t(p - 1)];
        if (TrialWeightsKept(g, p)) {
            for (std::size_t k = 0; k < kWeightEntries; ++k) {
                if (!(trial.WeightMag[k] > 0)) continue;
                left.push_back({{trial.WeightMag[k], trial.WeightAngle[k]},
                                "trial weight " + std::to_string(k + 1)});
            }
        }
        for (const SolutionWeights& solution : solved) {
            // A solution may cover fewer planes than the log counts; it then adds nothing to the
            // planes beyond its own.
            if (std::size_t(p) > solution.planes.size()) continue;
            for (const PolarVector& weight : solution.planes[std::size_t(p - 1)]) {
                // A correction split over two positions can leave one part at zero, which gets no
                // row.
                if (weight.magnitude > 0) left.push_back({weight, SolutionName(solution.kind)});
            }
        }

        PlaneClosingContent plane;
        plane.plane = p;
        plane.title = "Balance Plane " + std::to_string(p) + "  (" + LocationText(g, p) + ")";
        const std::vector<float> positions =
            FixedPositions(g, p) ? PlanePositions(g, p) : std::vector<float>{};
        // True for a plane that takes weights anywhere, and also for a fixed one whose position
        // count is out of range.
        if (positions.empty()) {
            plane.weights.header = {"Weight @ Angle", "What it is"};
            for (const WeightLeftOn& w : left) {
                plane.weights.rows.push_back({PlaneWeightText(g, p, w.weight), w.what});
            }
        } else {
            // Weights on one position add up: they point the same way. Each part on a row of
            // its own under the position's total, so no row outgrows the page.
            plane.weights.header = {"Position", "Weight @ Angle", "Made of"};
            for (std::size_t k = 0; k < positions.size(); ++k) {
                double total = 0;
                std::vector<std::string> parts;
                for (const WeightLeftOn& w : left) {
                    if (w.weight.angle != positions[k]) continue;
                    total += w.weight.magnitude;
                    parts.push_back(w.what + " (" + FormatValue(w.weight.magnitude) + ")");
                }
                // A position with no parts gets no row. Weights of 2 and 3 on position 4 give two
                // rows: the first holds "4", the total of 5 and the first part, the second only
                // the other part.
                for (std::size_t n = 0; n < parts.size(); ++n) {
                    if (n > 0) {
                        plane.weights.rows.push_back({"", "", parts[n]});
                        continue;
                    }
                    plane.weights.rows.push_back(
                        {std::to_string(k + 1), PlaneWeightText(g, p, {float(total), positions[k]}),
                         parts[n]});
                }
            }
        }
        // Summed as x and y components because weights at different angles partly cancel: 3 at 0°
        // and 4 at 90° make 5 at about 53°, not 7.
        double re = 0, im = 0;
        for (const WeightLeftOn& w : left) {
            re += w.weight.magnitude * std::cos(w.weight.angle * std::numbers::pi / 180);
            im += w.weight.magnitude * std::sin(w.weight.angle * std::numbers::pi / 180);
        }
        // An empty plane gets no resultant line.
        if (!left.empty()) {
            std::string resultant;
            try {
                resultant = PlaneWeightText(g, p, RectToPolar(float(re), float(im)));
            } catch (const ArithmeticFault&) {
                // A resultant that cannot be converted is marked unavailable, so this plane's
                // table and the remaining planes are still reported.
                resultant = UnavailableWeight(kDegree);
            }
            plane.resultant = "Resultant of the weights on the plane:  " + resultant;
        }
        planes.push_back(std::move(plane));
    }
    return planes;
}

}  // namespace veltrim
