#pragma once

// Reading the fields of a JSON file of outside input: each check names the field's place in the
// file ("channels[1].channel") and what is wrong with it, and refuses by throwing a Refusal that
// the file's reader turns into its message. For nlohmann's json and ordered_json alike; the
// readers that use it link nlohmann-json.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>

namespace veltrim::json_fields {

// The shortest decimal that reads back to the same float, as a double, so that a file shows
// "0.1" rather than the float's 0.100000001490116. Read back through a double, a text may in rare
// cases round to the neighbouring float; the float's exact value is kept then.
inline double ShortestFloat(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = value;
    std::from_chars(text, end, widened);
    return float(widened) == value ? widened : double(value);
}

struct Refusal : std::runtime_error {
    Refusal(const std::string& where, const std::string& what)
        : std::runtime_error(where + ": " + what) {}
};

inline std::string Member(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

inline std::string Element(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

// An object whose fields are all among `fields` (none of them required here); any other is
// refused as "is not a <kind> field". The file's top level is called `top` in messages.
template <typename Json>
const Json& CheckObject(const Json& j, const std::string& where,
                        std::initializer_list<const char*> fields, const std::string& top,
                        const std::string& kind) {
    if (!j.is_object()) throw Refusal(where.empty() ? top : where, "must be an object");
    for (const auto& item : j.items()) {
        bool known = false;
        for (const char* field : fields) known = known || item.key() == field;
        if (!known) throw Refusal(Member(where, item.key()), "is not a " + kind + " field");
    }
    return j;
}

// Each of `fields` is there.
template <typename Json>
void RequireFields(const Json& j, const std::string& where,
                   std::initializer_list<const char*> fields) {
    for (const char* field : fields) {
        if (!j.contains(field)) throw Refusal(Member(where, field), "is missing");
    }
}

template <typename Json>
const std::string& Text(const Json& j, const std::string& where) {
    if (!j.is_string()) throw Refusal(where, "must be a text");
    return j.template get_ref<const std::string&>();
}

template <typename Json>
double Number(const Json& j, const std::string& where) {
    if (!j.is_number()) throw Refusal(where, "must be a number");
    const double value = j.template get<double>();
    if (!std::isfinite(value)) throw Refusal(where, "must be a finite number");
    return value;
}

// Anything beyond int64 is out of any range asked for here.
template <typename Json>
int WholeNumber(const Json& j, const std::string& where, int lowest, int highest) {
    if (!j.is_number_integer()) throw Refusal(where, "must be a whole number");
    const bool huge = j.is_number_unsigned() &&
                      j.template get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max());
    const int64_t value = huge ? std::numeric_limits<int64_t>::max() : j.template get<int64_t>();
    if (value < lowest || value > highest) {
        throw Refusal(where,
                      "must be from " + std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return int(value);
}

}  // namespace veltrim::json_fields
