#include "core/rotor_data_file.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "core/json_fields.h"
#include "core/live_readings.h"

namespace veltrim {
namespace {

using Json = nlohmann::ordered_json;
using json_fields::Element;
using json_fields::Member;
using json_fields::Number;
using json_fields::Refusal;
using json_fields::ShortestFloat;
using json_fields::Text;
using json_fields::WholeNumber;

const Json& Object(const Json& j, const std::string& where,
                   std::initializer_list<const char*> fields,
                   std::initializer_list<const char*> required) {
    json_fields::CheckObject(j, where, fields, "the file", "rotor data");
    json_fields::RequireFields(j, where, required);
    return j;
}

double Positive(const Json& j, const std::string& where, double largest) {
    const double value = Number(j, where);
    if (!(value > 0) || value > largest) {
        throw Refusal(where, "must be above 0 and at most " + Json(largest).dump());
    }
    return value;
}

const Json& Array(const Json& j, const std::string& where, std::size_t lowest,
                  std::size_t highest) {
    if (!j.is_array()) throw Refusal(where, "must be an array");
    if (j.size() < lowest || j.size() > highest) {
        throw Refusal(where, "must hold from " + std::to_string(lowest) + " to " +
                                 std::to_string(highest) + " entries");
    }
    return j;
}

RotorData ReadRotor(const Json& j) {
    const std::string where = "rotor";
    Object(
        j, where,
        {"mass", "mass_unit", "grade", "service_speed_rpm", "planes", "bearings", "alarm_limits"},
        {"mass", "mass_unit", "grade", "planes"});
    RotorData rotor;
    rotor.mass = Positive(j["mass"], Member(where, "mass"), 1e7);
    const std::optional<MassUnit> massUnit =
        MassUnitNamed(Text(j["mass_unit"], Member(where, "mass_unit")));
    if (!massUnit) throw Refusal(Member(where, "mass_unit"), "must be kg or lb");
    rotor.massUnit = *massUnit;
    rotor.grade = Number(j["grade"], Member(where, "grade"));
    if (!IsBalanceQualityGrade(rotor.grade)) {
        throw Refusal(Member(where, "grade"),
                      "must be a grade of the standard's list, 0.4 to 4000 mm/s");
    }
    if (j.contains("service_speed_rpm")) {
        rotor.serviceSpeedRpm =
            Positive(j["service_speed_rpm"], Member(where, "service_speed_rpm"), 1e6);
    }
    const std::string planesAt = Member(where, "planes");
    const Json& planes = Array(j["planes"], planesAt, 1, kMaxPlanes);
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const std::string at = Element(planesAt, i);
        Object(planes[i], at, {"radius_mm", "weight_unit"}, {"radius_mm", "weight_unit"});
        PlaneRotorData plane;
        plane.radiusMm = Positive(planes[i]["radius_mm"], Member(at, "radius_mm"), 1e6);
        const std::optional<CorrectionWeightUnit> weightUnit =
            WeightUnitNamed(Text(planes[i]["weight_unit"], Member(at, "weight_unit")));
        if (!weightUnit) throw Refusal(Member(at, "weight_unit"), "must be g or oz");
        plane.weightUnit = *weightUnit;
        rotor.planes.push_back(plane);
    }
    if (j.contains("bearings")) {
        const std::string at = Member(where, "bearings");
        const Json& bearings = Array(j["bearings"], at, 2, 2);
        rotor.bearings = {Positive(bearings[0], Element(at, 0), 1e9),
                          Positive(bearings[1], Element(at, 1), 1e9)};
    }
    if (j.contains("alarm_limits")) {
        const std::string at = Member(where, "alarm_limits");
        const Json& limits = Array(j["alarm_limits"], at, 1, kMaxResponseChannels);
        for (std::size_t i = 0; i < limits.size(); ++i) {
            rotor.alarmLimits.push_back(Positive(limits[i], Element(at, i), 1e9));
        }
    }
    return rotor;
}

RunSpreads ReadSpreads(const Json& j) {
    const std::string where = "spreads";
    const Json& entries = Array(j, where, 0, std::size_t(kRunSlots * kChannels));
    RunSpreads spreads{};
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string at = Element(where, i);
        const Json& e = Object(
            entries[i], at,
            {"slot", "channel", "blocks", "var_re", "var_im", "cov_re_im", "amplitude", "phase"},
            {"slot", "channel", "blocks", "var_re", "var_im", "cov_re_im", "amplitude", "phase"});
        const int slot = WholeNumber(e["slot"], Member(at, "slot"), 0, kRunSlots - 1);
        const int channel = WholeNumber(e["channel"], Member(at, "channel"), 1, kChannels);
        if (!seen.insert({slot, channel}).second) {
            throw Refusal(at, "run " + std::to_string(slot) + ", channel " +
                                  std::to_string(channel) + " appears twice");
        }
        OneXSpread s;
        s.blocks = WholeNumber(e["blocks"], Member(at, "blocks"), 1, 1000000);
        const auto variance = [&](const char* field) {
            const double value = Number(e[field], Member(at, field));
            if (value < 0) throw Refusal(Member(at, field), "must be 0 or more");
            return value;
        };
        s.varRe = variance("var_re");
        s.varIm = variance("var_im");
        s.covReIm = Number(e["cov_re_im"], Member(at, "cov_re_im"));
        // A covariance no spread of vectors can have: its correlation would exceed 1.
        if (s.covReIm * s.covReIm > s.varRe * s.varIm * (1 + 1e-9)) {
            throw Refusal(Member(at, "cov_re_im"), "is larger than the two variances allow");
        }
        const double amplitude = Number(e["amplitude"], Member(at, "amplitude"));
        const double phase = Number(e["phase"], Member(at, "phase"));
        if (amplitude < 0 || amplitude > 1e30) {
            throw Refusal(Member(at, "amplitude"), "must be from 0 to 1e30");
        }
        if (phase < 0 || phase > 360) throw Refusal(Member(at, "phase"), "must be from 0 to 360");
        s.amplitude = float(amplitude);
        s.phase = float(phase);
        spreads[std::size_t(slot)][std::size_t(channel - 1)] = s;
    }
    return spreads;
}

}  // namespace

