#include "core/time/date_pattern.h"

#include <cmath>

#include <gtest/gtest.h>

#include "../../support/civil_time.h"
#include "core/value/value_conversion.h"

namespace quorvik::core {
namespace {

using quorvik::testing::civil;
using quorvik::testing::zoneNamed;

TEST(DatePatternTest, ReadsFieldsInAnyCaseAsIntegers) {
    ScriptRecord record;
    record.set("Hour", ScriptValue::ofInteger(9));
    record.set("MINUTE", ScriptValue::ofReal(30.9));
    record.set("second", ScriptValue::ofText("15 past"));
    record.set("day", ScriptValue::ofText("soon"));
    record.set("month", ScriptValue::ofList({}));
    record.set("weekday", ScriptValue::ofInteger(3));
    EXPECT_EQ(datePatternOf(record),
              (DatePattern{.second = 15, .minute = 30, .hour = 9, .day = 0, .month = 0}));
    EXPECT_EQ(datePatternOf(ScriptRecord{}), DatePattern{});
}

struct NextDateRow {
    const char* name;
    CivilTime now;
    double nowFraction;
    DatePattern pattern;
    CivilTime expected;
};

void expectNextDates(std::string_view zoneName, std::initializer_list<NextDateRow> rows) {
    const core::TimeZone zone = zoneNamed(zoneName);
    for (const NextDateRow& row : rows) {
        const Instant now = zone.momentOf(row.now) + std::chrono::duration<double>(row.nowFraction);
        const Instant next = nextDateFromDictionary(row.pattern, now, zone);
        EXPECT_EQ(zone.civilTimeAt(next), row.expected) << row.name;
        // Every result lies on a whole second.
        const double seconds = next.time_since_epoch().count();
        EXPECT_EQ(seconds, std::floor(seconds)) << row.name;
    }
}

TEST(DatePatternTest, NextDateMovesOneUnitAboveTheLargestFieldGiven) {
    const CivilTime at102015 = civil(2026, 6, 10, 10, 20, 15);
    expectNextDates(
        "UTC",
        {
            {"hour already passed: tomorrow, minute and second kept",
             at102015,
             0,
             {.hour = 9},
             civil(2026, 6, 11, 9, 20, 15)},
            {"hour ahead: today", at102015, 0, {.hour = 11}, civil(2026, 6, 10, 11, 20, 15)},
            {"minute ahead",
             at102015,
             0,
             {.second = 0, .minute = 30},
             civil(2026, 6, 10, 10, 30, 0)},
            {"minute passed: next hour",
             at102015,
             0,
             {.second = 0, .minute = 10},
             civil(2026, 6, 10, 11, 10, 0)},
            {"second passed: next minute",
             civil(2026, 6, 10, 10, 20, 45),
             0,
             {.second = 30},
             civil(2026, 6, 10, 10, 21, 30)},
            {"the first of the month at midnight: next month",
             at102015,
             0,
             {.second = 0, .minute = 0, .hour = 0, .day = 1},
             civil(2026, 7, 1)},
            {"... also on the first itself",
             civil(2026, 7, 1, 0, 0, 1),
             0,
             {.second = 0, .minute = 0, .hour = 0, .day = 1},
             civil(2026, 8, 1)},
            {"... and on the last day of the year",
             civil(2026, 12, 31, 23, 59, 59),
             0,
             {.second = 0, .minute = 0, .hour = 0, .day = 1},
             civil(2027, 1, 1)},
            {"equal to now to the second, with a fraction past it: later",
             at102015,
             0.5,
             {.second = 15, .minute = 20, .hour = 10},
             civil(2026, 6, 11, 10, 20, 15)},
            {"exactly now: now", at102015, 0, {.second = 15, .minute = 20, .hour = 10}, at102015},
            {"a year: that date, even in the past",
             at102015,
             0,
             {.hour = 8, .year = 2000},
             civil(2000, 6, 10, 8, 20, 15)},
            {"no field: now to the second", at102015, 0.75, {}, at102015},
            {"day 31 of a 30-day month counts on",
             civil(2026, 6, 1, 10, 20, 15),
             0,
             {.day = 31},
             civil(2026, 7, 1, 10, 20, 15)},
            {"a month passed: next year",
             at102015,
             0,
             {.day = 1, .month = 3},
             civil(2027, 3, 1, 10, 20, 15)},
            {"February 29 in a year without one is March 1",
             civil(2027, 1, 5),
             0,
             {.second = 0, .minute = 0, .hour = 0, .day = 29, .month = 2},
             civil(2027, 3, 1)},
            {"February 29 in a leap year",
             civil(2028, 1, 5),
             0,
             {.second = 0, .minute = 0, .hour = 0, .day = 29, .month = 2},
             civil(2028, 2, 29)},
            {"hour 24 is midnight ahead",
             at102015,
             0,
             {.second = 0, .minute = 0, .hour = 24},
             civil(2026, 6, 11)},
        });
}

TEST(DatePatternTest, DaylightSavingChangesNeitherLoopNorFail) {
    expectNextDates("Europe/Berlin", {
                                         {"a skipped hour counts on by the missing hour",
                                          civil(2026, 3, 29, 1, 0, 0),
                                          0,
                                          {.second = 0, .minute = 30, .hour = 2},
                                          civil(2026, 3, 29, 3, 30, 0)},
                                         {"a day across the spring change keeps the time of day",
                                          civil(2026, 3, 28, 10, 0, 0),
                                          0,
                                          {.second = 0, .minute = 0, .hour = 9},
                                          civil(2026, 3, 29, 9, 0, 0)},
                                         {"a day across the autumn change keeps the time of day",
                                          civil(2026, 10, 24, 10, 0, 0),
                                          0,
                                          {.second = 0, .minute = 0, .hour = 9},
                                          civil(2026, 10, 25, 9, 0, 0)},
                                         {"a repeated hour is its first occurrence",
                                          civil(2026, 10, 25, 1, 0, 0),
                                          0,
                                          {.second = 0, .minute = 30, .hour = 2},
                                          civil(2026, 10, 25, 2, 30, 0)},
                                     });
    // Any moment of the changes gives a date from now on, for every kind of field.
    const core::TimeZone zone = zoneNamed("America/New_York");
    const Instant start = zone.momentOf(civil(2026, 3, 8, 0, 0, 0));
    for (int minutes = 0; minutes < 4 * 60; minutes += 7) {
        const Instant now = start + std::chrono::minutes(minutes);
        for (const DatePattern& pattern :
             {DatePattern{.minute = 30}, DatePattern{.second = 0, .minute = 30, .hour = 2},
              DatePattern{.hour = 2}, DatePattern{.day = 8}}) {
            EXPECT_GE(nextDateFromDictionary(pattern, now, zone), now - std::chrono::seconds(1))
                << minutes;
        }
    }
}

}  // namespace
}  // namespace quorvik::core
