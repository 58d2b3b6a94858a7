#pragma once

// Whether the rotor is within its balance quality grade (ISO 21940-11): the permissible residual
// unbalance U_per = 9549 G m / n (g mm, with m in kg and n in RPM), shared between the correction
// planes, against the unbalance the trim run says is still there.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "balance/job_solution.h"
#include "core/global_values.h"

namespace veltrim {

inline constexpr double kUnbalanceConstant =
    9549;  // 1000 * 60 / (2 pi), rounded as the standard does

// U_per in g mm for a grade G in mm/s, a mass in kg and a service speed in RPM.
double PermissibleUnbalance(double grade, double massKg, double speedRpm);

// U_per shared between `planes` correction planes between the bearings: the whole of it on one
// plane; on two, in the ratio of the centre of mass's distances to the far bearing (plane 1 takes
// U_per * B / (A + B)), each share kept within 30 % and 70 % of U_per, or equal shares without
// the distances; on more planes equal shares.
std::vector<double> PlaneShares(double permissible, int planes,
                                const std::optional<std::array<double, 2>>& bearings);

// A weight in the plane's unit, in grams.
double Grams(double weight, CorrectionWeightUnit unit);

// An unbalance in g mm as every text gives it: three significant figures, never fewer than whole
// g mm ("7.96", "10.7", "201", "4011"), then the unit with the caller's middle dot.
std::string UnbalanceText(double gmm, std::string_view middleDot);

struct BalanceQuality {
    double grade = 0;
    double mass = 0;  // in massUnit, as the rotor data give it
    MassUnit massUnit = MassUnit::Kilogram;
    double speedRpm = 0;          // the service speed the limits are worked at
    double permissibleTotal = 0;  // U_per, g mm
    // The trim correction the residuals are of: min-max only where it can differ from least
    // squares (more response channels than planes).
    SolutionMethod method = SolutionMethod::LeastSquares;
    std::vector<double> radiusMm;        // per plane
    std::vector<double> share;           // per plane: its part of U_per, 0 to 1
    std::vector<double> permissibleGmm;  // per plane
    std::vector<double> residualGmm;     // per plane
    std::vector<bool> within;            // per plane
    std::vector<bool> radiusInInches;    // per plane: its permissible unbalance in oz·in too
};

// An unbalance in g mm as oz in, and as the text "0.557 oz·in".
double OunceInches(double gmm);
std::string OunceInchText(double gmm, std::string_view middleDot);

// The service speed: the rotor data's, else the trim run's measured speed, else the initial
// run's; 0 when none is known.
double ServiceSpeed(const GlobalValues& g);
// The trim run's measured speed, else the initial run's; 0 when neither is written.
double MeasuredSpeed(const GlobalValues& g);

// Each plane's share of U_per in g mm for the rotor data in `g`; empty without rotor data for
// every plane or without a service speed.
std::vector<double> PermissibleShares(const GlobalValues& g);

// The balance quality of the job: needs rotor data for every plane, a written trim run and a trim
// solution. The residual unbalance of a plane is the weight the trim solution by `method` (the
// one shown, with the rotor data's alarm limits) still asks for there, times the plane's radius.
// Nothing, with `why` set, when it cannot be had.
std::optional<BalanceQuality> AssessBalanceQuality(const GlobalValues& g, SolutionMethod method,
                                                   std::string& why);

// The report's and the windows' lines: a heading "Balance quality G 2.5 at 1780 RPM, rotor
// 120.0 kg: permissible residual unbalance 1234 g·mm", what the residuals are of ("Judged on the
// min-max trim correction."), and per plane "Plane 1 (radius 150.0 mm, 50 % share):  residual
// 123 g·mm of 617 g·mm permitted: within".
std::vector<std::string> BalanceQualityLines(const BalanceQuality& quality,
                                             std::string_view middleDot);

}  // namespace veltrim