std::optional<MassUnit> MassUnitNamed(std::string_view name) {
    if (name == "kg") return MassUnit::Kilogram;
    if (name == "lb") return MassUnit::Pound;
    return std::nullopt;
}

const char* MassUnitName(MassUnit unit) { return unit == MassUnit::Pound ? "lb" : "kg"; }

std::optional<CorrectionWeightUnit> WeightUnitNamed(std::string_view name) {
    if (name == "g") return CorrectionWeightUnit::Gram;
    if (name == "oz") return CorrectionWeightUnit::Ounce;
    return std::nullopt;
}

const char* WeightUnitName(CorrectionWeightUnit unit) {
    return unit == CorrectionWeightUnit::Ounce ? "oz" : "g";
}

bool IsBalanceQualityGrade(double grade) {
    return std::find(kBalanceQualityGrades.begin(), kBalanceQualityGrades.end(), grade) !=
           kBalanceQualityGrades.end();
}

std::string RotorDataPath(const std::string& projectPath) { return projectPath + ".rotor.json"; }

std::string RotorDataFileText(const RotorDataFile& data) {
    Json j = Json::object();
    if (data.rotor) {
        const RotorData& r = *data.rotor;
        Json rotor = {
            {"mass", r.mass}, {"mass_unit", MassUnitName(r.massUnit)}, {"grade", r.grade}};
        if (r.serviceSpeedRpm > 0) rotor["service_speed_rpm"] = r.serviceSpeedRpm;
        Json planes = Json::array();
        for (const PlaneRotorData& p : r.planes) {
            planes.push_back(
                {{"radius_mm", p.radiusMm}, {"weight_unit", WeightUnitName(p.weightUnit)}});
        }
        rotor["planes"] = planes;
        if (r.bearings) rotor["bearings"] = {(*r.bearings)[0], (*r.bearings)[1]};
        if (!r.alarmLimits.empty()) rotor["alarm_limits"] = r.alarmLimits;
        j["rotor"] = rotor;
    }
    Json spreads = Json::array();
    for (int slot = 0; slot < kRunSlots; ++slot) {
        for (int channel = 1; channel <= kChannels; ++channel) {
            const OneXSpread& s = data.spreads[std::size_t(slot)][std::size_t(channel - 1)];
            if (!s.Measured()) continue;
            spreads.push_back({{"slot", slot},
                               {"channel", channel},
                               {"blocks", s.blocks},
                               {"var_re", s.varRe},
                               {"var_im", s.varIm},
                               {"cov_re_im", s.covReIm},
                               {"amplitude", ShortestFloat(s.amplitude)},
                               {"phase", ShortestFloat(s.phase)}});
        }
    }
    j["spreads"] = spreads;
    return j.dump(2) + "\n";
}

