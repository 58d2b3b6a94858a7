/*
 * Turns a project's rotor data into the text of its JSON file and back, and picks the spreads and
 * run records that still belong to the project's runs. ParseRotorDataFile hands each section of
 * the root object to its own reader; a Refusal thrown at any depth carries the place of the bad
 * value and ends as one error text. RotorDataFileText is the mirror of those readers, so a field
 * it leaves out must be one they accept as missing. PositiveProblem, IsBalanceQualityGrade and
 * ReportPartyProblem are called by the readers, and the first two also by RotorDataProblem, so
 * file and memory keep the same limits. On a save the spreads are chosen before the run records,
 * which depend on them.
 */
#include "core/rotor_data_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "core/json_fields.h"
#include "core/live_readings.h"
#include "core/number_format.h"

namespace veltrim {
namespace {

using Json = nlohmann::ordered_json;
using json_fields::Element;
using json_fields::Member;
using json_fields::Number;
using json_fields::Refusal;
using json_fields::RequireFields;
using json_fields::ShortestFloat;
using json_fields::Text;
using json_fields::WholeNumber;

// Checks the field names first, then that the required ones are there, and hands back its own
// argument so that a caller can check and bind an entry in one statement. The result refers to `j`
// and lives no longer than it does.
const Json& Object(const Json& j, const std::string& where,
                   std::initializer_list<const char*> fields,
                   std::initializer_list<const char*> required) {
    json_fields::CheckObject(j, where, fields, "the file", "rotor data");
    json_fields::RequireFields(j, where, required);
    return j;
}

// The bound itself is allowed. The wording comes from PositiveProblem without a subject, because
// Refusal adds the place.
double Positive(const Json& j, const std::string& where, double largest) {
    const double value = Number(j, where);
    const std::string problem = PositiveProblem(value, largest);
    if (!problem.empty()) throw Refusal(where, problem);
    return value;
}

// Both bounds are inclusive, so 2 and 2 ask for exactly two entries, as the bearings do. Checking
// the size before the entries are read also caps how long the callers' loops run.
const Json& Array(const Json& j, const std::string& where, std::size_t lowest,
                  std::size_t highest) {
    if (!j.is_array()) throw Refusal(where, "must be an array");
    if (j.size() < lowest || j.size() > highest) {
        throw Refusal(where, "must hold from " + std::to_string(lowest) + " to " +
                                 std::to_string(highest) + " entries");
    }
    return j;
}

// An empty list is refused, which is why the writer drops the field when there are no limits.
// Entry 0 belongs to response channel 1.
std::vector<double> ReadAlarmLimits(const Json& j, const std::string& at) {
    const Json& limits = Array(j, at, 1, kMaxResponseChannels);
    std::vector<double> read;
    for (std::size_t i = 0; i < limits.size(); ++i) {
        read.push_back(Positive(limits[i], Element(at, i), kMaxAlarmLimit));
    }
    return read;
}

// Accepts two shapes: the quality data, with or without alarm limits, or the alarm limits alone.
// Nothing is required in the first check, because which fields are needed depends on the shape
// found below.
RotorData ReadRotor(const Json& j) {
    const std::string where = "rotor";
    Object(
        j, where,
        {"mass", "mass_unit", "grade", "service_speed_rpm", "planes", "bearings", "alarm_limits"},
        {});
    RotorData rotor;
    // One quality field is enough to demand the whole group: a rotor with just "service_speed_rpm"
    // is refused for its missing mass, unit, grade and planes instead of being taken for alarm
    // limits alone.
    bool quality = false;
    for (const char* field :
         {"mass", "mass_unit", "grade", "service_speed_rpm", "planes", "bearings"}) {
        quality = quality || j.contains(field);
    }
    if (!quality) {
        // The alarm limits alone.
        json_fields::RequireFields(j, where, {"alarm_limits"});
        rotor.alarmLimits = ReadAlarmLimits(j["alarm_limits"], Member(where, "alarm_limits"));
        return rotor;
    }
    json_fields::RequireFields(j, where, {"mass", "mass_unit", "grade", "planes"});
    rotor.mass = Positive(j["mass"], Member(where, "mass"), kMaxRotorMass);
    const std::optional<MassUnit> massUnit =
        MassUnitNamed(Text(j["mass_unit"], Member(where, "mass_unit")));
    if (!massUnit) throw Refusal(Member(where, "mass_unit"), "must be kg or lb");
    rotor.massUnit = *massUnit;
    // The grade is matched exactly, with no tolerance: 6.3 in the file parses to the same double
    // as the 6.3 in the list, while 6.31 is refused.
    rotor.grade = Number(j["grade"], Member(where, "grade"));
    if (!IsBalanceQualityGrade(rotor.grade)) {
        throw Refusal(Member(where, "grade"),
                      "must be a grade of the standard's list, 0.4 to 4000 mm/s");
    }
    // A missing speed leaves 0, which stands for the speed the job measured. A written 0 is
    // refused by Positive, so leaving the field out is the one way to say this in the file.
    if (j.contains("service_speed_rpm")) {
        rotor.serviceSpeedRpm = Positive(j["service_speed_rpm"], Member(where, "service_speed_rpm"),
                                         kMaxServiceSpeedRpm);
    }
    const std::string planesAt = Member(where, "planes");
    const Json& planes = Array(j["planes"], planesAt, 1, kMaxPlanes);
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const std::string at = Element(planesAt, i);
        Object(planes[i], at, {"radius_mm", "weight_unit", "radius_unit"},
               {"radius_mm", "weight_unit"});
        PlaneRotorData plane;
        // The radius is in millimetres whatever "radius_unit" says; that field just records the
        // unit to show it in. A radius of 10 inches is stored as 254 with "in".
        plane.radiusMm = Positive(planes[i]["radius_mm"], Member(at, "radius_mm"), kMaxRadiusMm);
        const std::optional<CorrectionWeightUnit> weightUnit =
            WeightUnitNamed(Text(planes[i]["weight_unit"], Member(at, "weight_unit")));
        if (!weightUnit) throw Refusal(Member(at, "weight_unit"), "must be g or oz");
        plane.weightUnit = *weightUnit;
        // Optional, with millimetres as the default; the writer relies on this and writes the
        // field for inches alone.
        if (planes[i].contains("radius_unit")) {
            const std::optional<RadiusUnit> radiusUnit =
                RadiusUnitNamed(Text(planes[i]["radius_unit"], Member(at, "radius_unit")));
            if (!radiusUnit) throw Refusal(Member(at, "radius_unit"), "must be mm or in");
            plane.radiusUnit = *radiusUnit;
        }
        rotor.planes.push_back(plane);
    }
    if (j.contains("bearings")) {
        const std::string at = Member(where, "bearings");
        const Json& bearings = Array(j["bearings"], at, 2, 2);
        rotor.bearings = {Positive(bearings[0], Element(at, 0), kMaxBearingDistance),
                          Positive(bearings[1], Element(at, 1), kMaxBearingDistance)};
    }
    if (j.contains("alarm_limits")) {
        rotor.alarmLimits = ReadAlarmLimits(j["alarm_limits"], Member(where, "alarm_limits"));
    }
    return rotor;
}

// Each party may be missing and then stays empty. The field names are listed here as well as in
// kReportPartyFields, which drives the loop and the writer, so a new party has to be added in both
// places.
ReportParties ReadParties(const Json& j) {
    const std::string where = "report";
    Object(j, where, {"customer", "site", "machine", "tag", "technician"}, {});
    ReportParties parties;
    for (const ReportPartyField& field : kReportPartyFields) {
        if (!j.contains(field.key)) continue;
        const std::string at = Member(where, field.key);
        parties.*field.member = Text(j[field.key], at);
        const std::string problem = ReportPartyProblem(parties.*field.member);
        if (!problem.empty()) throw Refusal(at, problem);
    }
    return parties;
}

// Reads a sparse list into the full table: slots count from 0 and channels from 1, so slot 3,
// channel 2 lands in spreads[3][1]. At most 16 x 8 = 128 entries are taken, and a pair that is not
// listed keeps 0 blocks, meaning not measured.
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
        // A repeated pair is refused, since otherwise the later entry would silently replace the
        // earlier one.
        if (!seen.insert({slot, channel}).second) {
            throw Refusal(at, "run " + std::to_string(slot) + ", channel " +
                                  std::to_string(channel) + " appears twice");
        }
        OneXSpread s;
        // At least 1 block, because 0 is how the table marks a spread that was not measured.
        s.blocks = WholeNumber(e["blocks"], Member(at, "blocks"), 1, 1000000);
        const auto variance = [&](const char* field) {
            const double value = Number(e[field], Member(at, field));
            if (value < 0) throw Refusal(Member(at, field), "must be 0 or more");
            return value;
        };
        s.varRe = variance("var_re");
        s.varIm = variance("var_im");
        // The square of the covariance may not exceed the product of the variances. With variances
        // 4 and 9 the limit is 6, so 7 is refused (49 > 36). The factor 1 + 1e-9 lets through a
        // fully correlated pair whose product was rounded slightly low.
        s.covReIm = Number(e["cov_re_im"], Member(at, "cov_re_im"));
        // A covariance no spread of vectors can have: its correlation would exceed 1.
        if (s.covReIm * s.covReIm > s.varRe * s.varIm * (1 + 1e-9)) {
            throw Refusal(Member(at, "cov_re_im"), "is larger than the two variances allow");
        }
        const double amplitude = Number(e["amplitude"], Member(at, "amplitude"));
        const double phase = Number(e["phase"], Member(at, "phase"));
        // The upper bound keeps the value within the range of a float, so the narrowing below
        // cannot overflow.
        if (amplitude < 0 || amplitude > 1e30) {
            throw Refusal(Member(at, "amplitude"), "must be from 0 to 1e30");
        }
        if (phase < 0 || phase > 360) throw Refusal(Member(at, "phase"), "must be from 0 to 360");
        // BelongsTo compares these with the run's reading by ==, so the number in the file has to
        // come back as exactly the same float, or the spread would no longer be matched to its
        // run.
        s.amplitude = float(amplitude);
        s.phase = float(phase);
        spreads[std::size_t(slot)][std::size_t(channel - 1)] = s;
    }
    return spreads;
}

