/*
 * Reads numbers out of typed text in two steps: a scan settles how many characters belong to the
 * number, then std::from_chars converts just those. Strict reading demands that the scan cover the
 * whole trimmed text, while lenient reading takes the prefix it found. The overflow check follows
 * the lenient path and, where conversion fails, inspects the digits to learn which end of the
 * range was missed.
 */
#include "core/number_parse.h"

#include <cctype>
#include <charconv>

namespace veltrim {
namespace {

constexpr std::string_view kBlanks = " \t";

// The cast is needed because std::isdigit is undefined for negative values, which a plain char may
// hold.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the number at the start of `text`: sign, digits, point, digits, exponent.
std::size_t NumberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Words such as "inf" and "nan", which from_chars would accept, stop here, as do "-" and ".".
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // An exponent counts only with a digit: "12e+" gives length 2, "12e+3" gives 5.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

std::optional<double> Convert(std::string_view number) {
    // from_chars takes a leading minus but refuses a plus.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == text.npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    if (NumberLength(text) != text.size()) return std::nullopt;
    return Convert(text);
}

bool LeadingNumberOverflows(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == text.npos) return false;
    text.remove_prefix(first);
    const std::size_t length = NumberLength(text);
    if (length == 0 || Convert(text.substr(0, length))) return false;
    // from_chars refuses both ends of the range alike; only a mantissa that is not zero with a
    // positive exponent is too large.
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    bool nonzeroDigit = false, nonzeroWholeDigit = false, point = false;
    for (; i < length && (IsDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') point = true;
        if (IsDigit(text[i]) && text[i] != '0') {
            nonzeroDigit = true;
            nonzeroWholeDigit = nonzeroWholeDigit || !point;
        }
    }
    // A 1 followed by 400 zeros is too large; "0." followed by 400 zeros and a 1 is too small.
    if (i == length) return nonzeroWholeDigit;  // no exponent: hundreds of digits
    return nonzeroDigit && text[i + 1] != '-';
}

double LeadingNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == text.npos) return 0;
    text.remove_prefix(first);
    // Without a number the length is 0, and the failed conversion of an empty text gives 0.
    return Convert(text.substr(0, NumberLength(text))).value_or(0);
}

}  // namespace veltrim
