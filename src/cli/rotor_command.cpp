// The rotor command: the rotor data a job's balance quality is judged by, kept beside the project.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "balance/balance_quality.h"
#include "balance/weight_text.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "core/number_format.h"
#include "core/rotor_data_file.h"

namespace veltrim::cli {
namespace {

using Json = nlohmann::ordered_json;

// Comma-separated numbers, each finite; nothing when one is not a number.
std::optional<std::vector<double>> Numbers(const std::string& text) {
    std::vector<double> values;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        double value = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + comma;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || first == last || !std::isfinite(value)) {
            return std::nullopt;
        }
        values.push_back(value);
        start = comma + 1;
    }
    return values;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        words.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return words;
}

// One value for every plane, or one per plane.
template <typename T>
std::optional<std::vector<T>> PerPlane(const std::vector<T>& given, int planes) {
    if (given.size() == 1) return std::vector<T>(std::size_t(planes), given[0]);
    if (int(given.size()) == planes) return given;
    return std::nullopt;
}

bool Setting(const RotorRequest& r) {
    return r.mass || !r.massUnit.empty() || r.grade || !r.radii.empty() || !r.weightUnits.empty() ||
           !r.bearings.empty() || r.serviceSpeed || !r.alarmLimits.empty();
}

// The rotor data the request asks for; "" in `error` when they are whole.
RotorData MakeRotorData(const RotorRequest& r, int planes, int responses, std::string& error) {
    RotorData rotor;
    if (!r.mass || !r.grade || r.radii.empty() || r.massUnit.empty() || r.weightUnits.empty()) {
        error =
            "Setting the rotor data needs --mass, --mass-unit, --grade, --radius and "
            "--weight-unit.";
        return rotor;
    }
    rotor.mass = *r.mass;
    const std::optional<MassUnit> massUnit = MassUnitNamed(r.massUnit);
    if (!massUnit) {
        error = "The mass unit must be kg or lb.";
        return rotor;
    }
    rotor.massUnit = *massUnit;
    rotor.grade = *r.grade;
    rotor.serviceSpeedRpm = r.serviceSpeed.value_or(0);
    if (r.serviceSpeed && !(*r.serviceSpeed > 0)) {
        error = "The service speed must be above 0.";
        return rotor;
    }
    const std::optional<std::vector<double>> radii = Numbers(r.radii);
    const std::optional<std::vector<double>> perPlane =
        radii ? PerPlane(*radii, planes) : std::nullopt;
    const std::optional<std::vector<std::string>> units = PerPlane(Words(r.weightUnits), planes);
    if (!perPlane) {
        error = "--radius takes one radius in mm for every plane, or one for each of the " +
                std::to_string(planes) + " planes, separated by commas.";
        return rotor;
    }
    if (!units) {
        error = "--weight-unit takes g or oz for every plane, or one for each of the " +
                std::to_string(planes) + " planes, separated by commas.";
        return rotor;
    }
    for (int p = 0; p < planes; ++p) {
        const std::optional<CorrectionWeightUnit> unit = WeightUnitNamed((*units)[std::size_t(p)]);
        if (!unit) {
            error = "The weight unit must be g or oz.";
            return rotor;
        }
        rotor.planes.push_back({(*perPlane)[std::size_t(p)], *unit});
    }
    if (!r.bearings.empty()) {
        const std::optional<std::vector<double>> bearings = Numbers(r.bearings);
        if (!bearings || bearings->size() != 2) {
            error =
                "--bearings takes the distances from the centre of mass to bearing A and to "
                "bearing B: A,B.";
            return rotor;
        }
        rotor.bearings = {(*bearings)[0], (*bearings)[1]};
    }
    if (!r.alarmLimits.empty()) {
        const std::optional<std::vector<double>> limits = Numbers(r.alarmLimits);
        if (!limits || int(limits->size()) != responses) {
            error = "--alarm-limits takes one limit for each of the " + std::to_string(responses) +
                    " response channels, separated by commas.";
            return rotor;
        }
        rotor.alarmLimits = *limits;
    }
    error = RotorDataProblem(rotor);
    return rotor;
}

std::string Gmm(double value) {
    return FormatPattern(value, value < 10 ? "0.00" : "0.0") + " g" + std::string(kMiddleDotUtf8) +
           "mm";
}

}  // namespace

int Commands::Rotor(const RotorRequest& request) {
    const bool setting = Setting(request);
    Session s(request.project, err_, fileSystem_);
    if (setting && !s.HoldForWriting()) return 1;
    if (!s.Load()) return 1;
    // A refused file has been named on the error stream: there are no rotor data to show.
    if (!setting && s.files.RotorDataRefused()) return 1;
    GlobalValues& g = s.globals;
    if (setting) {
        if (s.files.RotorDataRefused()) {
            err_ << "The rotor data file " << s.files.RotorFile()
                 << " was refused; correct it or delete it first.\n";
            return 1;
        }
        std::string error;
        const RotorData rotor =
            MakeRotorData(request, g.Log.PlaneCount, int(g.ResponseChannels.size()), error);
        if (!error.empty()) {
            err_ << error << '\n';
            return 2;
        }
        g.Rotor = rotor;
        if (!s.files.SaveRotorData()) return 1;
    }
    const double speed = ServiceSpeed(g);
    std::vector<double> shares;
    if (g.Rotor && speed > 0) {
        shares = PlaneShares(PermissibleUnbalance(g.Rotor->grade, g.Rotor->MassKg(), speed),
                             int(g.Rotor->planes.size()), g.Rotor->bearings);
    }
    if (request.json) {
        RotorDataFile data;
        data.rotor = g.Rotor;
        const Json file = Json::parse(RotorDataFileText(data));
        out_ << Json{{"rotor", file.contains("rotor") ? file["rotor"] : Json(nullptr)},
                     {"service_speed_rpm", speed > 0 ? Json(speed) : Json(nullptr)},
                     {"permissible_gmm", shares.empty() ? Json(nullptr) : Json(shares)}}
                    .dump(2)
             << '\n';
        return 0;
    }
    if (!g.Rotor) {
        out_ << "No rotor data set.\n";
        return 0;
    }
    const RotorData& r = *g.Rotor;
    out_ << "Rotor: " << FormatPattern(r.mass, "0.0##") << ' ' << MassUnitName(r.massUnit)
         << ", balance quality grade G " << FormatPattern(r.grade, "0.0##") << '\n';
    if (speed <= 0) {
        out_ << "Service speed not known yet: give --service-speed or write a run.\n";
        return 0;
    }
    out_ << "Permissible residual unbalance at " << FormatPattern(speed, "0")
         << " RPM: " << Gmm(PermissibleUnbalance(r.grade, r.MassKg(), speed)) << '\n';
    for (std::size_t p = 0; p < shares.size(); ++p) {
        const PlaneRotorData& plane = r.planes[p];
        // The weight, in the plane's unit, that the plane's share allows at its radius.
        const double weight = shares[p] / plane.radiusMm / Grams(1, plane.weightUnit);
        out_ << "Plane " << p + 1 << ": " << Gmm(shares[p]) << ", " << FormatValue(weight) << ' '
             << WeightUnitName(plane.weightUnit) << " at " << FormatPattern(plane.radiusMm, "0.0##")
             << " mm\n";
    }
    return 0;
}

}  // namespace veltrim::cli
