#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrim {

// A stored date: days since 30 December 1899 (day 0) with the time of day as the fraction.
using DayCount = double;

struct CivilDateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// Splits a day count into calendar fields, rounded to the nearest second.
CivilDateTime ToCivil(DayCount date);
DayCount FromCivil(const CivilDateTime& civil);

// The local time of a point on the system clock as a day count (the date written in records).
DayCount LocalDayCount(std::chrono::system_clock::time_point when);

// "dd-mmm-yyyy hh:mm:ss", English month abbreviations.
std::string FormatReportDate(DayCount date);

// "yyyy-mm-ddThh:mm:ss" (the stored dates are local times, so no zone is written).
std::string FormatIsoDate(DayCount date);

// Reads "yyyy-mm-ddThh:mm:ss"; nothing when the text is not such a date and time.
std::optional<DayCount> ParseIsoDate(std::string_view text);

// The clock that stamps records; tests give their own.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual DayCount Now() const = 0;
    virtual int32_t Milliseconds() const = 0;  // millisecond part of the current second
};

class SystemClock : public Clock {
  public:
    DayCount Now() const override;
    int32_t Milliseconds() const override;
};

}  // namespace veltrim
