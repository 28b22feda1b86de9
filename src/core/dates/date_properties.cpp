#include "core/dates/date_properties.h"

#include <string>

#include "core/dates/civil_calendar.h"

namespace quorvik::core::dates {

namespace {

// A date split into its calendar day and the seconds into that day.
struct DayAndTime {
    int64_t dayStart;  // seconds since 1904 at midnight
    DateFields fields;
};

// Only dates in range are split, so the arithmetic on their parts cannot overflow.
Result<DayAndTime> split(ScriptDate date) {
    if (!isInRange(date)) return fail("The date is out of range.");
    const int64_t days = floorDiv(date.secondsSince1904, kSecondsPerDay);
    return DayAndTime{days * kSecondsPerDay, fieldsOf(date)};
}

// base + count * unit seconds, or an error when that overflows or leaves the date range.
Result<ScriptDate> offsetFrom(int64_t base, int64_t count, int64_t unit) {
    int64_t offset = 0;
    int64_t sum = 0;
    if (__builtin_mul_overflow(count, unit, &offset) || __builtin_add_overflow(base, offset, &sum))
        return fail("The date is out of range.");
    return checkedDate(sum);
}

// The same day number and time of day in another month, counting on past the month's end.
Result<ScriptDate> inMonth(const DayAndTime& parts, int64_t year, int month) {
    const int64_t firstOfMonth = daysSince1904(year, month, 1) * kSecondsPerDay;
    const int64_t timeOfDay = parts.fields.secondsSinceMidnight();
    return offsetFrom(firstOfMonth + timeOfDay, parts.fields.day - 1, kSecondsPerDay);
}

}  // namespace

Result<ScriptDate> withYear(ScriptDate date, int64_t year) {
    if (year < kMinSettableYear || year > kMaxSettableYear) {
        return fail("The year " + std::to_string(year) +
                    " is out of range: a date's year can be set from " +
                    std::to_string(kMinSettableYear) + " to " + std::to_string(kMaxSettableYear) +
                    ".");
    }
    const DayAndTime parts = TRY(split(date));
    return inMonth(parts, year, parts.fields.month);
}

Result<ScriptDate> withMonth(ScriptDate date, int64_t month) {
    // Whole years of months beyond this bound leave the date range from any starting date;
    // stopping here keeps the year arithmetic far from overflow.
    constexpr int64_t kMonthBound = 12 * (2 * kMaxSecondsFrom1904 / kSecondsPerDay / 365 + 1);
    if (month < -kMonthBound || month > kMonthBound) return fail("The date is out of range.");
    const DayAndTime parts = TRY(split(date));
    const int64_t year = parts.fields.year + floorDiv(month - 1, 12);
    return inMonth(parts, year, static_cast<int>(floorMod(month - 1, 12)) + 1);
}

Result<ScriptDate> withDay(ScriptDate date, int64_t day) {
    const DayAndTime parts = TRY(split(date));
    const int64_t dayBeforeFirst =
        (daysSince1904(parts.fields.year, parts.fields.month, 1) - 1) * kSecondsPerDay;
    return offsetFrom(dayBeforeFirst + parts.fields.secondsSinceMidnight(), day, kSecondsPerDay);
}

Result<ScriptDate> withHours(ScriptDate date, int64_t hours) {
    const DayAndTime parts = TRY(split(date));
    const int64_t rest = parts.fields.minutes * kSecondsPerMinute + parts.fields.seconds;
    return offsetFrom(parts.dayStart + rest, hours, kSecondsPerHour);
}

Result<ScriptDate> withMinutes(ScriptDate date, int64_t minutes) {
    const DayAndTime parts = TRY(split(date));
    const int64_t rest = parts.fields.hours * kSecondsPerHour + parts.fields.seconds;
    return offsetFrom(parts.dayStart + rest, minutes, kSecondsPerMinute);
}

Result<ScriptDate> withSeconds(ScriptDate date, int64_t seconds) {
    const DayAndTime parts = TRY(split(date));
    const int64_t rest =
        parts.fields.hours * kSecondsPerHour + parts.fields.minutes * kSecondsPerMinute;
    return offsetFrom(parts.dayStart + rest, seconds, 1);
}

Result<ScriptDate> withTime(ScriptDate date, int64_t secondsSinceMidnight) {
    return offsetFrom(TRY(split(date)).dayStart, secondsSinceMidnight, 1);
}

}  // namespace quorvik::core::dates
