/*
 * Carries influence coefficients between a job and a JSON file, with the speed, channels and
 * trial-weight choices they were measured under. CoefficientsOfJob collects them,
 * StoredCoefficientsJson turns them into text, and ParseStoredCoefficients checks such text and
 * rebuilds them. Rows are planes and columns are responses, in the order of the channel list, so
 * the arrays are matched by position alone. The reading helpers throw Refusal, which
 * ParseStoredCoefficients turns into an error text and an empty result. Writing passes its own
 * text through the same parser first, so both directions keep one set of rules.
 */
#include "balance/stored_coefficients.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "core/codepage.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "core/json_fields.h"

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

// The writer and the reader share this text and compare it exactly, so changing it makes files
// already saved unreadable.
constexpr const char* kFormatTag = "veltrim influence coefficients";
// The reader accepts this number and no other; raising it refuses existing files unless ReadStored
// learns to read both.
constexpr int kFormatVersion = 1;

// The file's names of the response types, indexed by ChannelTypeCode.
constexpr std::array<const char*, kZProbe + 1> kTypeNames = {"acceleration", "velocity", "x probe",
                                                             "y probe", "z probe"};

// An object holding exactly `fields`, none missing and no other.
const Json& CheckObject(const Json& j, const std::string& where,
                        std::initializer_list<const char*> fields) {
    // This must come before a field is read: indexing a const object with [] for an absent key is
    // undefined in this JSON library.
    json_fields::CheckObject(j, where, fields, "file", "coefficient file");
    json_fields::RequireFields(j, where, fields);
    return j;
}

// `sizeRule` ends the message, as in "must hold one entry per plane (2)".
const Json& CheckArray(const Json& j, const std::string& where, std::size_t size,
                       const std::string& sizeRule) {
    if (!j.is_array()) throw Refusal(where, "must be an array");
    if (j.size() != size) throw Refusal(where, "must hold " + sizeRule);
    return j;
}

// Coefficients are kept in single precision, so a value beyond its range cannot be kept. The
// largest float is written as its shortest text, which lies just above it, so the limit is where
// rounding would reach infinity: halfway to the next power of two.
float Single(const Json& j, const std::string& where) {
    const double value = Number(j, where);
    constexpr float kLargest = std::numeric_limits<float>::max();
    // Floats just below 2^128 are 2^104 apart, so half a step is 2^103.
    if (std::abs(value) >= double(kLargest) + std::ldexp(1.0, 103)) {
        throw Refusal(where, "is too large");
    }
    // A value between the largest float and the limit is brought back to the largest float with
    // its own sign: 3.4028235e38 lies slightly above it and is still read as it.
    return std::abs(value) > kLargest ? std::copysign(kLargest, float(value > 0 ? 1 : -1))
                                      : float(value);
}

// "YYYY-MM-DD" naming a day of the calendar.
bool IsCalendarDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // Every other place must be a digit before std::stoi sees it, since stoi throws on text
    // without a number and takes signs and blanks.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    CivilDateTime civil;
    civil.year = std::stoi(text.substr(0, 4));
    civil.month = std::stoi(text.substr(5, 2));
    civil.day = std::stoi(text.substr(8, 2));
    // The day has no upper bound here; the round trip below finds one that is too large for its
    // month.
    if (civil.year < 1900 || civil.month < 1 || civil.month > 12 || civil.day < 1) return false;
    // A day past the month's end would roll over into the next month.
    const CivilDateTime back = ToCivil(FromCivil(civil));
    // 2023-02-30 comes back as 2 March, so the month differs and the date is refused.
    return back.month == civil.month && back.day == civil.day;
}

std::vector<StoredChannel> ReadChannels(const Json& j) {
    const std::string where = "channels";
    if (!j.is_array()) throw Refusal(where, "must be an array");
    if (j.empty() || j.size() > std::size_t(kMaxResponseChannels)) {
        throw Refusal(where, "must hold from 1 to " + std::to_string(kMaxResponseChannels) +
                                 " response channels");
    }
    std::vector<StoredChannel> channels;
    std::set<int> seen;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = Element(where, i);
        const Json& entry = CheckObject(j[i], at, {"channel", "type", "units", "mount_angle"});
        StoredChannel c;
        c.channel = WholeNumber(entry["channel"], Member(at, "channel"), 1, kChannels);
        // A repeated channel would give two columns for one sensor, so the second entry is refused
        // by name.
        if (!seen.insert(c.channel).second) {
            throw Refusal(Member(at, "channel"),
                          "channel " + std::to_string(c.channel) + " appears twice");
        }
        const std::string& type = Text(entry["type"], Member(at, "type"));
        const auto named = std::find(kTypeNames.begin(), kTypeNames.end(), type);
        if (named == kTypeNames.end()) {
            throw Refusal(Member(at, "type"),
                          "must be acceleration, velocity, x probe, y probe or z probe");
        }
        // The place in kTypeNames is the type code, so "x probe" gives 2; reordering the names
        // would change the meaning of every file.
        c.type = int(named - kTypeNames.begin());
        c.units = Text(entry["units"], Member(at, "units"));
        c.mountAngle = Number(entry["mount_angle"], Member(at, "mount_angle"));
        channels.push_back(c);
    }
    return channels;
}

