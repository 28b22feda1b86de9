#include "core/dates/date_properties.h"

#include <limits>

#include <gtest/gtest.h>

#include "date_test_support.h"

namespace quorvik::core::dates {
namespace {

using Setter = Result<ScriptDate> (*)(ScriptDate, int64_t);

struct SetterCase {
    const char* label;
    ScriptDate start;
    Setter set;
    int64_t value;
    ScriptDate expected;
};

TEST(DateProperties, SettingAFieldCountsOnPastImpossibleDays) {
    const SetterCase cases[] = {
        // M. Neuburg, AppleScript: The Definitive Guide, 2nd ed., ch. 13.
        {"May 31 set to June", dateAt(2005, 5, 31), withMonth, 6, dateAt(2005, 7, 1)},
        {"hours + 100", dateAt(2005, 8, 10, 22), withHours, 122, dateAt(2005, 8, 15, 2)},
        // The field-by-field construction that went wrong on January 31 (thepugautomatic.com,
        // "an AppleScript date object gotcha", 2007).
        {"January 31 set to February", dateAt(2007, 1, 31, 21), withMonth, 2,
         dateAt(2007, 3, 3, 21)},
        {"January 31 set to February, leap year", dateAt(2008, 1, 31), withMonth, 2,
         dateAt(2008, 3, 2)},
        {"day 31 of a 30-day month", dateAt(2023, 4, 10, 9, 30), withDay, 31,
         dateAt(2023, 5, 1, 9, 30)},
        {"day 30 of February", dateAt(1900, 2, 1), withDay, 30, dateAt(1900, 3, 2)},
        {"day 0", dateAt(2024, 3, 15, 12), withDay, 0, dateAt(2024, 2, 29, 12)},
        {"day 32 of December", dateAt(2007, 12, 1), withDay, 32, dateAt(2008, 1, 1)},
        {"day -1", dateAt(2007, 1, 15), withDay, -1, dateAt(2006, 12, 30)},
        {"leap day set to a common year", dateAt(2008, 2, 29, 8), withYear, 2007,
         dateAt(2007, 3, 1, 8)},
        {"leap day set to 1900", dateAt(2000, 2, 29), withYear, 1900, dateAt(1900, 3, 1)},
        {"month 13", dateAt(2007, 5, 20), withMonth, 13, dateAt(2008, 1, 20)},
        {"month 0", dateAt(2007, 5, 20), withMonth, 0, dateAt(2006, 12, 20)},
        {"month -13", dateAt(2007, 5, 20), withMonth, -13, dateAt(2005, 11, 20)},
        {"hours -1", dateAt(2007, 1, 1, 5, 6, 7), withHours, -1, dateAt(2006, 12, 31, 23, 6, 7)},
        {"minutes 90", dateAt(2007, 12, 31, 23, 10, 5), withMinutes, 90,
         dateAt(2008, 1, 1, 0, 30, 5)},
        {"seconds 3600", dateAt(2007, 6, 1, 10, 20, 30), withSeconds, 3600,
         dateAt(2007, 6, 1, 11, 20, 0)},
        {"time a day and a second", dateAt(2007, 6, 30, 10), withTime, 86401,
         dateAt(2007, 7, 1, 0, 0, 1)},
        {"time negative", dateAt(1904, 1, 1, 10), withTime, -1, dateAt(1903, 12, 31, 23, 59, 59)},
    };
    for (const SetterCase& c : cases) {
        const Result<ScriptDate> result = c.set(c.start, c.value);
        ASSERT_TRUE(result) << c.label << ": " << result.error().message;
        EXPECT_EQ(*result, c.expected) << c.label;
    }
}

TEST(DateProperties, SettingAFieldKeepsTheOthers) {
    const ScriptDate start = dateAt(2007, 11, 13, 3, 2, 1);
    const SetterCase cases[] = {
        {"year", start, withYear, 1850, dateAt(1850, 11, 13, 3, 2, 1)},
        {"year 0", start, withYear, 0, dateAt(0, 11, 13, 3, 2, 1)},
        {"year 32767", start, withYear, 32767, dateAt(32767, 11, 13, 3, 2, 1)},
        {"month", start, withMonth, 1, dateAt(2007, 1, 13, 3, 2, 1)},
        {"day", start, withDay, 28, dateAt(2007, 11, 28, 3, 2, 1)},
        {"hours", start, withHours, 15, dateAt(2007, 11, 13, 15, 2, 1)},
        {"minutes", start, withMinutes, 59, dateAt(2007, 11, 13, 3, 59, 1)},
        {"seconds", start, withSeconds, 0, dateAt(2007, 11, 13, 3, 2, 0)},
        {"time", start, withTime, 0, dateAt(2007, 11, 13)},
        {"time noon", start, withTime, 43200, dateAt(2007, 11, 13, 12)},
    };
    for (const SetterCase& c : cases) {
        const Result<ScriptDate> result = c.set(c.start, c.value);
        ASSERT_TRUE(result) << c.label << ": " << result.error().message;
        EXPECT_EQ(*result, c.expected) << c.label;
    }
}

// Building a date field by field from an arbitrary day: setting the day to 1 first is what
// keeps February 29 reachable from a January 31 (MacScripter, N. Garvey).
TEST(DateProperties, FieldByFieldConstruction) {
    const ScriptDate january31 = dateAt(2025, 1, 31, 17, 45);

    Result<ScriptDate> careless = withYear(january31, 1600);
    careless = withMonth(*careless, 2);
    careless = withDay(*careless, 29);
    ASSERT_TRUE(careless);
    EXPECT_EQ(*careless, dateAt(1600, 3, 29, 17, 45)) << "month overflowed into March";

    Result<ScriptDate> careful = withDay(january31, 1);
    careful = withYear(*careful, 1600);
    careful = withMonth(*careful, 2);
    careful = withDay(*careful, 29);
    careful = withTime(*careful, 0);
    ASSERT_TRUE(careful);
    EXPECT_EQ(*careful, dateAt(1600, 2, 29));
    EXPECT_EQ(fieldsOf(*careful).weekday, 3) << "Tuesday";
}

TEST(DateProperties, ValuesThatLeaveTheRangeAreErrors) {
    constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
    constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
    const ScriptDate start = dateAt(2007, 11, 13, 3, 2, 1);
    const SetterCase cases[] = {
        {"year -1", start, withYear, -1, {}},
        {"year 32768", start, withYear, 32768, {}},
        {"month huge", start, withMonth, kInt64Max, {}},
        {"month hugely negative", start, withMonth, kInt64Min, {}},
        {"month just past the range", start, withMonth, int64_t{12} * 285500000, {}},
        {"day huge", start, withDay, kInt64Max, {}},
        {"day hugely negative", start, withDay, kInt64Min, {}},
        {"hours huge", start, withHours, kInt64Max / 2, {}},
        {"minutes hugely negative", start, withMinutes, kInt64Min, {}},
        {"seconds past the range", start, withSeconds, kMaxSecondsFrom1904, {}},
        {"time huge", start, withTime, kInt64Max, {}},
        {"date out of range", ScriptDate{kInt64Max}, withDay, 1, {}},
    };
    for (const SetterCase& c : cases) {
        const Result<ScriptDate> result = c.set(c.start, c.value);
        EXPECT_FALSE(result) << c.label;
    }
    const Result<ScriptDate> year = withYear(start, 40000);
    ASSERT_FALSE(year);
    EXPECT_EQ(year.error().message,
              "The year 40000 is out of range: a date's year can be set from 0 to 32767.");
}

TEST(DateProperties, TheEndsOfTheRangeCanBeSetWithin) {
    const ScriptDate latest{kMaxSecondsFrom1904};
    const Result<ScriptDate> earlierTime = withTime(latest, 0);
    ASSERT_TRUE(earlierTime);
    EXPECT_LT(*earlierTime, latest);
    EXPECT_FALSE(withTime(latest, 86399)) << "the last day of the range ends early";
    EXPECT_TRUE(withYear(latest, 2000));
}

}  // namespace
}  // namespace quorvik::core::dates