// Checks the object twice: first against the fields of all kinds together, to get at "kind", then
// against those of the kind found. A recording with a "rate" passes the first check, and the
// second is there to catch it.
RunAnalyzer ReadRunAnalyzer(const Json& j, const std::string& where) {
    Object(j, where, {"kind", "device", "rate", "file"}, {"kind"});
    const std::optional<RunAnalyzerKind> kind =
        RunAnalyzerKindNamed(Text(j["kind"], Member(where, "kind")));
    if (!kind) {
        throw Refusal(Member(where, "kind"), "must be simulated, hardware, sound or recording");
    }
    RunAnalyzer analyzer;
    analyzer.kind = *kind;
    // Returns a copy of the text, as the lambda's return type drops the reference. An empty name
    // is refused because a device or file is the whole content of such a source.
    const auto source = [&](const char* field) {
        RequireFields(j, where, {field});
        const std::string& text = Text(j[field], Member(where, field));
        if (text.empty()) throw Refusal(Member(where, field), "must not be empty");
        return text;
    };
    if (*kind == RunAnalyzerKind::Sound) {
        Object(j, where, {"kind", "device", "rate"}, {"device"});
        analyzer.source = source("device");
        if (j.contains("rate")) {
            analyzer.rate = WholeNumber(j["rate"], Member(where, "rate"), 1, 1000000);
        }
    } else if (*kind == RunAnalyzerKind::Recording) {
        Object(j, where, {"kind", "file"}, {"file"});
        analyzer.source = source("file");
    } else {
        // The remaining kinds have no source, so "kind" has to stand alone.
        Object(j, where, {"kind"}, {});
    }
    return analyzer;
}

