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
    // The fields are read left to right into one list, and the first bad one drops the whole list,
    // so a caller never gets part of what was typed.
    std::vector<double> values;
    std::size_t start = 0;
    // With <= the text after the last comma gets its turn even when it is empty: "120," is read as
    // "120" and then an empty field, which is refused rather than ignored.
    while (start <= text.size()) {
        // Without a further comma find() gives npos, which is cut to the text's size; start then
        // becomes size + 1 and the loop ends.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        double value = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + comma;
        const auto [end, error] = std::from_chars(first, last, value);
        // from_chars stops at the first character it can't use, so "12mm" is caught by end !=
        // last, and "1, 2" by its leading space, which from_chars doesn't skip. It does accept
        // "inf" and "nan", hence the finite test.
        if (error != std::errc() || end != last || first == last || !std::isfinite(value)) {
            return std::nullopt;
        }
        values.push_back(value);
        start = comma + 1;
    }
    return values;
}

// Splits as Numbers does but keeps empty fields: "g,,oz" gives three words, the middle one empty,
// and "" gives one empty word. Judging the words is left to the caller.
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
    // With three planes, "150" becomes 150, 150, 150.
    if (given.size() == 1) return std::vector<T>(std::size_t(planes), given[0]);
    if (int(given.size()) == planes) return given;
    return std::nullopt;
}

// One of these is enough to have MakeQualityData build the whole set anew, so a request with the
// grade alone counts here and is then refused for what it lacks.
bool SetsQualityData(const RotorRequest& r) {
    return r.mass || !r.massUnit.empty() || r.grade || !r.radii.empty() || !r.weightUnits.empty() ||
           !r.bearings.empty() || r.serviceSpeed;
}

// A party given as an empty string counts too: what matters is that the option was given, not its
// text.
bool SetsParties(const RotorRequest& r) {
    return std::any_of(r.parties.begin(), r.parties.end(),
                       [](const std::optional<std::string>& party) { return party.has_value(); });
}

// Decides whether Rotor() holds the project and saves, or only prints. An option that sets
// something must be counted here, or giving it alone changes nothing.
bool Setting(const RotorRequest& r) {
    return SetsQualityData(r) || !r.alarmLimits.empty() || SetsParties(r);
}

// The data the balance quality is judged by, as the request gives them; "" in `error` when they
// are whole.
RotorData MakeQualityData(const RotorRequest& r, int planes, std::string& error) {
    // On an error this goes back partly filled, so the caller must look at the error first. The
    // error is not cleared here and has to come in empty.
    RotorData rotor;
    // These five are needed together; the service speed and the bearings may be left out.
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
    // Written as a negated > so that NaN is refused along with 0 and negative speeds. A speed of 0
    // is what the line above stores when none was given.
    if (r.serviceSpeed && !(*r.serviceSpeed > 0)) {
        error = "The service speed must be above 0.";
        return rotor;
    }
    const std::optional<std::vector<double>> radii = Numbers(r.radii);
    // Text that isn't a list of numbers and a list of the wrong length both end as no value here,
    // and so share one message.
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
    // Radii and units are paired by position: for two planes, radii "150,120" with unit "g" give
    // 150 mm in grams, then 120 mm in grams.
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
        // Two bearings share the permissible unbalance between two planes; on any other number
        // of planes the distances would be kept and never used.
        if (planes != 2) {
            error = "--bearings applies to a job of two balance planes only; this one has " +
                    std::to_string(planes) + ".";
            return rotor;
        }
        rotor.bearings = {(*bearings)[0], (*bearings)[1]};
    }
    return rotor;
}

