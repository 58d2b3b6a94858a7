/*
 * Works out the permissible residual unbalance from the rotor data, compares it plane by plane
 * with what the trim solution still asks for, and words the verdict. AssessBalanceQuality tests
 * its preconditions in turn, solves the trim job and fills a BalanceQuality, which
 * BalanceQualityLines turns into text. PermissibleShares gives the same limits without needing a
 * trim run. Unbalances are held in g mm, and ounces and inches matter only on the way in and in
 * the text. In the log, slot 0 is the initial run, the next slots are one trial run per plane, and
 * the trim run follows them.
 */
#include "balance/balance_quality.h"

#include <algorithm>

#include "balance/job_solution.h"
#include "core/live_readings.h"
#include "core/number_format.h"
#include "core/rotor_data_file.h"

namespace veltrim {

std::string UnbalanceText(double gmm, std::string_view middleDot) {
    // Chosen by the value as rounded, so 9.996 reads "10.0" and 99.96 reads "100".
    const char* pattern = gmm < 9.995 ? "0.00" : gmm < 99.95 ? "0.0" : "0";
    return FormatPattern(gmm, pattern) + " g" + std::string(middleDot) + "mm";
}

// The speed must be above 0, since the division is unchecked. G 2.5 with 120 kg at 1780 RPM gives
// 9549 * 2.5 * 120 / 1780, about 1609 g mm.
double PermissibleUnbalance(double grade, double massKg, double speedRpm) {
    return kUnbalanceConstant * grade * massKg / speedRpm;
}

std::vector<double> PlaneShares(double permissible, int planes,
                                const std::optional<std::array<double, 2>>& bearings) {
    // Without planes there is nothing to share, and the division at the end would be by zero.
    if (planes <= 0) return {};
    if (planes == 2 && bearings) {
        const double a = (*bearings)[0], b = (*bearings)[1];
        // With A = 100 and B = 300 plane 1 would get 300 / 400 = 0.75, which the clamp holds at
        // 0.7; plane 2 takes the remaining 0.3, so the two still add up to the whole.
        const double first = std::clamp(b / (a + b), 0.3, 0.7);
        return {permissible * first, permissible * (1 - first)};
    }
    return std::vector<double>(std::size_t(planes), permissible / planes);
}

// Any unit other than Ounce is taken to be grams already.
double Grams(double weight, CorrectionWeightUnit unit) {
    return unit == CorrectionWeightUnit::Ounce ? weight * kGramsPerOunce : weight;
}

double OunceInches(double gmm) { return gmm / (kGramsPerOunce * kMillimetresPerInch); }

std::string OunceInchText(double gmm, std::string_view middleDot) {
    const double value = OunceInches(gmm);
    return FormatPattern(value, value < 10 ? "0.000" : "0.0") + " oz" + std::string(middleDot) +
           "in";
}

double ServiceSpeed(const GlobalValues& g) {
    // A service speed of 0 counts as not given, so the measured speed takes over.
    if (g.Rotor && g.Rotor->serviceSpeedRpm > 0) return g.Rotor->serviceSpeedRpm;
    return MeasuredSpeed(g);
}

double MeasuredSpeed(const GlobalValues& g) {
    // With 2 planes the trim run is slot 3. The clamp keeps a wrong count in the log from indexing
    // past the runs.
    const int trimSlot = std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes) + 1;
    for (int slot : {trimSlot, 0}) {
        // The first written slot decides, even if the speed it holds is 0; callers that divide by
        // the speed have to test it.
        if (RunWritten(g, slot)) return g.Log.Runs[std::size_t(slot)].Speed;
    }
    return 0;
}

std::vector<double> PermissibleShares(const GlobalValues& g) {
    const int planes = std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes);
    const double speed = ServiceSpeed(g);
    // Written as !(speed > 0) so that a NaN speed is turned away too. SteadyHalfWidths takes the
    // empty result as its sign to judge by the trial correction instead.
    if (!g.Rotor || int(g.Rotor->planes.size()) != planes || !(speed > 0)) return {};
    const RotorData& rotor = *g.Rotor;
    return PlaneShares(PermissibleUnbalance(rotor.grade, rotor.MassKg(), speed), planes,
                       rotor.bearings);
}

