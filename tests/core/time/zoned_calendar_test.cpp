#include "core/time/zoned_calendar.h"

#include <gtest/gtest.h>

#include "../../support/civil_time.h"

namespace quorvik::core {
namespace {

using quorvik::testing::civil;
using quorvik::testing::zoneNamed;

TEST(ZonedCalendarTest, FieldsAndMomentsRoundTripInAZone) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    // 2026-07-01 12:00:00 UTC is 14:00 summer time in Berlin, a Wednesday.
    const Instant moment(std::chrono::duration<double>(1782907200.75));
    const CivilTime fields = berlin.civilTimeAt(moment);
    EXPECT_EQ(fields, civil(2026, 7, 1, 14, 0, 0));
    EXPECT_EQ(fields.weekday, 4);
    EXPECT_DOUBLE_EQ(berlin.momentOf(fields).time_since_epoch().count(), 1782907200.0);
}

TEST(ZonedCalendarTest, FieldsOutOfRangeCountOn) {
    const TimeZone utc = zoneNamed("UTC");
    struct Row {
        CivilTime given, expected;
    };
    const Row rows[] = {
        {civil(2026, 4, 31), civil(2026, 5, 1)},
        {civil(2026, 13, 1), civil(2027, 1, 1)},
        {civil(2026, 1, 1, 10, 75), civil(2026, 1, 1, 11, 15)},
        {civil(2026, 1, 1, 0, 0, -1), civil(2025, 12, 31, 23, 59, 59)},
        {civil(2024, 2, 30), civil(2024, 3, 1)},
        {civil(0, 1, 1), civil(0, 1, 1)},  // 1 BC: astronomical years pass through 0
    };
    for (const Row& row : rows) {
        EXPECT_EQ(utc.civilTimeAt(utc.momentOf(row.given)), row.expected) << row.given;
    }
    // Absurd fields normalise far away instead of failing.
    const Instant far = utc.momentOf(civil(999'999'999, 99'999'999, 1));
    EXPECT_GT(far.time_since_epoch().count(), 1e13);
}

TEST(ZonedCalendarTest, DaylightSavingGapsAndRepeats) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    // 2026-03-29: 02:00 -> 03:00. A skipped wall time counts on by the hour it lacks.
    EXPECT_EQ(berlin.civilTimeAt(berlin.momentOf(civil(2026, 3, 29, 2, 30))),
              civil(2026, 3, 29, 3, 30));
    // 2026-10-25: 03:00 -> 02:00. A repeated wall time is its first occurrence (summer time,
    // UTC+2), an hour before the second.
    const Instant first = berlin.momentOf(civil(2026, 10, 25, 2, 30));
    EXPECT_EQ(berlin.civilTimeAt(first + std::chrono::hours(1)), civil(2026, 10, 25, 2, 30));
    // A day later keeps the time of day across the change; an hour later is elapsed time.
    const Instant before = berlin.momentOf(civil(2026, 3, 28, 9, 0));
    EXPECT_EQ(berlin.civilTimeAt(berlin.adding(before, CalendarUnit::day, 1)),
              civil(2026, 3, 29, 9, 0));
    EXPECT_EQ(berlin.civilTimeAt(
                  berlin.adding(berlin.momentOf(civil(2026, 3, 29, 1, 30)), CalendarUnit::hour, 1)),
              civil(2026, 3, 29, 3, 30));
}

TEST(ZonedCalendarTest, MonthArithmeticPinsToTheMonthsEnd) {
    const TimeZone utc = zoneNamed("UTC");
    const Instant january31 =
        utc.momentOf(civil(2028, 1, 31, 8, 0, 0)) + std::chrono::milliseconds(250);
    const Instant later = utc.adding(january31, CalendarUnit::month, 1);
    EXPECT_EQ(utc.civilTimeAt(later), civil(2028, 2, 29, 8, 0, 0));
    EXPECT_NEAR(secondsBetween(utc.momentOf(civil(2028, 2, 29, 8)), later), 0.25, 1e-6);
}

TEST(ZonedCalendarTest, UnknownZoneNamesAreRefused) {
    EXPECT_FALSE(TimeZone::named("Mars/Olympus_Mons"));
    EXPECT_EQ(TimeZone::named("Asia/Tokyo")->identifier(), "Asia/Tokyo");
}

}  // namespace
}  // namespace quorvik::core
