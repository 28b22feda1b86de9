#include "core/dates/script_date.h"

#include <limits>

#include <gtest/gtest.h>

#include "date_test_support.h"

namespace quorvik::core::dates {
namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

TEST(ScriptDate, FieldsOfKnownDates) {
    const struct {
        int64_t seconds;
        DateFields fields;
    } cases[] = {
        {0, {1904, 1, 1, 0, 0, 0, 6}},
        {-1, {1903, 12, 31, 23, 59, 59, 5}},
        {2082844800, {1970, 1, 1, 0, 0, 0, 5}},
        {3277767720, {2007, 11, 13, 3, 2, 0, 3}},
        {-121132800, {1900, 2, 28, 0, 0, 0, 4}},
        {-121046400, {1900, 3, 1, 0, 0, 0, 5}},
        {3034670400, {2000, 2, 29, 12, 0, 0, 3}},
        {-60052752000, {1, 1, 1, 0, 0, 0, 2}},
        {255485145599, {9999, 12, 31, 23, 59, 59, 6}},
    };
    for (const auto& [seconds, fields] : cases) {
        EXPECT_EQ(fieldsOf(ScriptDate{seconds}), fields) << seconds;
        EXPECT_EQ(
            dateFromFields(fields.year, fields.month, fields.day, fields.secondsSinceMidnight()),
            ScriptDate{seconds})
            << seconds;
    }
}

TEST(ScriptDate, FieldsRoundTripAcrossTheWholeRange) {
    const int64_t step = 2 * kMaxSecondsFrom1904 / 100003;  // not a whole number of days
    for (int64_t seconds = -kMaxSecondsFrom1904; seconds <= kMaxSecondsFrom1904; seconds += step) {
        const DateFields fields = fieldsOf(ScriptDate{seconds});
        ASSERT_EQ(
            dateFromFields(fields.year, fields.month, fields.day, fields.secondsSinceMidnight()),
            ScriptDate{seconds});
    }
}

TEST(ScriptDate, DateFromFieldsRejectsImpossibleFields) {
    const struct {
        const char* label;
        int64_t year;
        int month;
        int day;
        int64_t secondsIntoDay;
    } cases[] = {
        {"month 0", 2020, 0, 1, 0},
        {"month 13", 2020, 13, 1, 0},
        {"day 0", 2020, 1, 0, 0},
        {"April 31", 2020, 4, 31, 0},
        {"February 29 of 1900", 1900, 2, 29, 0},
        {"February 29 of 2021", 2021, 2, 29, 0},
        {"February 30 of 2000", 2000, 2, 30, 0},
        {"negative time", 2020, 1, 1, -1},
        {"a whole day of time", 2020, 1, 1, 86400},
        {"year past the range", 300000000, 1, 1, 0},
        {"year before the range", -300000000, 1, 1, 0},
        {"huge year", kInt64Max, 1, 1, 0},
    };
    for (const auto& [label, year, month, day, secondsIntoDay] : cases) {
        EXPECT_EQ(dateFromFields(year, month, day, secondsIntoDay), std::nullopt) << label;
    }
    EXPECT_TRUE(dateFromFields(2000, 2, 29, 86399)) << "leap day of 2000";
}

TEST(ScriptDate, RangeEndsAt2ToThe53SecondsEitherSide) {
    EXPECT_TRUE(checkedDate(kMaxSecondsFrom1904));
    EXPECT_TRUE(checkedDate(-kMaxSecondsFrom1904));
    EXPECT_FALSE(checkedDate(kMaxSecondsFrom1904 + 1));
    EXPECT_FALSE(checkedDate(-kMaxSecondsFrom1904 - 1));
    EXPECT_EQ(fieldsOf(ScriptDate{kMaxSecondsFrom1904}).year, 285428685);
    EXPECT_EQ(fieldsOf(ScriptDate{-kMaxSecondsFrom1904}).year, -285424878);
}

TEST(ScriptDate, FieldsOfADateOutOfRangeStillComeOut) {
    const DateFields latest = fieldsOf(ScriptDate{kInt64Max});
    const DateFields earliest = fieldsOf(ScriptDate{kInt64Min});
    EXPECT_GT(latest.year, 285428685);
    EXPECT_LT(earliest.year, -285424878);
    EXPECT_TRUE(latest.weekday >= 1 && latest.weekday <= 7);
    EXPECT_TRUE(earliest.hours >= 0 && earliest.hours <= 23);
}

TEST(DateArithmetic, AddingSecondsCrossesDaysMonthsAndYears) {
    const struct {
        const char* label;
        ScriptDate start;
        int64_t seconds;
        ScriptDate expected;
    } cases[] = {
        {"hour across a month end", dateAt(2007, 1, 31, 23), kSecondsPerHour,
         dateAt(2007, 2, 1, 0)},
        {"second across a year end", dateAt(2007, 12, 31, 23, 59, 59), 1, dateAt(2008, 1, 1)},
        {"day onto a leap day", dateAt(2000, 2, 28, 6), kSecondsPerDay, dateAt(2000, 2, 29, 6)},
        {"day past February 1900", dateAt(1900, 2, 28), kSecondsPerDay, dateAt(1900, 3, 1)},
        {"back across the 1904 epoch", dateAt(1904, 1, 1), -1, dateAt(1903, 12, 31, 23, 59, 59)},
        {"two weeks back across a year", dateAt(2008, 1, 10, 12), -2 * kSecondsPerWeek,
         dateAt(2007, 12, 27, 12)},
        {"30 minutes", dateAt(2024, 3, 10, 1, 45), 30 * kSecondsPerMinute,
         dateAt(2024, 3, 10, 2, 15)},
        {"365 days of a leap year", dateAt(2008, 1, 1), 365 * kSecondsPerDay, dateAt(2008, 12, 31)},
        {"zero", dateAt(1850, 6, 1, 8), 0, dateAt(1850, 6, 1, 8)},
    };
    for (const auto& [label, start, seconds, expected] : cases) {
        const Result<ScriptDate> sum = addSeconds(start, seconds);
        ASSERT_TRUE(sum) << label;
        EXPECT_EQ(*sum, expected) << label;
        EXPECT_EQ(secondsBetween(expected, start), seconds) << label;
    }
}

TEST(DateArithmetic, LeavingTheRangeIsAnError) {
    const struct {
        const char* label;
        int64_t start;
        int64_t seconds;
    } cases[] = {
        {"one past the latest", kMaxSecondsFrom1904, 1},
        {"one before the earliest", -kMaxSecondsFrom1904, -1},
        {"int64 overflow", kMaxSecondsFrom1904, kInt64Max},
        {"int64 underflow", -kMaxSecondsFrom1904, kInt64Min},
        {"start out of range", kInt64Max, -1},
    };
    for (const auto& [label, start, seconds] : cases) {
        const Result<ScriptDate> sum = addSeconds(ScriptDate{start}, seconds);
        ASSERT_FALSE(sum) << label;
        EXPECT_EQ(sum.error().message, "The date is out of range.") << label;
    }
    EXPECT_TRUE(addSeconds(ScriptDate{kMaxSecondsFrom1904}, -2 * kMaxSecondsFrom1904));
}

TEST(DateArithmetic, DifferencesOfDates) {
    EXPECT_EQ(secondsBetween(dateAt(2009, 1, 1), dateAt(2008, 1, 1)), 366 * kSecondsPerDay);
    EXPECT_EQ(secondsBetween(dateAt(1901, 1, 1), dateAt(1900, 1, 1)), 365 * kSecondsPerDay);
    EXPECT_EQ(secondsBetween(dateAt(1900, 1, 1), dateAt(1901, 1, 1)), -365 * kSecondsPerDay);
    EXPECT_EQ(secondsBetween(ScriptDate{kMaxSecondsFrom1904}, ScriptDate{-kMaxSecondsFrom1904}),
              2 * kMaxSecondsFrom1904);
    // Raw counts beyond the range saturate instead of overflowing.
    EXPECT_EQ(secondsBetween(ScriptDate{kInt64Max}, ScriptDate{-1}), kInt64Max);
    EXPECT_EQ(secondsBetween(ScriptDate{kInt64Min}, ScriptDate{1}), kInt64Min);
}

TEST(DateArithmetic, DatesOrderByTime) {
    EXPECT_LT(dateAt(1903, 12, 31, 23, 59, 59), dateAt(1904, 1, 1));
    EXPECT_GT(dateAt(2007, 11, 13, 3, 2, 1), dateAt(2007, 11, 13, 3, 2));
    EXPECT_EQ(dateAt(2000, 1, 1), ScriptDate{3029529600});
}

}  // namespace
}  // namespace quorvik::core::dates
