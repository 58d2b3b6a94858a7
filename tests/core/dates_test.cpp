// Stored dates are day counts from 30 December 1899.

#include "core/dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace veltrim {
namespace {

TEST(Dates, DayCountsFormatAsReportAndIsoDates) {
    struct Case {
        DayCount date;
        const char* report;
        const char* iso;
    };
    // 1 January 1900 is day 2 and 1 February day 33, so 28 February is 33 + 27 = 60. In the last
    // case 86399.6 seconds round to 86400, and the carry has to reach the date as well as the
    // time.
    const std::vector<Case> cases = {
        {0.0, "30-Dec-1899 00:00:00", "1899-12-30T00:00:00"},
        {1.0, "31-Dec-1899 00:00:00", "1899-12-31T00:00:00"},
        {60.0, "28-Feb-1900 00:00:00", "1900-02-28T00:00:00"},
        {25569.0, "01-Jan-1970 00:00:00", "1970-01-01T00:00:00"},
        {45000.5, "15-Mar-2023 12:00:00", "2023-03-15T12:00:00"},
        {45000.0 + (13 * 3600 + 7 * 60 + 9) / 86400.0, "15-Mar-2023 13:07:09",
         "2023-03-15T13:07:09"},
        {45000.0 + 86399.6 / 86400.0, "16-Mar-2023 00:00:00", "2023-03-16T00:00:00"},  // rounds up
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatReportDate(c.date), c.report) << c.date;
        EXPECT_EQ(FormatIsoDate(c.date), c.iso) << c.date;
    }
}

TEST(Dates, CivilFieldsRoundTrip) {
    const CivilDateTime civil{2026, 12, 15, 5, 29, 42};
    // 05:29:42 is 19782 of 86400 seconds, a fraction with no exact binary form, so the way back
    // must round to the second; cutting it off could give 41.
    const CivilDateTime back = ToCivil(FromCivil(civil));
    EXPECT_EQ(back.year, 2026);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.day, 15);
    EXPECT_EQ(back.hour, 5);
    EXPECT_EQ(back.minute, 29);
    EXPECT_EQ(back.second, 42);
}

TEST(Dates, TheClockGivesLocalTime) {
    const char* oldZone = std::getenv("TZ");
    // Copied before setenv, which may overwrite or free the text getenv points to.
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again.
    tzset();
    const auto when = std::chrono::system_clock::from_time_t(86400 + 3600);  // 2 Jan 1970 01:00 UTC
    EXPECT_DOUBLE_EQ(LocalDayCount(when), 25570.0 + 1.0 / 24.0);
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The zone belongs to the whole process, so later tests would otherwise run in UTC.
    tzset();
}

TEST(Dates, DatesFarOutsideTheCalendarDoNotBreakFormatting) {
    // Not a number is shown as day zero.
    EXPECT_EQ(FormatIsoDate(std::nan("")), "1899-12-30T00:00:00");
    // Day counts this large fit no calendar, so only some text is required, not a particular one.
    EXPECT_FALSE(FormatReportDate(1e300).empty());
    EXPECT_FALSE(FormatReportDate(-1e300).empty());
}

}  // namespace
}  // namespace veltrim

namespace veltrim {
namespace {

TEST(Dates, IsoDatesAreParsedStrictly) {
    EXPECT_EQ(ParseIsoDate("2023-03-15T12:00:00"), std::optional<DayCount>(45000.5));
    // The last two have a space or a plus sign where a digit belongs, which a lenient number
    // reader such as strtol would accept. 1900 is no leap year, as a century must divide by 400.
    for (const char* bad : {"2023-03-15 12:00:00", "2023-13-01T00:00:00", "2023-02-29T00:00:00",
                            "2023-03-15T24:00:00", "2023-03-15T12:00:00Z", "yesterday", "",
                            "-001-01-01T00:00:00", "0000-01-01T00:00:00", "1900-02-29T00:00:00",
                            " 023-03-15T12:00:00", "2023-03-15T12:00:+0"}) {
        EXPECT_FALSE(ParseIsoDate(bad).has_value()) << bad;
    }
    EXPECT_TRUE(ParseIsoDate("2024-02-29T23:59:59").has_value());
    // 1 January 2000 is day 36526, so 29 February is 36526 + 31 + 28.
    EXPECT_EQ(ParseIsoDate("2000-02-29T00:00:00"), std::optional<DayCount>(36585));
    // The last second of the calendar: day 2958465 and 86399 of 86400 seconds.
    ASSERT_TRUE(ParseIsoDate("9999-12-31T23:59:59").has_value());
    // The tolerance is about 0.09 seconds, so a result one second off (1.2e-5 days) still fails.
    EXPECT_NEAR(*ParseIsoDate("9999-12-31T23:59:59"), 2958465 + 86399.0 / 86400, 1e-6);
}

}  // namespace
}  // namespace veltrim