// Checks and converts the whole document, stopping at the first fault. The plane count and the
// channel list are read before the coefficients because they set how many rows and columns those
// must have.
StoredCoefficients ReadStored(const Json& j) {
    CheckObject(j, "",
                {"format", "version", "date", "speed_rpm", "planes", "keep_trial_weights",
                 "channels", "coefficients"});
    // The type is tested before get, which would otherwise throw the library's own exception; the
    // caller catches nothing but Refusal at this stage.
    if (!j["format"].is_string() || j["format"].get<std::string>() != kFormatTag) {
        throw Refusal("format", std::string("must be \"") + kFormatTag + "\"");
    }
    // A version written as 1.0 is refused too, as it is not an integer in JSON.
    if (!j["version"].is_number_integer() || j["version"].get<int64_t>() != kFormatVersion) {
        throw Refusal("version", "must be " + std::to_string(kFormatVersion));
    }
    StoredCoefficients stored;
    stored.date = Text(j["date"], "date");
    if (!IsCalendarDate(stored.date)) throw Refusal("date", "must be a date as YYYY-MM-DD");
    stored.speedRpm = Number(j["speed_rpm"], "speed_rpm");
    // CoefficientsOfJob leaves the speed at 0 when no run had one, so such a job is refused here,
    // and therefore also when it is saved.
    if (stored.speedRpm <= 0) throw Refusal("speed_rpm", "must be greater than 0");
    stored.planes = WholeNumber(j["planes"], "planes", 1, kMaxPlanes);
    const std::string perPlane = "one entry per plane (" + std::to_string(stored.planes) + ")";

    const Json& keep = CheckArray(j["keep_trial_weights"], "keep_trial_weights",
                                  std::size_t(stored.planes), perPlane);
    for (std::size_t p = 0; p < keep.size(); ++p) {
        if (!keep[p].is_boolean()) {
            throw Refusal(Element("keep_trial_weights", p), "must be true or false");
        }
        stored.keepTrialWeights.push_back(keep[p].get<bool>());
    }

    stored.channels = ReadChannels(j["channels"]);
    const std::size_t responses = stored.channels.size();
    const std::string perResponse =
        "one entry per response channel (" + std::to_string(responses) + ")";
    // keep.size() equals the plane count by now, so both arrays hold one entry per plane.
    const Json& planes = CheckArray(j["coefficients"], "coefficients", keep.size(), perPlane);
    for (std::size_t p = 0; p < planes.size(); ++p) {
        const std::string at = Element("coefficients", p);
        const Json& row = CheckArray(planes[p], at, responses, perResponse);
        // The reference stays good while this row is filled, because the outer vector next grows
        // on the following pass.
        std::vector<ComplexValue>& values = stored.coefficients.emplace_back();
        for (std::size_t r = 0; r < row.size(); ++r) {
            const std::string item = Element(at, r);
            CheckObject(row[r], item, {"re", "im"});
            values.push_back({Single(row[r]["re"], Member(item, "re")),
                              Single(row[r]["im"], Member(item, "im"))});
        }
    }
    return stored;
}

// The library's messages open with a bracketed code the operator has no use for.
std::string WithoutCode(const std::string& message) {
    const std::size_t close = message.find("] ");
    return message.rfind("[json.", 0) == 0 && close != std::string::npos ? message.substr(close + 2)
                                                                         : message;
}

}  // namespace

std::string StoredTypeName(int type) {
    // An unknown code gives an empty name, which the reader does not accept as a type.
    return type >= kAccelerometer && type <= kZProbe ? kTypeNames[std::size_t(type)] : "";
}

// Takes the job as it stands, without checking it: a missing speed or an empty channel list is
// found when the result is parsed, as WriteStoredCoefficientsFile does before saving.
StoredCoefficients CoefficientsOfJob(const GlobalValues& g, const BalanceCalcs& calcs,
                                     const std::string& date) {
    StoredCoefficients stored;
    stored.date = date;
    stored.planes = g.Log.PlaneCount;
    // A run without a tach reading has no speed; it must not pull the mean down.
    double speedSum = 0;
    int speeds = 0;
    // Slot 0 is the initial run and slots 1 to `planes` are the trial runs; a trim run lies beyond
    // them and is left out of the mean.
    for (int slot = 0; slot <= stored.planes; ++slot) {
        const float speed = g.Log.Runs[slot].Speed;
        if (speed > 0) speedSum += speed, ++speeds;
    }
    // Speeds of 1480, 0 and 1500 give 2980 / 2 = 1490.
    stored.speedRpm = speeds > 0 ? speedSum / speeds : 0;

    // The smaller of the two counts keeps the loops below inside the channel list if the job's
    // count is larger.
    const int responses = std::min<int>(g.Log.ResponseCount, int(g.ResponseChannels.size()));
    for (int r = 1; r <= responses; ++r) {
        // Channel numbers are 1-based and the setup arrays 0-based, so channel 3 is read at index
        // 2 and stored as 3 again.
        const int index = g.ResponseChannels[r - 1] - 1;
        const ChannelConfig& c = g.Setup.Channels;
        // The setup holds units in code page 1252, while JSON text must be UTF-8.
        stored.channels.push_back(
            {index + 1, c.ChannelType[index], Cp1252ToUtf8(c.Units[index]), c.MountAngle[index]});
    }
    for (int p = 1; p <= stored.planes; ++p) {
        stored.keepTrialWeights.push_back(g.Log.Planes[p - 1].KeepTrialWeights != kFalse);
        std::vector<ComplexValue>& row = stored.coefficients.emplace_back();
        // Responses are walked in the same order as the channels above; a different order here
        // would pair coefficients with the wrong sensors.
        for (int r = 1; r <= responses; ++r) row.push_back(calcs.InfluenceCoeff(p, r));
    }
    return stored;
}

