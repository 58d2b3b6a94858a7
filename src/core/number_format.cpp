#include "core/number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "core/number_parse.h"

namespace veltrim {
namespace {

constexpr int kSignificantDigits = 15;

// A non-negative decimal number: `digits` with the decimal point after the first `point` of them
// (point may be zero or negative for values below 0.1).
struct Decimal {
    std::string digits;
    int point = 1;
};

// The value as 15 significant decimal digits. Rounding from here rather than from the binary
// double makes a value such as 12.345 round the way the operator typed it.
Decimal SignificantDigits(double magnitude) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                std::chars_format::scientific, kSignificantDigits - 1);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal decimal;
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') decimal.digits += c;
    }
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    int power = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
    decimal.point = power + 1;
    return decimal;
}

// Adds one in the last place; returns whether the carry ran off the front.
bool Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// Keeps `keep` leading digits, rounding half away from zero (the digits are a magnitude, so
// rounding up is away from zero); returns whether the carry added a digit in front.
bool RoundDigits(std::string& digits, std::size_t keep) {
    if (digits.size() <= keep) digits.append(keep + 1 - digits.size(), '0');
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up && Increment(digits)) {
        digits.insert(0, 1, '1');
        return true;
    }
    return false;
}

void RoundToDecimals(Decimal& decimal, int decimals) {
    if (decimal.point < 1) {
        decimal.digits.insert(0, static_cast<std::size_t>(1 - decimal.point), '0');
        decimal.point = 1;
    }
    if (RoundDigits(decimal.digits, static_cast<std::size_t>(decimal.point + decimals))) {
        ++decimal.point;
    }
}

void RoundToSignificant(Decimal& decimal, int significant) {
    if (RoundDigits(decimal.digits, static_cast<std::size_t>(significant))) {
        decimal.digits.pop_back();
        ++decimal.point;
    }
}

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

bool AllZero(std::string_view digits) { return digits.find_first_not_of('0') == digits.npos; }

std::string_view WithoutLeadingZeros(std::string_view digits) {
    std::size_t first = digits.find_first_not_of('0');
    return first == digits.npos ? std::string_view() : digits.substr(first);
}

// A picture split at its exponent marker; `exponent` is empty for a fixed-point picture.
struct Picture {
    std::string_view mantissa;
    std::string_view exponent;
    std::string_view tail;
    std::string_view integer;   // mantissa part before the decimal point
    std::string_view fraction;  // mantissa part after the decimal point
    bool hasPoint = false;
    int fractionDigits = 0;
};

Picture ParsePicture(std::string_view pattern) {
    Picture picture;
    picture.mantissa = pattern;
    for (std::size_t i = 0; i + 2 < pattern.size(); ++i) {
        bool marker = (pattern[i] == 'E' || pattern[i] == 'e') &&
                      (pattern[i + 1] == '+' || pattern[i + 1] == '-') && pattern[i + 2] == '0';
        if (!marker) continue;
        std::size_t end = i + 2;
        while (end < pattern.size() && pattern[end] == '0') ++end;
        picture.mantissa = pattern.substr(0, i);
        picture.exponent = pattern.substr(i, end - i);
        picture.tail = pattern.substr(end);
        break;
    }
    std::size_t point = picture.mantissa.find('.');
    picture.hasPoint = point != std::string_view::npos;
    picture.integer = picture.mantissa.substr(0, point);
    if (picture.hasPoint) picture.fraction = picture.mantissa.substr(point + 1);
    for (char c : picture.fraction) {
        if (IsPlaceholder(c)) ++picture.fractionDigits;
    }
    return picture;
}