// Slots that are not listed keep a record without a stamp, which the writer skips in turn. A slot
// may appear once, for the same reason as a spread's slot and channel.
RunRecords ReadRuns(const Json& j) {
    const std::string where = "runs";
    const Json& entries = Array(j, where, 0, std::size_t(kRunSlots));
    RunRecords runs{};
    std::set<int> seen;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string at = Element(where, i);
        const Json& e =
            Object(entries[i], at,
                   {"slot", "acquired_at", "milliseconds", "last_block_number", "analyzer"},
                   {"slot", "acquired_at", "milliseconds", "last_block_number"});
        const int slot = WholeNumber(e["slot"], Member(at, "slot"), 0, kRunSlots - 1);
        if (!seen.insert(slot).second) {
            throw Refusal(at, "run " + std::to_string(slot) + " appears twice");
        }
        RunStamp stamp;
        // Day counts from 1 January 1900 to 31 December 9999.
        stamp.acquiredAt = Number(e["acquired_at"], Member(at, "acquired_at"));
        // The count carries the time of day as its fraction, so the upper test is against the next
        // whole day: 2958465.75 is still accepted, 2958466 is not.
        if (stamp.acquiredAt < 2 || stamp.acquiredAt >= 2958466) {
            throw Refusal(Member(at, "acquired_at"), "must be a day count from 2 to 2958465");
        }
        stamp.milliseconds = WholeNumber(e["milliseconds"], Member(at, "milliseconds"), 0, 999);
        // Every 32-bit value is allowed; the bounds serve to refuse fractions and numbers that
        // would not fit the field.
        stamp.lastBlockNumber =
            WholeNumber(e["last_block_number"], Member(at, "last_block_number"),
                        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        RunRecord& record = runs[std::size_t(slot)];
        record.stamp = stamp;
        if (e.contains("analyzer")) {
            record.analyzer = ReadRunAnalyzer(e["analyzer"], Member(at, "analyzer"));
        }
    }
    return runs;
}