std::optional<BalanceQuality> AssessBalanceQuality(const GlobalValues& g, SolutionMethod method,
                                                   std::string& why) {
    const int planes = std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes);
    if (!g.Rotor || !g.Rotor->HasQualityData()) {
        why = "no rotor data";
        return std::nullopt;
    }
    const RotorData& rotor = *g.Rotor;
    if (int(rotor.planes.size()) != planes) {
        why = "the rotor data give " + std::to_string(rotor.planes.size()) +
              " correction radii for " + std::to_string(planes) + " planes";
        return std::nullopt;
    }
    // Every run from the initial to the trim run must be there: slots 0 to 3 for 2 planes. A gap
    // among the earlier runs is reported with the same reason as a missing trim run.
    bool written = RunWritten(g, planes + 1);
    for (int slot = 0; slot <= planes; ++slot) written = written && RunWritten(g, slot);
    if (!written) {
        why = "no trim run";
        return std::nullopt;
    }
    BalanceQuality quality;
    quality.method = g.Log.ResponseCount > g.Log.PlaneCount ? method : SolutionMethod::LeastSquares;
    // Solved afresh from the trim readings, whatever g.TrimMode says, so the verdict does not
    // depend on which solution is being shown.
    const std::optional<JobSolution> trim =
        SolveJob(ReadingsOfJob(g, true), quality.method, AlarmLimits(g));
    if (!trim) {
        why = "no trim solution";
        return std::nullopt;
    }
    quality.grade = rotor.grade;
    // The mass stays in the unit it was entered in for the text; only MassKg() may go into the
    // formula.
    quality.mass = rotor.mass;
    quality.massUnit = rotor.massUnit;
    quality.speedRpm = ServiceSpeed(g);
    quality.permissibleTotal = PermissibleUnbalance(rotor.grade, rotor.MassKg(), quality.speedRpm);
    quality.permissibleGmm = PlaneShares(quality.permissibleTotal, planes, rotor.bearings);
    for (int p = 0; p < planes; ++p) {
        const PlaneRotorData& plane = rotor.planes[std::size_t(p)];
        // Only the size of the weight counts, not its angle: 2 g still asked for at a radius of
        // 150 mm is a residual of 300 g mm.
        const double residual =
            Grams(std::abs(trim->weights[std::size_t(p)]), plane.weightUnit) * plane.radiusMm;
        quality.radiusMm.push_back(plane.radiusMm);
        quality.share.push_back(quality.permissibleGmm[std::size_t(p)] / quality.permissibleTotal);
        quality.residualGmm.push_back(residual);
        quality.radiusInInches.push_back(plane.radiusUnit == RadiusUnit::Inch);
        // The unrounded values are compared and equality passes. A residual of 617.2 against 617.0
        // therefore reads "617 of 617" and still counts as outside.
        quality.within.push_back(residual <= quality.permissibleGmm[std::size_t(p)]);
    }
    return quality;
}

std::vector<std::string> BalanceQualityLines(const BalanceQuality& quality,
                                             std::string_view middleDot) {
    // Where radii are in inches, the permissible unbalance in oz·in too.
    const bool anyInches = std::find(quality.radiusInInches.begin(), quality.radiusInInches.end(),
                                     true) != quality.radiusInInches.end();
    // Gives an empty string when not wanted, so both kinds of line can append it without a test of
    // their own.
    const auto inches = [&](bool shown, double value) {
        return shown ? " (" + OunceInchText(value, middleDot) + ")" : std::string();
    };
    std::vector<std::string> lines;
    lines.push_back("Balance quality G " + FormatPattern(quality.grade, "0.0##") + " at " +
                    FormatPattern(quality.speedRpm, "0") + " RPM, rotor " +
                    FormatPattern(quality.mass, "0.0##") + " " + MassUnitName(quality.massUnit) +
                    ": permissible residual unbalance " +
                    UnbalanceText(quality.permissibleTotal, middleDot) +
                    inches(anyInches, quality.permissibleTotal));
    lines.push_back(std::string("Judged on the ") +
                    (quality.method == SolutionMethod::MinMax ? "min-max" : "least-squares") +
                    " trim correction.");
    // The per-plane vectors must be as long as residualGmm, as AssessBalanceQuality fills them;
    // only radiusInInches may be shorter, and then the plane's limit is given in g mm alone.
    for (std::size_t p = 0; p < quality.residualGmm.size(); ++p) {
        const bool planeInches = p < quality.radiusInInches.size() && quality.radiusInInches[p];
        lines.push_back("Plane " + std::to_string(p + 1) + " (radius " +
                        FormatPattern(quality.radiusMm[p], "0.0##") + " mm, " +
                        FormatPattern(100 * quality.share[p], "0") + " % share):  residual " +
                        UnbalanceText(quality.residualGmm[p], middleDot) + " of " +
                        UnbalanceText(quality.permissibleGmm[p], middleDot) +
                        inches(planeInches, quality.permissibleGmm[p]) +
                        " permitted: " + (quality.within[p] ? "within" : "OUTSIDE"));
    }
    return lines;
}

}  // namespace veltrim