// Fills the integer placeholders from the right; digits left over stand in front of the leftmost
// placeholder, or at the decimal point when the picture has no integer placeholder.
void LayOutInteger(std::string& out, const Picture& picture, std::string_view digits) {
    long placeholders = 0;
    for (char c : picture.integer) {
        if (IsPlaceholder(c)) ++placeholders;
    }
    long size = static_cast<long>(digits.size());
    std::string_view overflow =
        digits.substr(0, static_cast<std::size_t>(std::max(0L, size - placeholders)));
    long k = 0;
    for (char c : picture.integer) {
        if (!IsPlaceholder(c)) {
            out += c;
            continue;
        }
        if (k == 0) out += overflow;
        long index = size - placeholders + k++;
        if (index >= 0) {
            out += digits[static_cast<std::size_t>(index)];
        } else if (c == '0') {
            out += '0';
        }
    }
    if (placeholders == 0) out += overflow;
}

// Places the fraction digits in order; "#" placeholders at the end drop their trailing zeros.
void LayOutFraction(std::string& out, const Picture& picture, std::string_view digits) {
    std::size_t shown = digits.size();
    for (auto it = picture.fraction.rbegin(); it != picture.fraction.rend() && shown > 0; ++it) {
        if (!IsPlaceholder(*it)) continue;
        if (*it != '#' || digits[shown - 1] != '0') break;
        --shown;
    }
    std::size_t k = 0;
    for (char c : picture.fraction) {
        if (!IsPlaceholder(c)) {
            out += c;
        } else if (k < shown) {
            out += digits[k++];
        }
    }
}

void LayOutExponent(std::string& out, std::string_view marker, int power) {
    out += marker[0];
    if (power < 0) {
        out += '-';
    } else if (marker[1] == '+') {
        out += '+';
    }
    std::string digits = std::to_string(std::abs(power));
    std::size_t width = marker.size() - 2;
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

}  // namespace

std::string FormatPattern(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return NonFinite(value);
    Picture picture = ParsePicture(pattern);
    Decimal decimal = SignificantDigits(std::fabs(value));
    std::string_view digits;
    std::string_view integer;
    std::string_view fraction;
    if (picture.exponent.empty()) {
        RoundToDecimals(decimal, picture.fractionDigits);
        digits = decimal.digits;
        integer = WithoutLeadingZeros(digits.substr(0, static_cast<std::size_t>(decimal.point)));
        fraction = digits.substr(static_cast<std::size_t>(decimal.point));
    } else {
        RoundToSignificant(decimal, 1 + picture.fractionDigits);
        if (AllZero(decimal.digits)) decimal.point = 1;
        digits = decimal.digits;
        integer = WithoutLeadingZeros(digits.substr(0, 1));
        fraction = digits.substr(1);
    }

    std::string out;
    if (value < 0 && !AllZero(digits)) out += '-';
    LayOutInteger(out, picture, integer);
    if (picture.hasPoint) out += '.';
    LayOutFraction(out, picture, fraction);
    if (!picture.exponent.empty()) {
        LayOutExponent(out, picture.exponent, decimal.point - 1);
        out += picture.tail;
    }
    return out;
}

std::string FormatValue(double value) {
    double a = std::fabs(value);
    if (a < 0.00001) return FormatPattern(value, " 0.00");
    if (a < 1) return FormatPattern(value, ".0000");
    if (a < 10) return FormatPattern(value, "0.000");
    if (a < 100) return FormatPattern(value, "00.00");
    if (a < 1000) return FormatPattern(value, "000.0");
    if (a < 100000) return FormatPattern(value, "#######0.");
    return FormatPattern(value, "#0.000E+00");
}

std::string FormatValue(std::string_view text) {
    std::optional<double> value = ParseNumber(text);
    return value ? FormatValue(*value) : std::string(text);
}

std::string FormatAngle(double degrees) { return FormatPattern(degrees, "  000"); }

std::string FormatAngleInText(double degrees) { return FormatPattern(degrees, "000"); }

// Counts are formatted as integers so that values beyond 15 digits keep every digit.
std::string FormatCount(long value) { return value == 0 ? std::string() : std::to_string(value); }

std::string Str(double value) {
    if (!std::isfinite(value)) return value < 0 ? NonFinite(value) : " " + NonFinite(value);
    if (value == 0) return " 0";  // negative zero is not negative
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    return value < 0 ? text : " " + text;
}

}  // namespace veltrim
