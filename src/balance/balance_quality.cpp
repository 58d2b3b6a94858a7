#include "balance/balance_quality.h"

#include <algorithm>

#include "balance/job_solution.h"
#include "core/live_readings.h"
#include "core/number_format.h"
#include "core/rotor_data_file.h"

namespace veltrim {
namespace {

std::string Number(double value) { return FormatPattern(value, value < 10 ? "0.00" : "0"); }

}  // namespace

double PermissibleUnbalance(double grade, double massKg, double speedRpm) {
    return kUnbalanceConstant * grade * massKg / speedRpm;
}

std::vector<double> PlaneShares(double permissible, int planes,
                                const std::optional<std::array<double, 2>>& bearings) {
    if (planes <= 0) return {};
    if (planes == 2 && bearings) {
        const double a = (*bearings)[0], b = (*bearings)[1];
        const double first = std::clamp(b / (a + b), 0.3, 0.7);
        return {permissible * first, permissible * (1 - first)};
    }
    return std::vector<double>(std::size_t(planes), permissible / planes);
}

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
    if (g.Rotor && g.Rotor->serviceSpeedRpm > 0) return g.Rotor->serviceSpeedRpm;
    return MeasuredSpeed(g);
}

double MeasuredSpeed(const GlobalValues& g) {
    const int trimSlot = std::clamp<int>(g.Log.PlaneCount, 0, kMaxPlanes) + 1;
    for (int slot : {trimSlot, 0}) {
        if (RunWritten(g, slot)) return g.Log.Runs[std::size_t(slot)].Speed;
    }
    return 0;
}

std::optional<BalanceQuality> AssessBalanceQuality(const GlobalValues& g, std::string& why) {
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
    bool written = RunWritten(g, planes + 1);
    for (int slot = 0; slot <= planes; ++slot) written = written && RunWritten(g, slot);
    if (!written) {
        why = "no trim run";
        return std::nullopt;
    }
    const std::optional<JobSolution> trim =
        SolveJob(ReadingsOfJob(g, true), SolutionMethod::LeastSquares, {});
    if (!trim) {
        why = "no trim solution";
        return std::nullopt;
    }
    BalanceQuality quality;
    quality.grade = rotor.grade;
    quality.speedRpm = ServiceSpeed(g);
    quality.permissibleTotal = PermissibleUnbalance(rotor.grade, rotor.MassKg(), quality.speedRpm);
    quality.permissibleGmm = PlaneShares(quality.permissibleTotal, planes, rotor.bearings);
    for (int p = 0; p < planes; ++p) {
        const PlaneRotorData& plane = rotor.planes[std::size_t(p)];
        const double residual =
            Grams(std::abs(trim->weights[std::size_t(p)]), plane.weightUnit) * plane.radiusMm;
        quality.residualGmm.push_back(residual);
        quality.radiusInInches.push_back(plane.radiusUnit == RadiusUnit::Inch);
        quality.within.push_back(residual <= quality.permissibleGmm[std::size_t(p)]);
    }
    return quality;
}

std::vector<std::string> BalanceQualityLines(const BalanceQuality& quality,
                                             std::string_view middleDot) {
    const std::string gmm = " g" + std::string(middleDot) + "mm";
    // Where radii are in inches, the permissible unbalance in oz·in too.
    const bool anyInches = std::find(quality.radiusInInches.begin(), quality.radiusInInches.end(),
                                     true) != quality.radiusInInches.end();
    const auto inches = [&](bool shown, double value) {
        return shown ? " (" + OunceInchText(value, middleDot) + ")" : std::string();
    };
    std::vector<std::string> lines;
    lines.push_back("Balance quality G " + FormatPattern(quality.grade, "0.0##") + " at " +
                    FormatPattern(quality.speedRpm, "0") + " RPM: permissible residual unbalance " +
                    Number(quality.permissibleTotal) + gmm +
                    inches(anyInches, quality.permissibleTotal));
    for (std::size_t p = 0; p < quality.residualGmm.size(); ++p) {
        const bool planeInches = p < quality.radiusInInches.size() && quality.radiusInInches[p];
        lines.push_back("Plane " + std::to_string(p + 1) + ":  residual " +
                        Number(quality.residualGmm[p]) + gmm + " of " +
                        Number(quality.permissibleGmm[p]) + gmm +
                        inches(planeInches, quality.permissibleGmm[p]) +
                        " permitted: " + (quality.within[p] ? "within" : "OUTSIDE"));
    }
    return lines;
}

}  // namespace veltrim
