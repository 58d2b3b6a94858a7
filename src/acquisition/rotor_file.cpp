/*
 * Turns the JSON text of a rotor description into a RotorModel, starting from the built-in rotor
 * so that a field left out keeps its built-in value. ReadRotorFile loads a bounded amount of text
 * and hands it to ParseRotorText, which checks size, structure and syntax before ReadRotor walks
 * the tree. The readers under ReadRotor throw a Refusal that carries the place of the fault, and
 * ParseRotorText turns it into an error string. The caller thus gets a complete model or none, not
 * one half filled.
 */
#include "acquisition/rotor_file.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "core/json_fields.h"

namespace veltrim {
namespace {

using Json = nlohmann::json;
using json_fields::Element;
using json_fields::Member;
using json_fields::Number;
using json_fields::Refusal;
using json_fields::WholeNumber;

// The refusals in ReadRotor spell these limits out in their text, so a change here needs one there
// too.
constexpr double kHighestSpeedRpm = 1e6;
constexpr double kShortestWanderS = 1.0;

const Json& CheckObject(const Json& j, const std::string& where,
                        std::initializer_list<const char*> fields) {
    return json_fields::CheckObject(j, where, fields, "rotor", "rotor");
}

const Json& CheckArray(const Json& j, const std::string& where) {
    if (!j.is_array()) throw Refusal(where, "must be an array");
    return j;
}

double NonNegative(const Json& j, const std::string& where) {
    const double value = Number(j, where);
    if (value < 0) throw Refusal(where, "must not be negative");
    return value;
}

// Values kept in single precision, as the program keeps weights and vectors.
float Single(double value, const std::string& where) {
    // Tested before the cast, because converting a double beyond float's range is undefined in
    // C++. Only size is refused: a tiny value passes and may round to zero.
    if (std::abs(value) > std::numeric_limits<float>::max()) {
        throw Refusal(where, "is too large");
    }
    return float(value);
}

// A vector given as {amplitudeKey, angleKey}; a missing part keeps its current value.
void ReadVectorFields(const Json& j, const std::string& where, const char* amplitudeKey,
                      const char* angleKey, PolarVector& v) {
    // The contains test must come first: on a const Json, operator[] with an absent key is
    // undefined behaviour and does not add the key.
    if (j.contains(amplitudeKey)) {
        const std::string at = Member(where, amplitudeKey);
        v.magnitude = Single(NonNegative(j[amplitudeKey], at), at);
    }
    if (j.contains(angleKey)) {
        const std::string at = Member(where, angleKey);
        v.angle = Single(Number(j[angleKey], at), at);
    }
}

// For an object that holds a vector and nothing else. A response entry carries its plane beside
// the amplitude and phase, so ReadChannel checks that entry's fields itself and calls
// ReadVectorFields directly.
void ReadVector(const Json& j, const std::string& where, const char* amplitudeKey,
                const char* angleKey, PolarVector& v) {
    CheckObject(j, where, {amplitudeKey, angleKey});
    ReadVectorFields(j, where, amplitudeKey, angleKey, v);
}

// The number that names an entry of a list, which every entry must carry once.
int EntryNumber(const Json& entry, const std::string& where, const char* key, int lowest,
                int highest, std::set<int>& seen) {
    if (!entry.contains(key)) throw Refusal(Member(where, key), "is missing");
    const int number = WholeNumber(entry[key], Member(where, key), lowest, highest);
    // insert gives false in second when the number is already in the set, so a repeated entry is
    // refused instead of quietly overwriting the earlier one.
    if (!seen.insert(number).second) {
        throw Refusal(Member(where, key),
                      std::string(key) + " " + std::to_string(number) + " appears twice");
    }
    return number;
}

void ReadPlanes(const Json& j, RotorModel& rotor) {
    std::set<int> seen;
    const std::string where = "planes";
    CheckArray(j, where);
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = Element(where, i);
        const Json& entry = CheckObject(j[i], at, {"plane", "unbalance"});
        // The entry's number, not its position in the list, picks the slot: a list holding only
        // plane 2 changes Unbalance[1] and leaves the other planes as they were. The lowest number
        // is 1 because the index is one less.
        const int plane = EntryNumber(entry, at, "plane", 1, kMaxPlanes, seen);
        if (entry.contains("unbalance")) {
            ReadVector(entry["unbalance"], Member(at, "unbalance"), "magnitude", "angle",
                       rotor.Unbalance[plane - 1]);
        }
    }
}

void ReadChannel(const Json& entry, const std::string& at, ChannelResponse& c) {
    if (entry.contains("response")) {
        const std::string where = Member(at, "response");
        const Json& list = CheckArray(entry["response"], where);
        // A fresh set for each channel: a plane may appear once in every channel's response, but
        // not twice in the same one.
        std::set<int> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string item = Element(where, i);
            CheckObject(list[i], item, {"plane", "amplitude", "phase"});
            const int plane = EntryNumber(list[i], item, "plane", 1, kMaxPlanes, seen);
            ReadVectorFields(list[i], item, "amplitude", "phase", c.Response[plane - 1]);
        }
    }
    if (entry.contains("runout")) {
        ReadVector(entry["runout"], Member(at, "runout"), "amplitude", "phase", c.Runout);
    }
    if (entry.contains("harmonic2x")) {
        ReadVector(entry["harmonic2x"], Member(at, "harmonic2x"), "amplitude", "phase",
                   c.Harmonic2x);
    }
    if (entry.contains("noise_rms")) {
        c.NoiseRms = NonNegative(entry["noise_rms"], Member(at, "noise_rms"));
    }
}