// The rotor data kept, changed as the request asks: the quality data replaced when any of them
// is given, the alarm limits when they are; each keeps the other. "" in `error` when the result
// is whole.
RotorData UpdatedRotorData(const RotorRequest& r, const std::optional<RotorData>& kept, int planes,
                           int responses, std::string& error) {
    // The work is done on a copy, so what is kept stays untouched until Rotor() has seen that
    // there is no error.
    RotorData rotor = kept.value_or(RotorData{});
    if (SetsQualityData(r)) {
        // The new set starts from an empty RotorData, so a service speed or bearing distances kept
        // earlier are lost unless the request gives them again.
        RotorData quality = MakeQualityData(r, planes, error);
        if (!error.empty()) return rotor;
        // Must come before the assignment below, which would otherwise wipe the kept limits.
        quality.alarmLimits = rotor.alarmLimits;
        rotor = quality;
    }
    if (!r.alarmLimits.empty()) {
        const std::optional<std::vector<double>> limits = Numbers(r.alarmLimits);
        // Unlike a radius, a single limit is not spread over all channels: the count has to match
        // exactly.
        if (!limits || int(limits->size()) != responses) {
            error = "--alarm-limits takes one limit for each of the " + std::to_string(responses) +
                    " response channels, separated by commas.";
            return rotor;
        }
        rotor.alarmLimits = *limits;
    }
    // Checks the merged result, so a request that changes only the alarm limits has the kept
    // quality data checked again as well.
    error = RotorDataProblem(rotor);
    return rotor;
}

// The parties kept, with those the request gives; "" in `error` when each is a valid one.
ReportParties UpdatedParties(const RotorRequest& r, const ReportParties& kept, std::string& error) {
    ReportParties parties = kept;
    for (std::size_t i = 0; i < kReportPartyFields.size(); ++i) {
        // The request's parties and kReportPartyFields are matched by index, so both must keep the
        // same order.
        const std::optional<std::string>& given = r.parties[i];
        if (!given) continue;
        const std::string problem = ReportPartyProblem(*given);
        if (!problem.empty()) {
            // One bad party discards the whole change, including those already copied before it.
            error = std::string("--") + kReportPartyFields[i].key + " " + problem + ".";
            return kept;
        }
        parties.*kReportPartyFields[i].member = *given;
    }
    return parties;
}

std::string Gmm(double value) { return UnbalanceText(value, kMiddleDotUtf8); }

// The data the balance quality is judged by, and the permissible residual unbalance of each
// plane when the speed is known.
void PrintQualityData(std::ostream& out, const RotorData& r, double speed,
                      const std::vector<double>& shares) {
    // Rotor data can consist of alarm limits alone, so this is an ordinary state and not an error.
    if (!r.HasQualityData()) {
        out << "No mass, grade or correction radius set.\n";
        return;
    }
    out << "Rotor: " << FormatPattern(r.mass, "0.0##") << ' ' << MassUnitName(r.massUnit)
        << ", balance quality grade G " << FormatPattern(r.grade, "0.0##") << '\n';
    if (speed <= 0) {
        out << "Service speed not known yet: give --service-speed or write a run.\n";
        return;
    }
    out << "Permissible residual unbalance at " << FormatPattern(speed, "0")
        << " RPM: " << Gmm(PermissibleUnbalance(r.grade, r.MassKg(), speed)) << '\n';
    // Rotor() asks PlaneShares for one share for each entry of r.planes, which is what lets p
    // index both lists.
    for (std::size_t p = 0; p < shares.size(); ++p) {
        const PlaneRotorData& plane = r.planes[p];
        // The radius is kept in millimetres whatever its unit; the unit only changes how it is
        // printed. The weight is therefore worked out in millimetres: a share of 300 g·mm at 150
        // mm allows 2 g, or about 0.07 oz.
        const bool inches = plane.radiusUnit == RadiusUnit::Inch;
        // The weight, in the plane's unit, that the plane's share allows at its radius.
        const double weight = shares[p] / plane.radiusMm / Grams(1, plane.weightUnit);
        out << "Plane " << p + 1 << ": " << Gmm(shares[p])
            << (inches ? " (" + OunceInchText(shares[p], kMiddleDotUtf8) + ")" : "") << ", "
            << FormatValue(weight) << ' ' << WeightUnitName(plane.weightUnit) << " at "
            << FormatPattern(inches ? plane.radiusMm / kMillimetresPerInch : plane.radiusMm,
                             "0.0##")
            << ' ' << RadiusUnitName(plane.radiusUnit) << '\n';
    }
}