std::string StoredCoefficientsJson(const StoredCoefficients& stored) {
    // Made an array explicitly, so that an empty list is written as [] rather than null.
    Json channels = Json::array();
    for (const StoredChannel& c : stored.channels) {
        channels.push_back({{"channel", c.channel},
                            {"type", StoredTypeName(c.type)},
                            {"units", c.units},
                            {"mount_angle", c.mountAngle}});
    }
    Json coefficients = Json::array();
    for (const std::vector<ComplexValue>& row : stored.coefficients) {
        Json values = Json::array();
        for (const ComplexValue& v : row) {
            values.push_back({{"re", ShortestFloat(v.re)}, {"im", ShortestFloat(v.im)}});
        }
        coefficients.push_back(values);
    }
    // The ordered JSON type keeps fields as they are inserted, so these lines also set the order
    // in the file.
    Json file;
    file["format"] = kFormatTag;
    file["version"] = kFormatVersion;
    file["date"] = stored.date;
    file["speed_rpm"] = stored.speedRpm;
    file["planes"] = stored.planes;
    file["keep_trial_weights"] = stored.keepTrialWeights;
    file["channels"] = channels;
    file["coefficients"] = coefficients;
    // Units that are not valid UTF-8 (never those of a job) are written with U+FFFD, not refused.
    return file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<StoredCoefficients> ParseStoredCoefficients(const std::string& text,
                                                          std::string& error) {
    // Tested before any parsing, so the size of the text bounds the work that follows.
    if (text.size() > kMaxCoefficientFileBytes) {
        error = "a coefficient file may hold at most 1 MiB";
        return std::nullopt;
    }
    try {
        // Works on the raw text, before the library builds its tree from it.
        json_fields::CheckStructure<Json>(text);
    } catch (const Refusal& refusal) {
        error = refusal.what();
        return std::nullopt;
    }
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::exception& e) {
        error = "not valid JSON: " + WithoutCode(e.what());
        return std::nullopt;
    }
    try {
        // Any value ReadStored takes from the tree must have its type checked first, since a
        // library exception would pass through this catch.
        return ReadStored(j);
    } catch (const Refusal& refusal) {
        error = refusal.what();
        return std::nullopt;
    }
}

std::optional<StoredCoefficients> ReadStoredCoefficientsFile(const std::string& path,
                                                             std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    // One byte past the limit is enough to tell that a file is too large without reading it all.
    std::string text(kMaxCoefficientFileBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // Drops the zero bytes that filled the buffer beyond what was read.
    text.resize(std::size_t(in.gcount()));
    // A file shorter than the buffer sets the end and fail flags on a normal read, so bad() is the
    // one that tells a real read error.
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::optional<StoredCoefficients> stored = ParseStoredCoefficients(text, error);
    if (!stored) error = path + ": " + error;
    return stored;
}

bool WriteStoredCoefficientsFile(const std::string& path, const StoredCoefficients& stored,
                                 std::string& error) {
    // A file that could never be read back is not written.
    for (const std::vector<ComplexValue>& row : stored.coefficients) {
        for (const ComplexValue& v : row) {
            if (!std::isfinite(v.re) || !std::isfinite(v.im)) {
                error = path + ": the influence coefficients are not all finite numbers";
                return false;
            }
        }
    }
    const std::string text = StoredCoefficientsJson(stored);
    // Parses the text just as a later reader would, so a job without a speed, without channels or
    // with a malformed date is refused before the file at `path` is touched.
    if (std::string refusal; !ParseStoredCoefficients(text, refusal)) {
        error = path + ": the coefficients cannot be saved: " + refusal;
        return false;
    }
    PosixFileSystem fs;
    // The callback writes from `text` by reference, so `text` must live until the save returns.
    const SaveStatus status = SaveAtomically(fs, path, [&](FileSystem::Handle handle) {
        return fs.Write(handle, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    });
    if (!status.Ok()) error = path + ": " + status.error;
    return status.Ok();
}

}  // namespace veltrim