std::optional<RotorDataFile> ParseRotorDataFile(const std::string& text, std::string& error) {
    try {
        json_fields::CheckStructure<Json>(text);
        const Json j = Json::parse(text);
        Object(j, "", {"rotor", "spreads"}, {});
        RotorDataFile data;
        if (j.contains("rotor")) data.rotor = ReadRotor(j["rotor"]);
        if (j.contains("spreads")) data.spreads = ReadSpreads(j["spreads"]);
        return data;
    } catch (const Json::exception&) {
        error = "it is not JSON";
    } catch (const Refusal& refusal) {
        error = refusal.what();
    }
    return std::nullopt;
}

std::string RotorDataProblem(const RotorData& rotor) {
    if (!(rotor.mass > 0) || !std::isfinite(rotor.mass)) return "The rotor's mass must be above 0.";
    if (!IsBalanceQualityGrade(rotor.grade)) {
        return "The balance quality grade must be one of 0.4, 1, 2.5, 6.3, 16, 40, 100, 250, 630, "
               "1600 and 4000 mm/s.";
    }
    if (rotor.serviceSpeedRpm < 0 || !std::isfinite(rotor.serviceSpeedRpm)) {
        return "The service speed must be above 0.";
    }
    if (rotor.planes.empty()) return "Each balance plane needs its correction radius.";
    for (const PlaneRotorData& p : rotor.planes) {
        if (!(p.radiusMm > 0) || !std::isfinite(p.radiusMm)) {
            return "Each correction radius must be above 0.";
        }
    }
    if (rotor.bearings) {
        for (double d : *rotor.bearings) {
            if (!(d > 0) || !std::isfinite(d)) return "Each bearing distance must be above 0.";
        }
    }
    for (double limit : rotor.alarmLimits) {
        if (!(limit > 0) || !std::isfinite(limit)) return "Each alarm limit must be above 0.";
    }
    return "";
}

RunSpreads SpreadsOfRecordedRuns(const GlobalValues& g) {
    const RunLog recorded = RecordedRunLog(g);
    RunSpreads kept{};
    for (std::size_t slot = 0; slot < std::size_t(kRunSlots); ++slot) {
        for (int channel = 1; channel <= kChannels; ++channel) {
            const std::size_t c = std::size_t(channel - 1);
            const BalanceRun& run = recorded.Runs[slot];
            if (g.Spreads[slot][c].BelongsTo(run, channel)) {
                kept[slot][c] = g.Spreads[slot][c];
            } else if (g.RecordedSpreads[slot][c].BelongsTo(run, channel)) {
                kept[slot][c] = g.RecordedSpreads[slot][c];
            }
        }
    }
    return kept;
}

std::optional<OneXSpread> SpreadOfReading(const GlobalValues& g, int slot, int channel) {
    const BalanceRun& run = g.Log.Runs[std::size_t(slot)];
    const std::size_t c = std::size_t(channel - 1);
    for (const RunSpreads* spreads : {&g.Spreads, &g.RecordedSpreads}) {
        const OneXSpread& spread = (*spreads)[std::size_t(slot)][c];
        if (spread.BelongsTo(run, channel)) return spread;
    }
    return std::nullopt;
}

}  // namespace veltrim