// Writes just the fields ReadRunAnalyzer accepts for the kind; an extra one would make the whole
// file refused at the next reading.
Json RunAnalyzerJson(const RunAnalyzer& analyzer) {
    // The double braces matter: a list of name and value pairs becomes an object, while {"kind",
    // name} alone would become an array of two texts.
    Json j = {{"kind", RunAnalyzerKindName(analyzer.kind)}};
    if (analyzer.kind == RunAnalyzerKind::Sound) {
        j["device"] = analyzer.source;
        if (analyzer.rate > 0) j["rate"] = analyzer.rate;
    } else if (analyzer.kind == RunAnalyzerKind::Recording) {
        j["file"] = analyzer.source;
    }
    return j;
}

}  // namespace

// Names are matched exactly, so "KG" gives nothing. This function and MassUnitName must stay
// inverses, as must the weight and radius pairs below, or a file written here could not be read
// back.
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

std::optional<RadiusUnit> RadiusUnitNamed(std::string_view name) {
    if (name == "mm") return RadiusUnit::Millimetre;
    if (name == "in") return RadiusUnit::Inch;
    return std::nullopt;
}

const char* RadiusUnitName(RadiusUnit unit) { return unit == RadiusUnit::Inch ? "in" : "mm"; }

// Compares with ==, so a grade has to come from the list or from the same decimal text, not from a
// calculation that may round differently.
bool IsBalanceQualityGrade(double grade) {
    return std::find(kBalanceQualityGrades.begin(), kBalanceQualityGrades.end(), grade) !=
           kBalanceQualityGrades.end();
}

// The project path carries no extension, so "fan" gives "fan.rotor.json" beside "fan.vtm".
std::string RotorDataPath(const std::string& projectPath) { return projectPath + ".rotor.json"; }

