/*
 * Converts between day counts, calendar fields and text. CivilDateTime sits in the middle: both
 * formatters split a day count with ToCivil, while the parser and the clock fill in the fields and
 * join them with FromCivil. The two calendar helpers work on whole days from 1970 and are shifted
 * to the stored day zero by a fixed offset.
 */
#include "core/dates.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace veltrim {
namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromEpoch(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // comes last.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month term gives the days before a month counted from March: 0 for March, 31 for April,
    // 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and the day in it 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reverses DaysFromEpoch. Day 0 gives era 4, year 369 of the era, day 306 of the March year and
// month index 10, which is 1 January 1970.
void CivilFromEpochDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr int64_t kEpochOffsetDays = 25569;  // 1970-01-01 as a day count
constexpr double kSecondsPerDay = 86400.0;
// Beyond this the calendar fields no longer fit an int; such dates are clamped.
constexpr double kLargestDay = 2.9e6;

}  // namespace

CivilDateTime ToCivil(DayCount date) {
    // NaN and infinities become day 0, since converting them to an integer is undefined.
    if (!std::isfinite(date)) date = 0;
    if (date > kLargestDay) date = kLargestDay;
    if (date < -kLargestDay) date = -kLargestDay;
    // Rounding the whole value first lets the carry run through: 23:59:59.6 becomes midnight of
    // the next day, not second 60.
    const auto totalSeconds = static_cast<int64_t>(std::llround(date * kSecondsPerDay));
    int64_t days = totalSeconds / 86400;
    int64_t secondOfDay = totalSeconds % 86400;
    // Keeps the time of day positive before day 0: -0.25 is -21600 s, which becomes 18:00 on the
    // day before.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    CivilDateTime civil;
    CivilFromEpochDays(days - kEpochOffsetDays, civil.year, civil.month, civil.day);
    civil.hour = static_cast<int>(secondOfDay / 3600);
    civil.minute = static_cast<int>(secondOfDay / 60 % 60);
    civil.second = static_cast<int>(secondOfDay % 60);
    return civil;
}

DayCount FromCivil(const CivilDateTime& c) {
    // The fields are used unchecked, so the caller must pass a real date; ParseIsoDate tests its
    // own first.
    const int64_t days = DaysFromEpoch(c.year, c.month, c.day) + kEpochOffsetDays;
    return static_cast<double>(days) + (c.hour * 3600 + c.minute * 60 + c.second) / kSecondsPerDay;
}

DayCount LocalDayCount(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The calendar fields hold whole seconds, so the remainder is kept and added back at the end.
    const auto fraction = duration<double>(when - system_clock::from_time_t(seconds)).count();
    CivilDateTime civil{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
    return FromCivil(civil) + fraction / kSecondsPerDay;
}

std::string FormatReportDate(DayCount date) {
    const CivilDateTime c = ToCivil(date);
    char text[40];
    // ToCivil yields months 1 to 12, so the index stays within the table.
    std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d:%02d", c.day, kMonths[c.month - 1],
                  c.year, c.hour, c.minute, c.second);
    return text;
}

std::string FormatIsoDate(DayCount date) {
    const CivilDateTime c = ToCivil(date);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day,
                  c.hour, c.minute, c.second);
    return text;
}

std::optional<DayCount> ParseIsoDate(std::string_view text) {
    // Exactly YYYY-MM-DDTHH:MM:SS with digits where digits belong: no sign, no blanks.
    constexpr std::string_view kShape = "0000-00-00T00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the shape accepts any digit; other characters must match exactly. The digit
        // arithmetic below relies on this.
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    CivilDateTime c;
    c.year = number(0, 4);
    c.month = number(5, 2);
    c.day = number(8, 2);
    c.hour = number(11, 2);
    c.minute = number(14, 2);
    c.second = number(17, 2);
    const bool leap = c.year % 4 == 0 && (c.year % 100 != 0 || c.year % 400 == 0);
    const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes monthDays. Hours, minutes and seconds need no lower
    // bound, as digits alone cannot be negative.
    if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > monthDays[c.month - 1] ||
        c.hour > 23 || c.minute > 59 || c.second > 59) {
        return std::nullopt;
    }
    return FromCivil(c);
}

DayCount SystemClock::Now() const { return LocalDayCount(std::chrono::system_clock::now()); }

int32_t SystemClock::Milliseconds() const {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    // The remainder of the milliseconds since the clock's epoch, 0 to 999 for times after it.
    return static_cast<int32_t>(duration_cast<milliseconds>(sinceEpoch).count() % 1000);
}

}  // namespace veltrim