void ReadChannels(const Json& j, RotorModel& rotor) {
    std::set<int> seen;
    const std::string where = "channels";
    CheckArray(j, where);
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = Element(where, i);
        const Json& entry =
            CheckObject(j[i], at, {"channel", "response", "runout", "harmonic2x", "noise_rms"});
        // Numbering starts at kFirstResponseChannel, yet the slot is still the channel number less
        // one, so Channels is indexed by the full channel numbering.
        const int channel =
            EntryNumber(entry, at, "channel", kFirstResponseChannel, kChannels, seen);
        ReadChannel(entry, at, rotor.Channels[channel - 1]);
    }
}

RotorModel ReadRotor(const Json& j) {
    RotorModel rotor = BuiltInRotor();
    CheckObject(j, "",
                {"speed_rpm", "wander_rpm", "wander_period_s", "seed", "planes", "channels"});
    if (j.contains("speed_rpm")) {
        rotor.SpeedRpm = NonNegative(j["speed_rpm"], "speed_rpm");
        if (rotor.SpeedRpm > kHighestSpeedRpm)
            throw Refusal("speed_rpm", "must not exceed 1000000");
    }
    if (j.contains("wander_rpm")) rotor.WanderRpm = NonNegative(j["wander_rpm"], "wander_rpm");
    // Stands outside the test for wander_rpm because a file that only lowers the speed can bring
    // it below the built-in wander. It must follow both reads, so that the final pair is compared.
    // With a speed of 0, only a wander of 0 passes.
    if (rotor.WanderRpm > rotor.SpeedRpm) {
        throw Refusal("wander_rpm", "must not exceed the speed (speed_rpm)");
    }
    if (j.contains("wander_period_s")) {
        rotor.WanderPeriodS = Number(j["wander_period_s"], "wander_period_s");
        if (rotor.WanderPeriodS < kShortestWanderS) {
            throw Refusal("wander_period_s", "must be at least 1 second");
        }
    }
    if (j.contains("seed")) {
        const Json& seed = j["seed"];
        // The parser stores a whole number without a minus sign as unsigned, so an integer that is
        // not unsigned is a negative one. Text such as 7.0, or a number too large for 64 bits, is
        // stored as floating point and refused here.
        if (!seed.is_number_integer()) throw Refusal("seed", "must be a whole number");
        if (!seed.is_number_unsigned()) throw Refusal("seed", "must not be negative");
        rotor.Seed = seed.get<uint64_t>();
    }
    if (j.contains("planes")) ReadPlanes(j["planes"], rotor);
    if (j.contains("channels")) ReadChannels(j["channels"], rotor);
    return rotor;
}

// The library's messages open with a bracketed code the operator has no use for.
std::string WithoutCode(const std::string& message) {
    const std::size_t close = message.find("] ");
    return message.rfind("[json.", 0) == 0 && close != std::string::npos ? message.substr(close + 2)
                                                                         : message;
}

}  // namespace

std::optional<RotorModel> ParseRotorText(std::string_view text, std::string& error) {
    if (text.size() > kMaxRotorFileBytes) {
        error = "a rotor file may hold at most 1 MiB";
        return std::nullopt;
    }
    try {
        // A Refusal here ends the work before parse builds a tree from the text.
        json_fields::CheckStructure<Json>(text);
    } catch (const Refusal& refusal) {
        error = refusal.what();
        return std::nullopt;
    }
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        error = "not valid JSON: " + WithoutCode(e.what());
        return std::nullopt;
    }
    try {
        return ReadRotor(j);
    } catch (const Refusal& refusal) {
        error = refusal.what();
        return std::nullopt;
    }
}

std::optional<RotorModel> ReadRotorFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    // One byte past the limit is enough to tell that a file is too large without reading it all.
    std::string text(kMaxRotorFileBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer ends the read with eof and fail set, which is normal here, so
    // only bad() counts as a failure. A longer file leaves the text one byte over the limit, and
    // ParseRotorText refuses it by size.
    text.resize(std::size_t(in.gcount()));
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::optional<RotorModel> rotor = ParseRotorText(text, error);
    // ParseRotorText knows no path, so the file's name is put before its message here.
    if (!rotor) error = path + ": " + error;
    return rotor;
}

}  // namespace veltrim
