#include "core/dates/civil_calendar.h"

#include <gtest/gtest.h>

#include "date_test_support.h"

namespace quorvik::core::dates {
namespace {

TEST(CivilCalendar, LeapYearsFollowTheGregorianRule) {
    const struct {
        int64_t year;
        bool leap;
    } cases[] = {
        {1900, false}, {2000, true}, {2004, true}, {2023, false}, {2100, false}, {2400, true},
        {1600, true},  {1904, true}, {0, true},    {-4, true},    {-1, false},   {-100, false},
    };
    for (const auto& [year, leap] : cases) {
        EXPECT_EQ(isLeapYear(year), leap) << year;
    }
}

TEST(CivilCalendar, MonthLengths) {
    const struct {
        int64_t year;
        int month;
        int days;
    } cases[] = {
        {1900, 2, 28}, {2000, 2, 29}, {2023, 2, 28},  {2024, 2, 29}, {2023, 1, 31},
        {2023, 4, 30}, {2023, 9, 30}, {2023, 12, 31}, {2023, 0, 0},  {2023, 13, 0},
    };
    for (const auto& [year, month, days] : cases) {
        EXPECT_EQ(daysInMonth(year, month), days) << year << "-" << month;
    }
}

// Known days, counted independently (and their weekdays from a perpetual calendar).
TEST(CivilCalendar, DayNumbersAndWeekdaysOfKnownDays) {
    const struct {
        CivilDay day;
        int64_t daysFrom1904;
        int weekday;
    } cases[] = {
        {{1904, 1, 1}, 0, 6},          // the epoch, a Friday
        {{1903, 12, 31}, -1, 5},       // Thursday
        {{1970, 1, 1}, 24107, 5},      // Unix epoch, Thursday
        {{1900, 2, 28}, -1402, 4},     // Wednesday
        {{1900, 3, 1}, -1401, 5},      // 1900 has no February 29
        {{2000, 2, 29}, 35123, 3},     // Tuesday
        {{2000, 1, 1}, 35064, 7},      // Saturday
        {{2007, 11, 13}, 37937, 3},    // Tuesday
        {{1600, 2, 29}, -110974, 3},   // Tuesday
        {{1, 1, 1}, -695055, 2},       // Monday in the proleptic calendar
        {{9999, 12, 31}, 2957003, 6},  // Friday
        {{0, 3, 1}, -695361, 4},       // day after the leap day of year 0 (1 BC)
    };
    for (const auto& [day, daysFrom1904, weekday] : cases) {
        const std::string label = ::testing::PrintToString(day);
        EXPECT_EQ(daysSince1904(day.year, day.month, day.day), daysFrom1904) << label;
        EXPECT_EQ(civilDay(daysFrom1904), day) << label;
        EXPECT_EQ(weekdayOf(daysFrom1904), weekday) << label;
    }
}

// Walking day by day, each day number must be the day after the previous one: this checks
// the conversion against the month lengths alone, over whole 400-year cycles and far out.
TEST(CivilCalendar, ConsecutiveDayNumbersAreConsecutiveDays) {
    const int64_t starts[] = {-800000, -2000, 140000, 104249991374 - 150000, -104249991374};
    for (int64_t start : starts) {
        CivilDay expected = civilDay(start);
        for (int64_t n = start; n < start + 150000; ++n) {
            const CivilDay actual = civilDay(n);
            ASSERT_EQ(actual, expected) << "day number " << n;
            ASSERT_EQ(daysSince1904(actual.year, actual.month, actual.day), n);
            ASSERT_EQ(weekdayOf(n + 1), weekdayOf(n) % 7 + 1);
            expected.day += 1;
            if (expected.day > daysInMonth(expected.year, expected.month)) {
                expected.day = 1;
                if (++expected.month > 12) {
                    expected.month = 1;
                    ++expected.year;
                }
            }
        }
    }
}

TEST(CivilCalendar, FloorDivisionRoundsDown) {
    EXPECT_EQ(floorDiv(7, 2), 3);
    EXPECT_EQ(floorDiv(-7, 2), -4);
    EXPECT_EQ(floorDiv(-8, 2), -4);
    EXPECT_EQ(floorMod(-1, 86400), 86399);
    EXPECT_EQ(floorMod(86400, 86400), 0);
}

}  // namespace
}  // namespace quorvik::core::dates
