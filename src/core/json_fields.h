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
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// The deepest any of the program's JSON files nests is five levels (a simulated rotor's channel
// response); deeper is never a valid file, and a document nested many thousands deep would
// exhaust the stack of every recursive walk over it, so it is refused before it is built.
inline constexpr std::size_t kDeepestNesting = 8;

// Walks the text's events without building a document and refuses a container nested deeper
// than `deepest` levels, or a field given twice in one object (where the library would keep the
// last silently). Text that is not JSON passes here: the reader's own parse says what is wrong.
template <typename Json>
void CheckStructure(std::string_view text, std::size_t deepest = kDeepestNesting) {
    struct Frame {
        bool object;
        std::string key;
        std::size_t next = 0;
        std::set<std::string> keys;
    };
    struct Walker {
        std::size_t deepest;
        std::vector<Frame> stack;
        std::string where, what;

        std::string Place() const {
            std::string place;
            for (const Frame& f : stack)
                place = f.object ? Member(place, f.key) : Element(place, f.next);
            return place;
        }
        bool Stop(const std::string& problem) {
            where = Place();
            what = problem;
            return false;
        }
        bool Value() {
            if (!stack.empty() && !stack.back().object) ++stack.back().next;
            return true;
        }
        bool Open(bool object) {
            if (stack.size() >= deepest) {
                return Stop("is nested more than " + std::to_string(deepest) + " levels deep");
            }
            stack.push_back({object, {}, 0, {}});
            return true;
        }
        bool Close() {
            stack.pop_back();
            return Value();
        }
        bool null() { return Value(); }
        bool boolean(bool) { return Value(); }
        bool number_integer(typename Json::number_integer_t) { return Value(); }
        bool number_unsigned(typename Json::number_unsigned_t) { return Value(); }
        bool number_float(typename Json::number_float_t, const typename Json::string_t&) {
            return Value();
        }
        bool string(typename Json::string_t&) { return Value(); }
        bool binary(typename Json::binary_t&) { return Value(); }
        bool start_object(std::size_t) { return Open(true); }
        bool start_array(std::size_t) { return Open(false); }
        bool end_object() { return Close(); }
        bool end_array() { return Close(); }
        bool key(typename Json::string_t& name) {
            stack.back().key = name;
            if (!stack.back().keys.insert(name).second) return Stop("is given twice");
            return true;
        }
        bool parse_error(std::size_t, const std::string&, const std::exception&) { return false; }
    };
    Walker walker{deepest, {}, {}, {}};
    Json::sax_parse(text.begin(), text.end(), &walker);
    if (!walker.what.empty()) throw Refusal(walker.where, walker.what);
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