// Builds the whole text in memory and leaves saving to the caller. The ordered JSON type keeps
// fields in the order they are added, so equal data give equal text. Empty optional parts are left
// out, but "spreads" and "runs" are written even when they are empty arrays.
std::string RotorDataFileText(const RotorDataFile& data) {
    Json j = Json::object();
    if (data.rotor) {
        const RotorData& r = *data.rotor;
        Json rotor = Json::object();
        // Without this test a rotor holding alarm limits alone would be written with a mass and
        // grade of 0, which ReadRotor refuses.
        if (r.HasQualityData()) {
            rotor = {{"mass", r.mass}, {"mass_unit", MassUnitName(r.massUnit)}, {"grade", r.grade}};
            if (r.serviceSpeedRpm > 0) rotor["service_speed_rpm"] = r.serviceSpeedRpm;
            Json planes = Json::array();
            for (const PlaneRotorData& p : r.planes) {
                Json plane = {{"radius_mm", p.radiusMm},
                              {"weight_unit", WeightUnitName(p.weightUnit)}};
                if (p.radiusUnit != RadiusUnit::Millimetre) {
                    plane["radius_unit"] = RadiusUnitName(p.radiusUnit);
                }
                planes.push_back(plane);
            }
            rotor["planes"] = planes;
            // Two plain numbers in braces become a JSON array, bearing A first, as ReadRotor
            // expects.
            if (r.bearings) rotor["bearings"] = {(*r.bearings)[0], (*r.bearings)[1]};
        }
        if (!r.alarmLimits.empty()) rotor["alarm_limits"] = r.alarmLimits;
        j["rotor"] = rotor;
    }
    Json report = Json::object();
    for (const ReportPartyField& field : kReportPartyFields) {
        const std::string& text = data.parties.*field.member;
        if (!text.empty()) report[field.key] = text;
    }
    if (!report.empty()) j["report"] = report;
    Json spreads = Json::array();
    for (int slot = 0; slot < kRunSlots; ++slot) {
        for (int channel = 1; channel <= kChannels; ++channel) {
            const OneXSpread& s = data.spreads[std::size_t(slot)][std::size_t(channel - 1)];
            // An unmeasured entry has fewer blocks than the 1 the reader demands, so it must be
            // left out.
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
    Json runs = Json::array();
    for (int slot = 0; slot < kRunSlots; ++slot) {
        const RunRecord& record = data.runs[std::size_t(slot)];
        if (!record.stamp) continue;
        Json entry = {{"slot", slot},
                      {"acquired_at", record.stamp->acquiredAt},
                      {"milliseconds", record.stamp->milliseconds},
                      {"last_block_number", record.stamp->lastBlockNumber}};
        if (record.analyzer) entry["analyzer"] = RunAnalyzerJson(*record.analyzer);
        runs.push_back(entry);
    }
    j["runs"] = runs;
    // A path or device name need not be UTF-8: such bytes are written as U+FFFD, not refused.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// All or nothing: the first problem in any section discards what was read before it. `error` is
// set on failure alone, as a phrase without a full stop, because the caller builds it into a
// sentence.
std::optional<RotorDataFile> ParseRotorDataFile(const std::string& text, std::string& error) {
    try {
        // Runs on the raw text, before it is parsed into a tree.
        json_fields::CheckStructure<Json>(text);
        const Json j = Json::parse(text);
        Object(j, "", {"rotor", "report", "spreads", "runs"}, {});
        RotorDataFile data;
        // Each section is optional, so a file without "runs" or "report" is still read.
        if (j.contains("rotor")) data.rotor = ReadRotor(j["rotor"]);
        if (j.contains("report")) data.parties = ReadParties(j["report"]);
        if (j.contains("spreads")) data.spreads = ReadSpreads(j["spreads"]);
        if (j.contains("runs")) data.runs = ReadRuns(j["runs"]);
        return data;
    } catch (const Json::exception&) {
        error = "it is not JSON";
    } catch (const Refusal& refusal) {
        error = refusal.what();
    }
    return std::nullopt;
}

// Gives an empty text when the value is in range. Testing for the good range, rather than for the
// bad ones, also refuses a NaN, for which both comparisons are false.
std::string PositiveProblem(double value, double largest) {
    if (value > 0 && value <= largest) return "";
    return "must be above 0 and at most " + FormatPattern(largest, "0");
}

// Checks rotor data already in memory and returns the first problem as a full sentence, or an
// empty text. It complements the file reader, whose refusals name a field of the file instead.
std::string RotorDataProblem(const RotorData& rotor) {
    const auto within = [](double value, double largest) {
        return PositiveProblem(value, largest).empty();
    };
    const std::string most = " and at most ";
    // True as soon as one quality value is given, so bearings entered without a mass are answered
    // with the message about the mass.
    if (rotor.HasQualityData()) {
        if (!within(rotor.mass, kMaxRotorMass)) {
            return "The rotor's mass must be above 0" + most + FormatPattern(kMaxRotorMass, "0") +
                   ".";
        }
        if (!IsBalanceQualityGrade(rotor.grade)) {
            return "The balance quality grade must be one of 0.4, 1, 2.5, 6.3, 16, 40, 100, 250, "
                   "630, 1600 and 4000 mm/s.";
        }
        // Here 0 is valid, as it stands for the measured speed; in the file that case is a missing
        // field.
        if (rotor.serviceSpeedRpm != 0 && !within(rotor.serviceSpeedRpm, kMaxServiceSpeedRpm)) {
            return "The service speed must be above 0" + most +
                   FormatPattern(kMaxServiceSpeedRpm, "0") + " RPM.";
        }
        if (rotor.planes.empty()) return "Each balance plane needs its correction radius.";
        for (const PlaneRotorData& p : rotor.planes) {
            if (!within(p.radiusMm, kMaxRadiusMm)) {
                return "Each correction radius must be above 0" + most +
                       FormatPattern(kMaxRadiusMm, "0") + " mm.";
            }
        }
        if (rotor.bearings) {
            // The shares between two bearings mean nothing for one plane or three.
            if (rotor.planes.size() != 2) {
                return "Bearing distances apply to a job of two balance planes only; this one "
                       "has " +
                       std::to_string(rotor.planes.size()) + ".";
            }
            for (double d : *rotor.bearings) {
                if (!within(d, kMaxBearingDistance)) {
                    return "Each bearing distance must be above 0" + most +
                           FormatPattern(kMaxBearingDistance, "0") + ".";
                }
            }
        }
    } else if (rotor.alarmLimits.empty()) {
        // ReadRotor demands one of the two groups as well, so data with neither must not reach the
        // file.
        return "The rotor data need the mass, grade and correction radii, or the alarm limits.";
    }
    // Outside the branches above, because limits may come with the quality data or alone.
    for (double limit : rotor.alarmLimits) {
        if (!within(limit, kMaxAlarmLimit)) {
            return "Each alarm limit must be above 0" + most + FormatPattern(kMaxAlarmLimit, "0") +
                   ".";
        }
    }
    return "";
}

// Returns a phrase to follow the field's name, or an empty text; an empty party is accepted. The
// UTF-8 test has to come first, since the byte tests below rely on well-formed sequences.
std::string ReportPartyProblem(std::string_view text) {
    try {
        // The file's writer takes UTF-8 only; it says so by throwing.
        (void)Json(std::string(text)).dump();
    } catch (const Json::exception&) {
        return "must be UTF-8 text";
    }
    // Counts characters, not bytes: "Zürich" takes 7 bytes but counts as 6.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // U+0080 to U+009F, the second set of control characters, are C2 80 to C2 9F.
        const bool highControl =
            byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (byte < 0x20 || byte == 0x7F || highControl) {
            return "must be one line without tabs or other control characters";
        }
        if ((byte & 0xC0) != 0x80) ++characters;  // continuation bytes are no characters
    }
    if (characters > kMaxPartyLength) {
        return "must be at most " + std::to_string(kMaxPartyLength) + " characters";
    }
    return "";
}

// Picks the spreads to save by testing each against the log from RecordedRunLog, not against
// g.Log. A spread is kept if its amplitude and phase equal the run's and its run record may belong
// to the run's header. What matches neither source stays at 0 blocks and so drops out of the file:
// a reading changed from 3.1 to 3.2 loses its spread.
RunSpreads SpreadsOfRecordedRuns(const GlobalValues& g) {
    const RunLog recorded = RecordedRunLog(g);
    RunSpreads kept{};
    for (std::size_t slot = 0; slot < std::size_t(kRunSlots); ++slot) {
        const BalanceRun& run = recorded.Runs[slot];
        const RunHeader& header = recorded.RunHeaders[slot];
        for (int channel = 1; channel <= kChannels; ++channel) {
            const std::size_t c = std::size_t(channel - 1);
            // Spreads go with TakenRuns and RecordedSpreads with RecordedRuns; mixing the pairs
            // would test a spread against another measurement's record. The second pair, set when
            // the file was last read or saved, still serves when the first has moved on to a newer
            // measurement.
            if (g.Spreads[slot][c].BelongsTo(run, channel) &&
                g.TakenRuns[slot].MayBelongTo(header)) {
                kept[slot][c] = g.Spreads[slot][c];
            } else if (g.RecordedSpreads[slot][c].BelongsTo(run, channel) &&
                       g.RecordedRuns[slot].MayBelongTo(header)) {
                kept[slot][c] = g.RecordedSpreads[slot][c];
            }
        }
    }
    return kept;
}

// Makes the same choice for one reading of g.Log. `slot` counts from 0 and `channel` from 1, and
// neither is checked, so the caller must keep them in range. The result may rest on a single
// block; Known() tells whether it says anything about scatter.
std::optional<OneXSpread> SpreadOfReading(const GlobalValues& g, int slot, int channel) {
    const std::size_t s = std::size_t(slot);
    const BalanceRun& run = g.Log.Runs[s];
    const RunHeader& header = g.Log.RunHeaders[s];
    const std::size_t c = std::size_t(channel - 1);
    const std::pair<const RunSpreads*, const RunRecords*> kept[] = {
        {&g.Spreads, &g.TakenRuns}, {&g.RecordedSpreads, &g.RecordedRuns}};
    for (const auto& [spreads, records] : kept) {
        const OneXSpread& spread = (*spreads)[s][c];
        if (spread.BelongsTo(run, channel) && (*records)[s].MayBelongTo(header)) return spread;
    }
    return std::nullopt;
}

// `keptSpreads` must be the result of SpreadsOfRecordedRuns for the same state, as a spread there
// is reason enough to keep a record. The stamp is taken afresh from the run's header, and the
// analyzer from the taken record or, failing that, the recorded one.
RunRecords RecordsOfRecordedRuns(const GlobalValues& g, const RunSpreads& keptSpreads) {
    const RunLog recorded = RecordedRunLog(g);
    RunRecords kept{};
    for (std::size_t slot = 0; slot < std::size_t(kRunSlots); ++slot) {
        const RunHeader& header = recorded.RunHeaders[slot];
        const std::optional<RunStamp> stamp = StampOf(header);
        // A header that gives no stamp cannot be tied to a record.
        if (!stamp) continue;
        std::optional<RunAnalyzer> analyzer = g.TakenRuns[slot].AnalyzerOf(header);
        if (!analyzer) analyzer = g.RecordedRuns[slot].AnalyzerOf(header);
        const RunSpread& spreads = keptSpreads[slot];
        const bool spread = std::any_of(spreads.begin(), spreads.end(),
                                        [](const OneXSpread& s) { return s.Measured(); });
        // A spread kept by its readings alone, from an older file, is tied to its run from now on.
        if (analyzer || spread) kept[slot] = {stamp, analyzer};
    }
    return kept;
}

// Looks at g.Log, and prefers the record of the run as taken over the one last read or saved. The
// result is empty when neither yields an analyzer for this header; `slot` must be from 0 to 15.
std::optional<RunAnalyzer> AnalyzerOfRun(const GlobalValues& g, int slot) {
    const RunHeader& header = g.Log.RunHeaders[std::size_t(slot)];
    if (auto taken = g.TakenRuns[std::size_t(slot)].AnalyzerOf(header)) return taken;
    return g.RecordedRuns[std::size_t(slot)].AnalyzerOf(header);
}

}  // namespace veltrim