// What is set, with the permissible residual unbalance of each plane when it is known.
void PrintRotorData(std::ostream& out, const GlobalValues& g, double speed,
                    const std::vector<double>& shares) {
    if (!g.Rotor) {
        out << "No rotor data set.\n";
        return;
    }
    const RotorData& r = *g.Rotor;
    PrintQualityData(out, r, speed, shares);
    if (!r.alarmLimits.empty()) {
        out << "Alarm limits:";
        for (std::size_t i = 0; i < r.alarmLimits.size(); ++i) {
            out << (i ? ", " : " ") << FormatValue(r.alarmLimits[i]);
        }
        out << '\n';
    }
}

}  // namespace

// Returns 1 when the project can't be held, read or saved, and 2 when the request itself is
// refused. After a change it goes on to print the data just saved, in the same form as a request
// that only asks.
int Commands::Rotor(const RotorRequest& request) {
    const bool setting = Setting(request);
    Session s(request.project, err_, fileSystem_);
    if (setting && !s.HoldForWriting()) return 1;
    if (!s.Load()) return 1;
    // A refused file has been named on the error stream: there are no rotor data to show.
    if (!setting && s.files.RotorDataRefused()) return 1;
    GlobalValues& g = s.globals;
    if (setting) {
        // Load() succeeds even when this file is refused, so it has to be tested here; the change
        // would otherwise be made to data that lack what the file holds.
        if (s.files.RotorDataRefused()) {
            err_ << "The rotor data file " << s.files.RotorFile()
                 << " was refused; correct it or delete it first.\n";
            return 1;
        }
        std::string error;
        std::optional<RotorData> rotor = g.Rotor;
        // A request with parties only skips this, so it doesn't create empty rotor data where none
        // are set.
        if (SetsQualityData(request) || !request.alarmLimits.empty()) {
            rotor = UpdatedRotorData(request, g.Rotor, g.Log.PlaneCount,
                                     int(g.ResponseChannels.size()), error);
        }
        // Runs only when the rotor data passed, so the first problem found is the one reported.
        const ReportParties parties =
            error.empty() ? UpdatedParties(request, g.Parties, error) : g.Parties;
        if (!error.empty()) {
            err_ << error << '\n';
            return 2;
        }
        // Both are assigned only after all checks have passed and then saved together, so a
        // refused request changes neither.
        g.Rotor = rotor;
        g.Parties = parties;
        if (!s.files.SaveRotorData()) return 1;
    }
    const bool quality = g.Rotor && g.Rotor->HasQualityData();
    const double speed = ServiceSpeed(g);
    std::vector<double> shares;
    // Without quality data or a speed the shares stay empty, which the JSON answer shows as null.
    if (quality && speed > 0) {
        shares = PlaneShares(PermissibleUnbalance(g.Rotor->grade, g.Rotor->MassKg(), speed),
                             int(g.Rotor->planes.size()), g.Rotor->bearings);
    }
    if (request.json) {
        RotorDataFile data;
        data.rotor = g.Rotor;
        data.parties = g.Parties;
        // The answer is taken from the text of the rotor data file itself, so its field names
        // match the file's. A section absent from that text becomes null for the rotor and an
        // empty object for the report.
        const Json file = Json::parse(RotorDataFileText(data));
        out_ << Json{{"rotor", file.contains("rotor") ? file["rotor"] : Json(nullptr)},
                     {"report", file.contains("report") ? file["report"] : Json::object()},
                     {"service_speed_rpm", speed > 0 ? Json(speed) : Json(nullptr)},
                     {"permissible_gmm", shares.empty() ? Json(nullptr) : Json(shares)}}
                    .dump(2)
             << '\n';
        return 0;
    }
    PrintRotorData(out_, g, speed, shares);
    for (const ReportPartyField& field : kReportPartyFields) {
        const std::string& text = g.Parties.*field.member;
        if (!text.empty()) out_ << field.caption << ": " << text << '\n';
    }
    return 0;
}

}  // namespace veltrim::cli
